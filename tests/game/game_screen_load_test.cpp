// The game screen as it loads: starting values, layout, the upgrade table, the skin.
#include <filesystem>
#include <optional>
#include <string>

#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using Item = game::GameScreen::Item;

int line_count(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST_F(GameScreenTest, LoadingSetsTheValuesThatStartUpLaterOverwrites) {
    start();
    EXPECT_EQ(form->battle().enemy_slots(), 4);
    EXPECT_EQ(form->battle().quota(), 10);
    EXPECT_EQ(form->battle().difficulty(), 1);
    EXPECT_TRUE(form->battle().sound_on());
    EXPECT_EQ(form->battle().lowest_player_slot(), 0);
    EXPECT_FALSE(w().game_over);
    EXPECT_EQ(b().fort_time(), 30);
    EXPECT_EQ(b().freeze_time(), 30);
    EXPECT_FALSE(form->tick_timer().enabled());
    EXPECT_EQ(form->tick_timer().interval(), 50);
    EXPECT_EQ(b().sound_files()[0], ctx.paths.sound("bomb.wav"));
    EXPECT_EQ(b().sound_files()[1], ctx.paths.sound("tnkdes.wav"));
    EXPECT_EQ(b().sound_files()[2], ctx.paths.sound("bonus.wav"));
    EXPECT_EQ(app->sound().file_name(), b().sound_files()[0]);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(form->shop_item(r).caption(), "Armour +1\nCost:30") << "row " << r;
        EXPECT_EQ(b().selected_item(-r), engine::ShopItem::Armour);
    }
    ASSERT_EQ(form->colours().size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(form->colours().normal_colour(i), 0x00FF8080u);
    EXPECT_FALSE(form->confirm_box().visible());
}

TEST_F(GameScreenTest, ControlsStandWhereTheLayoutPutsThem) {
    start();
    struct Place {
        const platform::ui::Control* c;
        int x, y;
    };
    const Place places[] = {
        {&form->player_name(0), 712, 0},
        {&form->lives_caption(0), 704, 24},
        {&form->lives_value(0), 752, 24},
        {&form->cash_caption(0), 704, 48},
        {&form->cash_value(0), 752, 48},
        {&form->buy(0), 704, 72},
        {&form->previous_item(0), 736, 72},
        {&form->next_item(0), 768, 72},
        {&form->shop_item(0), 712, 96},
        {&form->player_name(1), 712, 136},
        {&form->lives_caption(1), 704, 160},
        {&form->lives_value(1), 752, 160},
        {&form->cash_caption(1), 704, 184},
        {&form->cash_value(1), 752, 184},
        {&form->buy(1), 704, 208},
        {&form->previous_item(1), 736, 208},
        {&form->next_item(1), 768, 208},
        {&form->shop_item(1), 712, 232},
        {&form->destroyed_caption(), 712, 280},
        {&form->tanks_caption(), 704, 304},
        {&form->destroyed_value(), 754, 304},
        {&form->time_caption(), 712, 336},
        {&form->freeze_caption(), 712, 368},
        {&form->freeze_value(), 772, 368},
        {&form->fortify_caption(), 712, 400},
        {&form->fortify_value(), 772, 400},
        {&item(Item::Pause), 720, 432},
        {&form->level_caption(), 712, 472},
        {&form->level_value(), 768, 472},
        {&item(Item::Next), 720, 496},
        {&item(Item::Restart), 720, 528},
        {&item(Item::Exit), 720, 568},
        {&form->confirm_box(), 272, 272},
        {&form->confirm_question(), 272 + 1 + 88, 272 + 1 + 8},
        {&item(Item::Yes), 272 + 1 + 48, 272 + 1 + 40},
        {&item(Item::No), 272 + 1 + 176, 313},
    };
    for (const auto& p : places) {
        const auto r = p.c->form_rect();
        EXPECT_EQ(r.x, p.x) << p.c->name();
        EXPECT_EQ(r.y, p.y) << p.c->name();
    }
    EXPECT_EQ(form->field().form_rect(), (platform::ui::PixelRect{0, 5, 702, 590}));
    EXPECT_EQ(form->field().canvas().width_px(), 700);
    EXPECT_EQ(form->field().canvas().height_px(), 588);
    EXPECT_EQ(form->confirm_box().form_rect(), (platform::ui::PixelRect{272, 272, 289, 81}));
    EXPECT_EQ(form->shop_item(0).form_rect(), (platform::ui::PixelRect{712, 96, 86, 33}));
    EXPECT_EQ(form->field().canvas().font(), platform::ui::arial(72));
    // Start-up sizes the background it finds by this name to the window.
    EXPECT_EQ(form->find("background"), form->background());
}

TEST_F(GameScreenTest, OneCellOfTheFieldIs28PixelsAndTheBaseCellLiesAt336By560) {
    play();
    EXPECT_EQ(form->field().canvas().to_px_x(12), 336);
    EXPECT_EQ(form->field().canvas().to_px_y(20), 560);
    // Level 1 has its base at (12, 20); the base tile is cut from (196, 0) of the skin.
    const Image field = field_image();
    EXPECT_EQ(field.pixel(336, 560), skin_at(196, 0));
    EXPECT_EQ(field.pixel(336 + 27, 560 + 27), skin_at(196 + 27, 27));
    EXPECT_EQ(field.pixel(335, 560), FieldColour) << "cell (11, 20) is empty ground";
    // On the screen the field starts inside the one-pixel border of the field surface at (0, 5).
    EXPECT_EQ(app->compose().pixel(1 + 336, 6 + 560), skin_at(196, 0));
    // The brick that marks level 1 at (1, 10): code 4 is cut from x = 56.
    EXPECT_EQ(field.pixel(28, 280), skin_at(56, 0));
}

struct UpgradeCase {
    const char* what;
    std::optional<std::string> content;  // nullopt: no file
    std::string first;                   // expected text of item 1
    std::string last;                    // expected text of the last item
    std::string row;                     // what the shop rows show of item 1
    bool complaint;
};

TEST_F(GameScreenTest, TheUpgradeTableComesFromItsFileOrFromTheBuiltInOne) {
    using testsupport::numbered_upgrades;
    constexpr int N = engine::ShopItemCount;
    const std::string first = "Armour. Cost:30", row = "Armour +1\nCost:30";
    const std::string last = engine::upgrade_text(engine::built_in_upgrades().back());
    std::string a_line_per_field;
    for (int i = 1; i <= N; ++i)
        a_line_per_field += "item" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
    const UpgradeCase cases[] = {
        {"a line per item", shipped_upgrades(), first, last, row, false},
        {"a line per field", a_line_per_field, testsupport::numbered_upgrade_text(1),
         testsupport::numbered_upgrade_text(N), "item1 +1\nCost:1", false},
        {"quoted names keep their commas",
         numbered_upgrades({{1, "\"Armour, heavy\",31\n"}, {N, "  \"Go, go\" , 12\n"}}),
         "Armour, heavy. Cost:31", "Go, go. Cost:12", "Armour, heavy +1\nCost:31", false},
        {"missing file", std::nullopt, first, last, row, true},
        {"an item short", numbered_upgrades({}, N - 1), first, last, row, true},
        {"a name without its price", numbered_upgrades({{N, "j"}}), first, last, row, true},
        {"a price that is no number", numbered_upgrades({{2, "b,two\n"}}), first, last, row, true},
        {"a negative price", numbered_upgrades({{4, "d,-4\n"}}), first, last, row, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path("data/upgrades.dat"));
        if (c.content) put("data/upgrades.dat", *c.content);
        CaptureStderr();
        start();
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(engine::upgrade_text(b().upgrade(engine::ShopItem::Armour)), c.first);
        EXPECT_EQ(engine::upgrade_text(b().upgrade(engine::LastShopItem)), c.last);
        EXPECT_EQ(form->shop_item(0).caption(), c.row);
        EXPECT_EQ(form->shop_item(1).caption(), c.row);
        if (c.complaint) {
            EXPECT_EQ(line_count(err), 1) << err;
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
        {"a name without its bitmap", "winter\n", false, false, "", false, true},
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
        start();
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(ctx.skin_name, c.skin_name);
        EXPECT_EQ(b().pictures().back_colour, c.winter_loaded ? snow : FieldColour);
        EXPECT_EQ(form->field().canvas().back_colour(), b().pictures().back_colour);
        ASSERT_EQ(ctx.tiles[7].width(), 28) << "the shared tiles are filled too";
        EXPECT_EQ(ctx.tiles[7], b().pictures().tiles[7]);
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
    start();
    const auto before = b().pictures().tiles[3];
    put("skins/bad.bmp", std::string("BM but nothing more"));
    CaptureStderr();
    EXPECT_FALSE(form->load_skin(path("skins/bad.bmp")));
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("bad.bmp"), std::string::npos) << err;
    EXPECT_EQ(b().pictures().tiles[3], before);
    EXPECT_EQ(b().pictures().back_colour, FieldColour);

    // A good one replaces every picture and the field colour, and the text stays readable.
    Image light = coordinate_skin();
    light.set_pixel(421, 83, rgb(250, 250, 250));
    ASSERT_TRUE(platform::save_bmp(light, path("skins/light.bmp")));
    EXPECT_TRUE(form->load_skin(path("skins/light.bmp")));
    EXPECT_EQ(form->field().canvas().back_colour(), rgb(250, 250, 250));
    EXPECT_EQ(form->field().canvas().fore_colour(), platform::ui::system_colours::WindowText);
}

TEST_F(GameScreenTest, AMissingBackgroundIsNamedAndTheScreenStillLoads) {
    std::filesystem::remove(path("data/back1.jpg"));
    CaptureStderr();
    start();
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(line_count(err), 1) << err;
    EXPECT_NE(err.find("back1.jpg"), std::string::npos) << err;
    EXPECT_EQ(form->shop_item(0).caption(), "Armour +1\nCost:30");
}

}  // namespace
}  // namespace gamescreentest
