// The game screen as it loads: starting values, layout, the upgrade table, the skin.
#include <filesystem>

#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

int Lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST_F(GameScreenTest, LoadingSetsTheValuesThatStartUpLaterOverwrites) {
    Start();
    EXPECT_EQ(form->battle().N(), 4);
    EXPECT_EQ(form->battle().MaxTank, 10);
    EXPECT_EQ(form->battle().Difc, 1);
    EXPECT_TRUE(form->battle().Sound);
    EXPECT_EQ(form->battle().Lev, 1);
    EXPECT_EQ(form->battle().NTnk(), 0);
    EXPECT_FALSE(b().GameOver);
    EXPECT_EQ(b().FortTime, 30);
    EXPECT_EQ(b().StopTime, 30);
    EXPECT_FALSE(form->Timer1->enabled());
    EXPECT_EQ(form->Timer1->interval(), 50);
    EXPECT_EQ(b().Snd[0], ctx.paths.sound("bomb.wav"));
    EXPECT_EQ(b().Snd[1], ctx.paths.sound("tnkdes.wav"));
    EXPECT_EQ(b().Snd[2], ctx.paths.sound("bonus.wav"));
    EXPECT_EQ(app->sound().file_name(), b().Snd[0]);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(form->LabW[r]->caption(), "Armour. Cost:30") << "row " << r;
        EXPECT_EQ(form->SelectedItem(r), 1);
    }
    ASSERT_EQ(form->Colours().size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(form->Colours().normal_colour(i), 0x00FF8080u);
    EXPECT_FALSE(form->Pic3->visible());
}

TEST_F(GameScreenTest, ControlsStandWhereTheLayoutPutsThem) {
    Start();
    struct Place {
        const platform::ui::Control* c;
        int x, y;
    };
    const Place places[] = {
        {form->Label1, 712, 0},
        {form->LabL1, 752, 24},
        {form->LabC[0], 752, 48},
        {form->LabBy[0], 704, 72},
        {form->LabP[0], 736, 72},
        {form->LabN[0], 768, 72},
        {form->LabW[0], 712, 96},
        {form->Label2, 712, 136},
        {form->LabL2, 752, 160},
        {form->LabC[1], 752, 184},
        {form->LabBy[1], 704, 208},
        {form->LabN[1], 768, 208},
        {form->LabW[1], 712, 232},
        {form->Label7, 712, 280},
        {form->LabNTanks, 768, 304},
        {form->Label8, 712, 336},
        {form->LabStp, 768, 368},
        {form->LabB, 768, 400},
        {form->Lab[0], 720, 432},
        {form->LabLev, 768, 472},
        {form->Lab[1], 720, 496},
        {form->Lab[2], 720, 528},
        {form->Lab[3], 720, 568},
        {form->Pic3, 272, 272},
        {form->Lab[4], 272 + 1 + 48, 272 + 1 + 40},
        {form->Lab[5], 272 + 1 + 176, 313},
    };
    for (const auto& p : places) {
        const auto r = p.c->form_rect();
        EXPECT_EQ(r.x, p.x) << p.c->name();
        EXPECT_EQ(r.y, p.y) << p.c->name();
    }
    EXPECT_EQ(form->Pic1->form_rect(), (platform::ui::PixelRect{0, 5, 702, 590}));
    EXPECT_EQ(form->Pic1->canvas().width_px(), 700);
    EXPECT_EQ(form->Pic1->canvas().height_px(), 588);
    EXPECT_EQ(form->Pic3->form_rect(), (platform::ui::PixelRect{272, 272, 289, 81}));
    EXPECT_EQ(form->LabW[0]->form_rect(), (platform::ui::PixelRect{712, 96, 73, 33}));
    EXPECT_EQ(form->Pic1->canvas().font(), platform::ui::arial(72));
}

TEST_F(GameScreenTest, OneCellOfTheFieldIs28PixelsAndTheBaseCellLiesAt336By560) {
    Play();
    EXPECT_EQ(form->Pic1->canvas().to_px_x(12), 336);
    EXPECT_EQ(form->Pic1->canvas().to_px_y(20), 560);
    // Level 1 has its base at (12, 20); the base tile is cut from (196, 0) of the skin.
    const Image field = Field();
    EXPECT_EQ(field.pixel(336, 560), skin_at(196, 0));
    EXPECT_EQ(field.pixel(336 + 27, 560 + 27), skin_at(196 + 27, 27));
    EXPECT_EQ(field.pixel(335, 560), FieldColour) << "cell (11, 20) is empty ground";
    // On the screen the field starts inside the one-pixel border of Pic1 at (0, 5).
    EXPECT_EQ(app->compose().pixel(1 + 336, 6 + 560), skin_at(196, 0));
    // The brick that marks level 1 at (1, 10): code 4 is cut from x = 56.
    EXPECT_EQ(field.pixel(28, 280), skin_at(56, 0));
}

struct UpgradeCase {
    const char* what;
    const char* content;  // nullptr: no file
    const char* first;    // expected text of item 1
    const char* last;     // expected text of item 10
    bool complaint;
};

TEST_F(GameScreenTest, TheUpgradeTableComesFromItsFileOrFromTheBuiltInOne) {
    const UpgradeCase cases[] = {
        {"a line per item", ShippedUpgrades, "Armour. Cost:30", "Speed. Cost:25", false},
        {"a line per field",
         "Plate\n1\nCannon\n2\nBarrel\n3\nHeart\n4\nWall\n5\nBoat\n6\nDome\n7\nIce\n8\nBoom\n9\n"
         "Jet\n10\n",
         "Plate. Cost:1", "Jet. Cost:10", false},
        {"quoted names keep their commas",
         "\"Armour, heavy\",31\nb,2\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\n  \"Go, go\" , 12\n",
         "Armour, heavy. Cost:31", "Go, go. Cost:12", false},
        {"missing file", nullptr, "Armour. Cost:30", "Speed. Cost:25", true},
        {"nine items", "a,1\nb,2\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\n", "Armour. Cost:30",
         "Speed. Cost:25", true},
        {"a name without its price", "a,1\nb,2\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\nj",
         "Armour. Cost:30", "Speed. Cost:25", true},
        {"a price that is no number", "a,1\nb,two\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\nj,10\n",
         "Armour. Cost:30", "Speed. Cost:25", true},
        {"a negative price", "a,1\nb,2\nc,3\nd,-4\ne,5\nf,6\ng,7\nh,8\ni,9\nj,10\n",
         "Armour. Cost:30", "Speed. Cost:25", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path("data/upgrades.dat"));
        if (c.content != nullptr) put("data/upgrades.dat", std::string(c.content));
        CaptureStderr();
        Start();
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(form->LabW[0]->caption(), c.first);
        EXPECT_EQ(form->LabW[1]->caption(), c.first);
        EXPECT_EQ(UpgradeText(form->Upgrades()[9]), c.last);
        if (c.complaint) {
            EXPECT_EQ(Lines(err), 1) << err;
            EXPECT_NE(err.find(path("data/upgrades.dat")), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        form.reset();
        app.reset();
    }
}

struct SkinCase {
    const char* what;
    const char* ini;  // nullptr: no selection file
    bool winter;      // skins/winter.bmp exists
    bool broken;      // ... but is no picture
    const char* skin_name;
    bool winter_loaded;
    bool complaint;
};

TEST_F(GameScreenTest, TheSkinSelectionFilePicksTheSkin) {
    Image winter = coordinate_skin();
    const Colour snow = rgb(230, 240, 250);
    winter.set_pixel(421, 83, snow);
    const SkinCase cases[] = {
        {"a name whose bitmap exists", "winter\n", true, false, "winter", true, false},
        {"a quoted name", "\"winter\"\r\n", true, false, "winter", true, false},
        {"the first field only", "winter,desert\n", true, false, "winter", true, false},
        {"a name without its bitmap", "winter\n", false, false, "", false, false},
        {"an empty line", "\n", true, false, "", false, false},
        {"an empty file", "", true, false, "", false, false},
        {"no selection file", nullptr, true, false, "", false, false},
        {"a bitmap that cannot be read", "winter\n", true, true, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path("skins/skin.ini"));
        std::filesystem::remove(path("skins/winter.bmp"));
        if (c.ini != nullptr) put("skins/skin.ini", std::string(c.ini));
        if (c.winter && c.broken) put("skins/winter.bmp", std::string("not a bitmap"));
        if (c.winter && !c.broken) {
            ASSERT_TRUE(platform::save_bmp(winter, path("skins/winter.bmp")));
        }
        ctx.skin_name = "stale";
        ctx.tiles = {};
        CaptureStderr();
        Start();
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(ctx.skin_name, c.skin_name);
        EXPECT_EQ(b().Pics.BackColour, c.winter_loaded ? snow : FieldColour);
        EXPECT_EQ(form->Pic1->canvas().back_colour(), b().Pics.BackColour);
        ASSERT_EQ(ctx.tiles[7].width(), 28) << "the shared tiles are filled too";
        EXPECT_EQ(ctx.tiles[7], b().Pics.Tiles[7]);
        if (c.complaint) {
            EXPECT_NE(err.find("winter"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        form.reset();
        app.reset();
    }
}

TEST_F(GameScreenTest, ASkinThatCannotBeReadKeepsThePicturesInUse) {
    Start();
    const auto before = b().Pics.Tiles[3];
    put("skins/bad.bmp", std::string("BM but nothing more"));
    CaptureStderr();
    EXPECT_FALSE(form->load_skin(path("skins/bad.bmp")));
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("bad.bmp"), std::string::npos) << err;
    EXPECT_EQ(b().Pics.Tiles[3], before);
    EXPECT_EQ(b().Pics.BackColour, FieldColour);

    // A good one replaces every picture and the field colour, and the text stays readable.
    Image light = coordinate_skin();
    light.set_pixel(421, 83, rgb(250, 250, 250));
    ASSERT_TRUE(platform::save_bmp(light, path("skins/light.bmp")));
    EXPECT_TRUE(form->load_skin(path("skins/light.bmp")));
    EXPECT_EQ(form->Pic1->canvas().back_colour(), rgb(250, 250, 250));
    EXPECT_EQ(form->Pic1->canvas().fore_colour(), platform::ui::system_colours::WindowText);
}

TEST_F(GameScreenTest, AMissingBackgroundIsNamedAndTheScreenStillLoads) {
    std::filesystem::remove(path("data/back1.jpg"));
    CaptureStderr();
    Start();
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("back1.jpg"), std::string::npos) << err;
    EXPECT_EQ(form->LabW[0]->caption(), "Armour. Cost:30");
}

}  // namespace
}  // namespace gamescreentest
