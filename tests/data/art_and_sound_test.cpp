// The skin bitmaps against the layout the game cuts them by, the sprite and palette formats,
// and the synthesised sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "context/game_sounds.h"
#include "context/screen_routines.h"
#include "engine/world.h"
#include "game/skin.h"
#include "platform/core/files.h"
#include "platform/sdl/image_io.h"
#include "tests/support/disk_audio.h"
#include "tools/pixel_art.h"
#include "tools/skin.h"
#include "tools/sound_synth.h"

namespace {

using platform::Image;

const std::string Runtime = std::string(BULWARK_RUNTIME_DIR) + "/";
const std::string Skins = std::string(BULWARK_ASSETS_DIR) + "/skins/";

struct SkinCase {
    std::string bitmap;   // in the runnable folder
    std::string palette;  // in the sources
};
void PrintTo(const SkinCase& c, std::ostream* os) {
    *os << c.bitmap;
}

// A picture drawn facing up, turned to face a direction (1 left, 2 up, 3 right, 4 down).
Image turned(const Image& up, int dir) {
    const int n = up.width() - 1;
    Image out(up.width(), up.height());
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            int tx = x, ty = y;
            if (dir == 1) tx = y, ty = n - x;
            if (dir == 3) tx = n - y, ty = x;
            if (dir == 4) tx = n - x, ty = n - y;
            out.set_raw(tx, ty, up.raw(x, y));
        }
    return out;
}

const SkinCase AllSkins[] = {{"data/main.bmp", "main.pal"},
                             {"skins/desert.bmp", "desert.pal"},
                             {"skins/winter.bmp", "winter.pal"}};

class SkinFile : public ::testing::TestWithParam<SkinCase> {
  protected:
    void SetUp() override {
        std::string error;
        auto img = platform::load_bmp(Runtime + GetParam().bitmap, &error);
        ASSERT_TRUE(img) << error;
        skin_ = *img;
        auto pal = tools::read_palette(Skins + GetParam().palette, &error);
        ASSERT_TRUE(pal) << error;
        palette_ = tools::with_player_tanks(*pal);
        ASSERT_TRUE(tools::read_sprites(Skins + "sprites.txt", sprites_, &error)) << error;
    }
    Image sprite(const std::string& name, int size, const std::string& group = "") {
        std::string error;
        auto pic = tools::sprite_picture(sprites_, palette_, name, size, size, group, &error);
        EXPECT_TRUE(pic) << error;
        return pic ? *pic : Image{};
    }
    Image cut(int x, int y, int size) const { return skin_.sub_image(x, y, size, size); }
    int field_pixels(const Image& img) const {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == palette_.field;
        return n;
    }

    Image skin_;
    tools::Palette palette_;
    tools::SpriteSet sprites_;
};

TEST_P(SkinFile, IsAnUncompressed24BitBitmapOfTheSkinSize) {
    const auto bytes = platform::files::read_all(Runtime + GetParam().bitmap);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 54u);
    EXPECT_EQ((*bytes)[0], 'B');
    EXPECT_EQ((*bytes)[1], 'M');
    auto u16 = [&](std::size_t o) { return (*bytes)[o] | (*bytes)[o + 1] << 8; };
    auto u32 = [&](std::size_t o) { return static_cast<std::uint32_t>(u16(o) | u16(o + 2) << 16); };
    // The classic 422 x 84 with the players' tanks below it.
    EXPECT_EQ(u32(18), 422u);
    EXPECT_EQ(u32(22), 196u);  // bottom-up rows
    EXPECT_EQ(u16(28), 24);
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(skin_.width(), 422);
    EXPECT_EQ(skin_.height(), 196);
}

TEST_P(SkinFile, FieldColourIsTheClassicBottomRightPixel) {
    EXPECT_EQ(skin_.pixel(421, 83), palette_.field);
    // Beside and below the players' blocks the bitmap is field.
    EXPECT_EQ(field_pixels(skin_.sub_image(224, 84, 198, 112)), 198 * 112);
}

TEST_P(SkinFile, TilesSitAtTheirPlacesOutOfCodeOrder) {
    const struct {
        int x;
        const char* sprite;
    } tiles[] = {{0, "cover"},     {28, "deep"},     {56, "brick1"},   {84, "armour"},
                 {112, "brick2"},  {140, "brick3"},  {168, "brick4"},  {196, "base"},
                 {224, "ruin"},    {252, "mark_s1"}, {280, "mark_s2"}, {308, "mark_s3"},
                 {336, "mark_p1"}, {364, "mark_p2"}};
    for (const auto& t : tiles) EXPECT_EQ(cut(t.x, 0, 28), sprite(t.sprite, 28)) << t.sprite;
}

TEST_P(SkinFile, TanksAreDrawnOnceAndTurnedForEachDirection) {
    // Element (armour - 1) * 4 + (direction - 1); 0..13 along y = 28, 14 and 15 at y = 56.
    std::set<std::vector<std::uint32_t>> grades;
    for (int grade = 1; grade <= 4; ++grade) {
        const auto up = sprite("tank", 27, "tank" + std::to_string(grade));
        grades.insert(std::vector<std::uint32_t>(up.data(), up.data() + 27 * 27));
        for (int dir = 1; dir <= 4; ++dir) {
            const int k = (grade - 1) * 4 + dir - 1;
            const int x = k < 14 ? 28 * k : 28 * (k - 14), y = k < 14 ? 28 : 56;
            const auto pic = cut(x, y, 27);
            EXPECT_EQ(pic, turned(up, dir)) << "armour " << grade << " direction " << dir;
            // The gun points the way the tank faces.
            const int mx[] = {0, 0, 13, 26, 13}, my[] = {0, 13, 0, 13, 26};
            EXPECT_NE(pic.pixel(mx[dir], my[dir]), palette_.field) << "direction " << dir;
        }
    }
    EXPECT_EQ(grades.size(), 4u) << "the armour grades must look different";
}

TEST_P(SkinFile, EachPlayerHasItsOwnTankAtEveryGradeAndFacing) {
    std::set<std::vector<std::uint32_t>> looks;
    for (int player = 0; player < 2; ++player)
        for (int grade = 1; grade <= 4; ++grade) {
            const auto up = sprite("tank", 27, tools::player_tank_group(player, grade));
            looks.insert(std::vector<std::uint32_t>(up.data(), up.data() + 27 * 27));
            const auto enemy = sprite("tank", 27, "tank" + std::to_string(grade));
            EXPECT_NE(up, enemy) << "player " << player + 1 << " armour " << grade;
            for (int dir = 1; dir <= 4; ++dir) {
                const auto at = tools::skin_layout::player_tank(player, (grade - 1) * 4 + dir - 1);
                EXPECT_EQ(cut(at.x, at.y, 27), turned(up, dir))
                    << "player " << player + 1 << " armour " << grade << " direction " << dir;
            }
        }
    EXPECT_EQ(looks.size(), 8u) << "each player's armour grades look different, and unlike the "
                                   "other player's";
}

// What the game shows of a skin: every player's tank, at every armour grade, stands at least
// 3:1 (tools::channel_contrast) from the field and from the enemy tank of every grade, by the
// average colour of its body. The figures, with WCAG's luminance ratio beside them, are in
// the test's properties (--gtest_output=xml).
TEST_P(SkinFile, PlayersStandOutFromTheGroundAndFromEveryEnemy) {
    const engine::FieldPictures pictures = game::cut_skin(skin_);
    const tools::SpriteArt& tank = sprites_.at("tank");
    // Facing up (direction 2) a tank is its sprite as drawn, pixel for pixel.
    auto body = [&](const Image& picture) {
        return tools::average_colour(picture, tank, tools::BodyCharacters);
    };
    std::array<platform::Colour, 4> enemies{};
    for (int grade = 1; grade <= 4; ++grade)
        enemies[static_cast<std::size_t>(grade - 1)] =
            body(pictures.tank_pictures[static_cast<std::size_t>((grade - 1) * 4 + 1)]);
    const std::string skin = GetParam().palette.substr(0, GetParam().palette.find('.'));
    for (int player = 0; player < 2; ++player)
        for (int grade = 1; grade <= 4; ++grade) {
            const Image& own =
                pictures.player_tank_pictures[static_cast<std::size_t>(player)]
                                             [static_cast<std::size_t>((grade - 1) * 4 + 1)];
            ASSERT_FALSE(own.empty());
            const platform::Colour colour = body(own);
            const std::string who =
                "player " + std::to_string(player + 1) + " armour " + std::to_string(grade);
            auto check = [&](platform::Colour other, const std::string& what) {
                const double c = tools::channel_contrast(colour, other);
                char figures[64];
                std::snprintf(figures, sizeof figures, "%.2f (luminance %.2f)", c,
                              context::contrast_ratio(colour, other));
                RecordProperty(skin + " " + who + " against " + what, figures);
                EXPECT_GE(c, 3.0) << who << " against " << what << ": " << figures;
            };
            check(palette_.field, "the field");
            for (int e = 1; e <= 4; ++e)
                check(enemies[static_cast<std::size_t>(e - 1)],
                      "enemy armour " + std::to_string(e));
        }
}

TEST_P(SkinFile, BonusAndAnimationFramesSitInTheirBand) {
    EXPECT_EQ(cut(56, 56, 27), sprite("bonus", 27));
    // The game shows appearance element 5 first (x = 84) and explosion element 4 first (x = 252).
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(cut(224 - 28 * j, 56, 27), sprite("appear" + std::to_string(6 - j), 27)) << j;
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(cut(364 - 28 * j, 56, 27), sprite("boom" + std::to_string(5 - j), 27)) << j;
    // Every frame is its own picture.
    std::set<std::vector<std::uint32_t>> frames;
    for (int j = 0; j < 11; ++j) {
        const auto f = cut(84 + 28 * j, 56, 27);
        frames.insert(std::vector<std::uint32_t>(f.data(), f.data() + 27 * 27));
    }
    EXPECT_EQ(frames.size(), 11u);
}

TEST_P(SkinFile, ShotsAndImpactFillTheRightHandColumn) {
    for (int grade = 1; grade <= 4; ++grade) {
        const auto up = sprite("shot" + std::to_string(grade), 10);
        EXPECT_NE(up.pixel(5, 5), palette_.field) << "a shot covers its own point";
        for (int dir = 1; dir <= 4; ++dir) {
            const int k = (grade - 1) * 4 + dir - 1;
            const auto pic = k < 8 ? cut(392, 10 * k, 10) : cut(402, 10 * (k - 8), 10);
            EXPECT_EQ(pic, turned(up, dir)) << "shot " << k;
        }
    }
    EXPECT_EQ(cut(412, 0, 10), sprite("impact", 10));
}

TEST_P(SkinFile, BrickWearsAwayHitByHit) {
    // Codes 4, 5, 6 and 10 at x = 56, 112, 140, 168: each stage shows more of the field.
    const int stages[] = {56, 112, 140, 168};
    int last = -1;
    for (int x : stages) {
        const int holes = field_pixels(cut(x, 0, 28));
        EXPECT_GT(holes, last) << "tile at x = " << x;
        last = holes;
    }
    EXPECT_EQ(field_pixels(cut(56, 0, 28)), 0) << "a whole brick has no holes";
    EXPECT_GT(last, 28 * 28 / 4) << "the last stage is mostly gone";
}

INSTANTIATE_TEST_SUITE_P(AllSkins, SkinFile, ::testing::ValuesIn(AllSkins), [](const auto& info) {
    return info.param.palette.substr(0, info.param.palette.find('.'));
});

TEST(PixelArt, PaletteGroupsInheritAndSpritesNameTheirFaults) {
    std::string error;
    const auto palette = tools::parse_palette(
        "field = 102030\n. = field\n[a]\nx = ff0000\ny = 00ff00\n[b : a]\ny = 0000ff\n", "test.pal",
        &error);
    ASSERT_TRUE(palette) << error;
    EXPECT_EQ(palette->field, platform::rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(tools::palette_colour(*palette, "b", 'x'), platform::rgb(255, 0, 0));
    EXPECT_EQ(tools::palette_colour(*palette, "b", 'y'), platform::rgb(0, 0, 255));
    EXPECT_EQ(tools::palette_colour(*palette, "a", 'y'), platform::rgb(0, 255, 0));
    EXPECT_EQ(tools::palette_colour(*palette, "b", '.'), platform::rgb(0x10, 0x20, 0x30));
    EXPECT_FALSE(tools::palette_colour(*palette, "a", 'z'));

    tools::SpriteSet set;
    ASSERT_TRUE(tools::parse_sprites("sprite s b\nx.y\n.y.\nend\n", "s.txt", set, &error)) << error;
    const auto pic = tools::render_sprite(set.at("s"), *palette, "", &error);
    ASSERT_TRUE(pic) << error;
    EXPECT_EQ(pic->pixel(0, 0), platform::rgb(255, 0, 0));
    EXPECT_EQ(pic->pixel(2, 0), platform::rgb(0, 0, 255));
    EXPECT_EQ(pic->pixel(1, 0), palette->field);
    // A later sprite of the same name replaces the first (a skin redrawing a sprite).
    ASSERT_TRUE(tools::parse_sprites("sprite s a\nyy\nend\n", "t.txt", set, &error)) << error;
    EXPECT_EQ(set.at("s").width(), 2);

    const struct {
        const char* text;
        const char* expect;
    } bad_sprites[] = {{"sprite s\nxx\nx\nend\n", "s.txt, line 3: sprite s: row is 1 wide"},
                       {"sprite s\nxx\n", "s.txt, line 1: sprite s has no \"end\""},
                       {"pixels\n", "s.txt, line 1: expected \"sprite NAME [GROUP]\""}};
    for (const auto& c : bad_sprites) {
        tools::SpriteSet s;
        EXPECT_FALSE(tools::parse_sprites(c.text, "s.txt", s, &error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    const struct {
        const char* text;
        const char* expect;
    } bad_palettes[] = {
        {"x = 123456\n", "no \"field = RRGGBB\" line"},
        {"field = 000000\nx = 12345\n", "line 2: colour \"12345\" is not six hex"},
        {"field = 000000\n[b : a]\n", "line 2: group b starts from a"},
        {"field = 000000\nxy = 123456\n", "line 2: \"xy\" is not a single character"},
        {"field = 000000\n[a]\nplayer1 = ff0000\n", "line 3: a player's colour is a colour, set"},
        {"field = 000000\nplayer2 = field\n", "line 2: a player's colour is a colour"}};
    for (const auto& c : bad_palettes) {
        EXPECT_FALSE(tools::parse_palette(c.text, "p.pal", &error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    // The players' colours stand before the groups; a palette may leave them to the builder.
    const auto players = tools::parse_palette("field = 000000\nplayer2 = 00c000\n[a]\nx = 010203\n",
                                              "p.pal", &error);
    ASSERT_TRUE(players) << error;
    EXPECT_FALSE(players->players[0]);
    EXPECT_EQ(players->players[1], platform::rgb(0, 0xc0, 0));
    tools::SpriteSet s;
    ASSERT_TRUE(tools::parse_sprites("sprite q a\nxz\nend\n", "s.txt", s, &error));
    EXPECT_FALSE(tools::render_sprite(s.at("q"), *palette, "", &error));
    EXPECT_NE(error.find("character 'z' has no colour in palette group a"), std::string::npos)
        << error;
}

// The players' tanks are the enemies' tanks of each grade with the body in shades of the
// player's colour: the mid tones that colour, the light and dark ones its light scaled, so a
// primary the colour lacks stays dark; details sharing a body colour follow the body, the
// others keep their own colour and show the grade.
TEST(PlayerTanks, TheBodyTakesThePlayersColourAndTheDetailsShowTheGrade) {
    std::string error;
    const auto palette = tools::parse_palette(
        "field = 000000\nplayer1 = ff8000\n"
        "[tank1]\nk = 101010\nh = 404040\nH = 808080\nd = 202020\nu = 404040\nU = 808080\n"
        "v = 202020\nb = 404040\nB = 808080\np = 101010\nq = 404040\nr = 202020\n"
        "[tank2 : tank1]\nq = c0c0ff\n",
        "p.pal", &error);
    ASSERT_TRUE(palette) << error;
    const tools::Palette painted = tools::with_player_tanks(*palette);
    const auto colour = [&](int player, int grade, char ch) {
        return tools::palette_colour(painted, tools::player_tank_group(player, grade), ch);
    };
    EXPECT_EQ(colour(0, 1, 'h'), platform::rgb(0xff, 0x80, 0));
    EXPECT_EQ(colour(0, 1, 'u'), platform::rgb(0xff, 0x80, 0));
    for (char light : {'H', 'U', 'B'}) {
        const auto c = colour(0, 1, light);
        ASSERT_TRUE(c);
        EXPECT_EQ(platform::red_of(*c), 0xff) << light << ": held to full light";
        EXPECT_GT(platform::green_of(*c), 0x80) << light;
        EXPECT_EQ(platform::blue_of(*c), 0) << light << ": no blue where the colour has none";
    }
    for (char dark : {'d', 'v'}) {
        const auto c = colour(0, 1, dark);
        ASSERT_TRUE(c);
        EXPECT_LT(platform::red_of(*c), 0xff) << dark;
        EXPECT_LT(platform::green_of(*c), 0x80) << dark;
        EXPECT_EQ(platform::blue_of(*c), 0) << dark;
    }
    EXPECT_EQ(colour(0, 1, 'k'), platform::rgb(0x10, 0x10, 0x10)) << "the outline stays";
    EXPECT_EQ(colour(0, 1, 'q'), colour(0, 1, 'h')) << "a plate of the body's colour";
    EXPECT_EQ(colour(0, 1, 'r'), colour(0, 1, 'd'));
    EXPECT_EQ(colour(0, 2, 'q'), platform::rgb(0xc0, 0xc0, 0xff)) << "grade 2's own plates";
    // A palette naming no player colour gets the builder's own.
    EXPECT_EQ(colour(1, 1, 'h'), tools::DefaultPlayerColours[1]);
}

TEST(PlayerTanks, ChannelContrastIsWcagsRatioInThePrimaryThatDiffersMost) {
    const struct {
        platform::Colour a, b;
        double low, high;
    } cases[] = {
        {platform::rgb(0, 0, 0), platform::rgb(255, 255, 255), 20.9, 21.1},
        {platform::rgb(90, 90, 90), platform::rgb(90, 90, 90), 1.0, 1.0},
        // Pure green on black: WCAG's luminance gives 15.3, the green primary 21.
        {platform::rgb(0, 255, 0), platform::rgb(0, 0, 0), 20.9, 21.1},
        // Gold and bronze of about the same lightness, and beige on sand, stand close.
        {platform::rgb(240, 208, 32), platform::rgb(160, 128, 74), 2.0, 2.7},
        {platform::rgb(176, 160, 102), platform::rgb(168, 140, 92), 1.0, 1.5},
    };
    for (const auto& c : cases) {
        const double ab = tools::channel_contrast(c.a, c.b);
        EXPECT_GE(ab, c.low) << std::hex << c.a << " " << c.b;
        EXPECT_LE(ab, c.high) << std::hex << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(ab, tools::channel_contrast(c.b, c.a));
    }
}

TEST(PlayerTanks, TheBuilderRefusesPlayersThatDoNotStandOut) {
    std::string error;
    tools::SpriteSet sprites;
    ASSERT_TRUE(tools::read_sprites(Skins + "sprites.txt", sprites, &error)) << error;
    auto palette = tools::read_palette(Skins + "main.pal", &error);
    ASSERT_TRUE(palette) << error;
    ASSERT_TRUE(tools::build_skin(sprites, *palette, &error)) << error;

    // Player 2 in the field's own colour, player 1 in the olive of the plainest enemy.
    auto on_field = *palette;
    on_field.players[1] = on_field.field;
    EXPECT_FALSE(tools::build_skin(sprites, on_field, &error));
    EXPECT_NE(error.find("player 2's tank of armour 1 stands only"), std::string::npos) << error;
    EXPECT_NE(error.find("from the field"), std::string::npos) << error;
    auto like_enemy = *palette;
    like_enemy.players[0] = *tools::palette_colour(*palette, "tank1", 'h');
    EXPECT_FALSE(tools::build_skin(sprites, like_enemy, &error));
    EXPECT_NE(error.find("player 1's tank of armour 1 stands only"), std::string::npos) << error;
    EXPECT_NE(error.find("from the enemy of armour 1"), std::string::npos) << error;
}

// A WAV file's header fields and its samples.
struct Wav {
    std::uint16_t format = 0, channels = 0, bits = 0, block_align = 0;
    std::uint32_t rate = 0, byte_rate = 0, riff_size = 0, data_size = 0;
    std::vector<std::int16_t> samples;
};

Wav parse_wav(const platform::Bytes& b) {
    Wav w;
    auto u16 = [&](std::size_t o) { return static_cast<std::uint16_t>(b[o] | b[o + 1] << 8); };
    auto u32 = [&](std::size_t o) { return static_cast<std::uint32_t>(u16(o) | u16(o + 2) << 16); };
    auto tag = [&](std::size_t o) {
        return std::string(b.begin() + static_cast<long>(o), b.begin() + static_cast<long>(o) + 4);
    };
    EXPECT_GE(b.size(), 44u);
    if (b.size() < 44) return w;
    EXPECT_EQ(tag(0), "RIFF");
    EXPECT_EQ(tag(8), "WAVE");
    EXPECT_EQ(tag(12), "fmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(tag(36), "data");
    w.riff_size = u32(4);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.byte_rate = u32(28);
    w.block_align = u16(32);
    w.bits = u16(34);
    w.data_size = u32(40);
    for (std::size_t o = 44; o + 1 < b.size(); o += 2)
        w.samples.push_back(static_cast<std::int16_t>(u16(o)));
    return w;
}

Wav read_sound(const context::GameSoundFile& sound) {
    const std::string path = Runtime + "sound/" + std::string(sound.file);
    const auto bytes = platform::files::read_all(path);
    EXPECT_TRUE(bytes) << path;
    return bytes ? parse_wav(*bytes) : Wav{};
}

int peak_of(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(Sounds, AreShortPeakNormalisedPcmWithoutClipping) {
    using context::GameSound;
    // How long each may be, and its loudest sample as a share of full scale: the sounds
    // heard often or all the time sit lower than the rare ones.
    const struct {
        GameSound sound;
        double min_seconds, max_seconds;
        double min_peak, max_peak;
    } sounds[] = {
        {GameSound::Impact, 0.1, 0.5, 0.8, 1},     {GameSound::Destroyed, 0.4, 0.99, 0.8, 1},
        {GameSound::Bonus, 0.2, 0.9, 0.8, 1},      {GameSound::Shot, 0.1, 0.4, 0.4, 0.75},
        {GameSound::HitBrick, 0.1, 0.4, 0.4, 0.8}, {GameSound::HitArmour, 0.1, 0.5, 0.4, 0.8},
        {GameSound::Purchase, 0.2, 0.8, 0.5, 0.9}, {GameSound::Pause, 0.15, 0.6, 0.4, 0.8},
        {GameSound::LevelWon, 1, 3.5, 0.6, 0.95},  {GameSound::GameOver, 1, 3.5, 0.6, 0.95},
        {GameSound::EngineHum, 0.5, 2, 0.2, 0.5},  {GameSound::MenuMusic, 10, 20, 0.5, 0.8},
        {GameSound::PlayMusic, 10, 20, 0.5, 0.8}};
    static_assert(std::size(sounds) == context::GameSoundFiles.size(), "a sound not checked");
    for (const auto& s : sounds) {
        const auto& file = context::game_sound(s.sound);
        SCOPED_TRACE(std::string(file.file));
        const auto bytes = platform::files::read_all(Runtime + "sound/" + std::string(file.file));
        ASSERT_TRUE(bytes);
        const auto w = parse_wav(*bytes);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.block_align, 2);
        EXPECT_EQ(w.byte_rate, w.rate * 2);
        EXPECT_EQ(w.data_size, bytes->size() - 44);
        EXPECT_EQ(w.riff_size, bytes->size() - 8);
        ASSERT_GT(w.rate, 0u);
        ASSERT_FALSE(w.samples.empty());
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, s.min_seconds);
        EXPECT_LE(seconds, s.max_seconds);
        const int peak = peak_of(w.samples);
        EXPECT_GE(peak, 32767 * s.min_peak) << "too quiet";
        EXPECT_LE(peak, 32767 * s.max_peak) << "too loud beside the others";
        EXPECT_LT(peak, 32767) << "it clips";
        if (file.use != context::SoundUse::Effect) continue;
        // An effect starts at once and fades out: no click at the end.
        int early = 0;
        for (std::size_t i = 0; i < w.rate / 50 && i < w.samples.size(); ++i)
            early = std::max(early, std::abs(static_cast<int>(w.samples[i])));
        EXPECT_GT(early, peak / 10) << "starts late";
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 200);
    }
}

// A loop runs on from its last sample into its first as smoothly as anywhere inside it, and
// it stays centred on zero (a drift would thump when it starts and stops).
TEST(Sounds, LoopsRunRoundWithoutASeam) {
    for (const auto& file : context::GameSoundFiles) {
        if (file.use == context::SoundUse::Effect) continue;
        SCOPED_TRACE(std::string(file.file));
        const auto s = read_sound(file).samples;
        ASSERT_GT(s.size(), 1000u);
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        const int seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, usual) << "the loop jumps where it starts again";
        double sum = 0;
        for (auto v : s) sum += v;
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 32767 * 0.005) << "off centre";
    }
}

// The sound folder holds the game's sounds, each named in its table, and no more; together
// they stay small.
TEST(Sounds, TheSoundFolderHoldsEachSoundOfTheTable) {
    std::set<std::string> expected, found;
    for (const auto& file : context::GameSoundFiles) expected.insert(std::string(file.file));
    EXPECT_EQ(expected.size(), context::GameSoundFiles.size()) << "two sounds share a file";
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Runtime + "sound")) {
        found.insert(entry.path().filename().string());
        bytes += entry.file_size();
    }
    EXPECT_EQ(found, expected);
    EXPECT_LT(bytes, std::uintmax_t{2500} * 1024);
}

TEST(Sounds, TheChimeIsBrightAndTheBangsAreNoise) {
    // Zero crossings per second tell a high chime from low rumbles, and a wide spread of
    // sample values tells noise from a plain tone.
    auto crossings = [](const std::vector<float>& s) {
        int n = 0;
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n / (static_cast<double>(s.size()) / tools::SampleRate);
    };
    const auto chime = tools::bonus_sound(), bang = tools::destroyed_sound(),
               hit = tools::impact_sound();
    EXPECT_GT(crossings(chime), 2000.0);
    EXPECT_LT(crossings(bang), crossings(chime) / 2);
    EXPECT_LT(crossings(hit), crossings(chime));
    for (const auto* s : {&chime, &bang, &hit}) {
        float peak = 0;
        for (float v : *s) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 1.0f);
        EXPECT_GT(peak, 0.8f);
    }
}

TEST(Sounds, NormaliseScalesTheLoudestSampleToThePeak) {
    std::vector<float> s{0.1f, -0.5f, 0.25f};
    tools::normalise(s, 0.9f);
    EXPECT_FLOAT_EQ(s[1], -0.9f);
    EXPECT_FLOAT_EQ(s[0], 0.18f);
    const auto bytes = tools::wav_bytes(s, 8000);
    const auto w = parse_wav(bytes);
    EXPECT_EQ(w.rate, 8000u);
    ASSERT_EQ(w.samples.size(), 3u);
    EXPECT_EQ(w.samples[1], -29490);
    EXPECT_EQ(w.samples[0], 5898);
}

}  // namespace

namespace {

using testsupport::DiskAudio;

// Each of the game's sounds, played as the game plays it (an effect once, the hum as a loop,
// a track as music), reaches the audio device sample for sample at its level.
TEST_F(DiskAudio, EverySoundOfTheGameReachesTheDevice) {
    // Effects at 90: the loudest sounds then stay under the mixer's bend towards full scale.
    const platform::SoundLevels levels{.master = 100, .effects = 90, .music = 100};
    for (const auto& file : context::GameSoundFiles) {
        SCOPED_TRACE(std::string(file.file));
        const std::string path = Runtime + "sound/" + std::string(file.file);
        auto heard = read_sound(file).samples;
        const double gain = platform::level_gain(
            file.use == context::SoundUse::Music ? levels.music : levels.effects);
        for (auto& v : heard) v = static_cast<std::int16_t>(std::lrint(v * gain));
        Mixer mixer(clock_, levels);
        auto& player = mixer.player;
        // What is checked of it: all of an effect; a loop from its second time round, once it
        // has faded in; the first second of a track.
        std::size_t from = 0;
        switch (file.use) {
            case context::SoundUse::Effect:
                player.play_effect(path);
                break;
            case context::SoundUse::Loop:
                player.set_loop(0, path);
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                player.set_loop(0, "");
                from = heard.size();
                heard.insert(heard.begin(), heard.begin(), heard.end());
                break;
            case context::SoundUse::Music:
                player.play_music(path);
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                player.play_music("");
                heard.resize(tools::SampleRate);
                break;
        }
        ASSERT_TRUE(rests(mixer.audio));
        const auto out = output();
        if (file.use == context::SoundUse::Effect) {
            testsupport::expect_heard(out, heard, 1);
            continue;
        }
        // A loop fades in from its first sample: it is lined up where it matches best.
        const std::size_t heard_at = testsupport::first_sound(out, 2);
        int best = 1 << 30;
        for (std::size_t start = heard_at > 8 ? heard_at - 8 : 0; start <= heard_at; ++start) {
            ASSERT_GE(out.size(), 2 * (start + heard.size())) << "cut short";
            int worst = 0;
            for (std::size_t i = from; i < heard.size(); ++i)
                worst = std::max(worst, std::abs(out[2 * (start + i)] - heard[i]));
            best = std::min(best, worst);
        }
        EXPECT_LE(best, 1);
    }
}

}  // namespace
