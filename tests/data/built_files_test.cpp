// Every file the data build puts in the runnable folder, read back against its layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "context/settings.h"
#include "context/shop_keys.h"
#include "engine/level_record.h"
#include "engine/upgrades.h"
#include "platform/core/files.h"
#include "platform/core/keycodes.h"
#include "platform/sdl/image_io.h"
#include "tests/data/level_game.h"
#include "tools/level_check.h"
#include "tools/level_text.h"

namespace {

const std::string Runtime = std::string(BULWARK_RUNTIME_DIR) + "/";
const std::string Levels = Runtime + "data/levels.dat";

// The files the game writes itself are checked as shipped: the runnable folder's copies may
// already hold a player's progress.
const std::string Shipped = std::string(BULWARK_SHIPPED_DIR) + "/";

platform::Bytes file(const std::string& relative, const std::string& folder = Runtime) {
    std::string error;
    auto bytes = platform::files::read_all(folder + relative, &error);
    EXPECT_TRUE(bytes) << error;
    return bytes ? *bytes : platform::Bytes{};
}

std::vector<std::string> level_sources() {
    std::vector<std::string> paths;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(BULWARK_ASSETS_DIR) + "/levels"))
        if (e.path().extension() == ".txt") paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(LevelSet, HoldsEverySourceLevelInOrderAsWholeRecords) {
    const auto sources = level_sources();
    ASSERT_GE(sources.size(), 30u);
    ASSERT_LE(sources.size(), static_cast<std::size_t>(engine::LevelRecord::MaxLevels));
    EXPECT_EQ(platform::files::length(Levels), static_cast<std::int64_t>(sources.size() * 633));
    ASSERT_EQ(engine::level_count(Levels), static_cast<int>(sources.size()));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::string error;
        const auto source = tools::read_level_text(sources[i], &error);
        ASSERT_TRUE(source) << error;
        EXPECT_FALSE(source->about.empty()) << sources[i] << " says nothing about what it teaches";
        const auto built = engine::read_level(Levels, static_cast<int>(i) + 1, &error);
        ASSERT_TRUE(built) << error;
        EXPECT_EQ(*built, source->record) << sources[i];
    }
}

TEST(LevelSet, EveryBuiltInLevelIsPlayable) {
    const int count = engine::level_count(Levels);
    ASSERT_GE(count, 30);
    for (int n = 1; n <= count; ++n) {
        std::string error;
        const auto level = engine::read_level(Levels, n, &error);
        ASSERT_TRUE(level) << error;
        std::string problems;
        for (const auto& p : tools::check_level(*level)) problems += p + "\n";
        EXPECT_EQ(problems, "") << "level " << n;
    }
}

TEST(LevelSet, RecordBytesSitWhereTheFormatPutsThem) {
    const auto all = file("data/levels.dat");
    ASSERT_EQ(all.size() % 633, 0u);
    for (std::size_t base = 0; base < all.size(); base += 633) {
        const auto n = base / 633 + 1;
        // The ring: all of column -1 and column 25, and the top and bottom of every column.
        for (std::size_t k = 0; k < 23; ++k) {
            EXPECT_EQ(all[base + k], 7) << "level " << n << " offset " << k;
            EXPECT_EQ(all[base + 598 + k], 7) << "level " << n << " offset " << 598 + k;
        }
        for (std::size_t col = 1; col < 26; ++col) {
            EXPECT_EQ(all[base + col * 23], 7) << "level " << n;
            EXPECT_EQ(all[base + col * 23 + 22], 7) << "level " << n;
        }
        // The base coordinates name the one code-8 cell; the other markers stand on the field.
        const int bx = all[base + 621], by = all[base + 622];
        ASSERT_LT(bx, 25);
        ASSERT_LT(by, 21);
        EXPECT_EQ(all[base + static_cast<std::size_t>((bx + 1) * 23 + by + 1)], 8) << "level " << n;
        EXPECT_EQ(std::count(all.begin() + static_cast<long>(base),
                             all.begin() + static_cast<long>(base) + 621, 8),
                  1);
        for (std::size_t k = 623; k < 633; k += 2) {
            EXPECT_LT(all[base + k], 25) << "level " << n;
            EXPECT_LT(all[base + k + 1], 21) << "level " << n;
        }
    }
}

TEST(LevelSet, TheFirstLevelIsGentleAndTheBaseSitsByThePlayers) {
    // Level 1 teaches driving and shooting: no water or woods in the way, only brick and
    // steel.
    const auto first = engine::read_level(Levels, 1);
    ASSERT_TRUE(first);
    for (int x = 0; x < 25; ++x)
        for (int y = 0; y < 21; ++y) {
            const int c = first->grid(x, y);
            EXPECT_TRUE(c == engine::Empty || c == engine::Brick || c == engine::Armoured ||
                        c == engine::Base)
                << x << "," << y;
        }
    // Enemies fire whenever they stand in the base's row or column, so on level 1 steel stops
    // every such shot before it reaches the base: the base falls only to an enemy that has
    // shot its way in.
    const int bx = first->base.x, by = first->base.y;
    const struct {
        int dx, dy;
        const char* side;
    } lines[] = {{-1, 0, "left"}, {1, 0, "right"}, {0, -1, "above"}, {0, 1, "below"}};
    for (const auto& line : lines) {
        int x = bx + line.dx, y = by + line.dy;
        while (engine::Grid::visible(x, y) && first->grid(x, y) == engine::Brick)
            x += line.dx, y += line.dy;
        EXPECT_TRUE(!engine::Grid::visible(x, y) || first->grid(x, y) == engine::Armoured)
            << "the base's line " << line.side << " is open at " << x << "," << y;
    }
    // In every level the base is near both starts and has brick (or armour) beside it.
    for (int n = 1; n <= engine::level_count(Levels); ++n) {
        const auto level = engine::read_level(Levels, n);
        ASSERT_TRUE(level);
        for (const auto& s : level->start)
            EXPECT_LE(std::abs(s.x - level->base.x) + std::abs(s.y - level->base.y), 6)
                << "level " << n;
        int walls = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const int c = level->grid(level->base.x + dx, level->base.y + dy);
                if ((c >= engine::Armoured && c <= engine::Brick3) || c == engine::Brick4) ++walls;
            }
        EXPECT_GE(walls, 3) << "level " << n;
    }
}

// A newcomer who has not yet found the keys still has a game a minute later: on Easy, with no
// key pressed, level 1's base stands and the player has lives left after 60 seconds of play,
// whatever the enemies draw.
TEST(LevelSet, TheFirstLevelHoldsAMinuteWithNoInputOnEasy) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        std::string error;
        datatest::LevelGame game(Levels, 1, 1, seed, nullptr, &error);
        ASSERT_TRUE(game.ok()) << error;
        for (int t = game.ticks_in(60); t > 0 && !game.battle().world().game_over; --t) game.tick();
        EXPECT_EQ(game.end(), datatest::LevelGame::End::Playing)
            << "seed " << seed << ": the game ended after " << game.seconds() << " s";
    }
}

TEST(LevelSet, TheExampleMapIsTheFirstLevel) {
    const auto map = file("example.map", Shipped);
    const auto all = file("data/levels.dat");
    ASSERT_EQ(map.size(), 633u);
    ASSERT_GE(all.size(), 633u);
    EXPECT_TRUE(std::equal(map.begin(), map.end(), all.begin()));
}

TEST(Tables, UpgradeTableHoldsTheShopTablesNamedItemsWithPrices) {
    const auto bytes = file("data/upgrades.dat");
    platform::ListInput in(std::string(bytes.begin(), bytes.end()));
    int fields = 0;
    for (const engine::ShopItemRow& row : engine::shop_items()) {
        const int item = static_cast<int>(row.item);
        std::string name;
        int cost = 0;
        ASSERT_TRUE(in.next_field(name)) << "item " << item;
        ASSERT_TRUE(in.next_int(cost)) << "item " << item;
        fields += 2;
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(cost, row.price) << name;
        EXPECT_FALSE(name.empty()) << "item " << item;
        // The shop label shows name + ". Cost:" + price in two short lines.
        EXPECT_LE(name.size(), 8u) << name;
        EXPECT_GT(cost, 0) << name;
        // Prices are counted in bonuses (10) and won levels (15): none is free, none out of reach.
        EXPECT_GE(cost, 10) << name;
        EXPECT_LE(cost, 60) << name;
    }
    std::string extra;
    EXPECT_FALSE(in.next_field(extra)) << "more fields than the shop has items, next: " << extra;
    EXPECT_EQ(fields, engine::UpgradeFields);
}

TEST(Tables, KeyNameTableNamesEveryKeyByItsCode) {
    const auto bytes = file("data/buttons.dat");
    platform::ListInput in(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> names(1);
    std::string field;
    while (in.next_field(field)) names.push_back(field);
    ASSERT_EQ(names.size(), 201u) << "entries: " << names.size() - 1;
    namespace vk = platform::vk;
    const struct {
        int code;
        const char* name;
    } expected[] = {{vk::Backspace, "Backspace"},
                    {vk::Return, "Enter"},
                    {vk::Shift, "Shift"},
                    {vk::Control, "Ctrl"},
                    {vk::Space, "Space"},
                    {vk::Left, "Left"},
                    {vk::Up, "Up"},
                    {vk::Right, "Right"},
                    {vk::Down, "Down"},
                    {vk::digit(0), "0"},
                    {vk::digit(9), "9"},
                    {vk::letter('A'), "A"},
                    {vk::letter('Z'), "Z"},
                    {vk::Numpad0, "Num 0"},
                    {vk::Numpad0 + 9, "Num 9"},
                    {vk::F1, "F1"},
                    {vk::function_key(12), "F12"},
                    {vk::Comma, ","},
                    {vk::Period, "."},
                    {vk::Backquote, "`"},
                    {1, ""},
                    {7, ""},
                    {200, ""}};
    for (const auto& e : expected)
        EXPECT_EQ(names[static_cast<std::size_t>(e.code)], e.name) << e.code;
    // Every key the window backend can report below 201 has a name, and no two share one.
    const int known[] = {
        vk::Backspace, vk::Tab,     vk::Clear,       vk::Return,    vk::Shift,    vk::Control,
        vk::Alt,       vk::Pause,   vk::CapsLock,    vk::Escape,    vk::PageUp,   vk::PageDown,
        vk::End,       vk::Home,    vk::PrintScreen, vk::Insert,    vk::Delete,   vk::LeftWin,
        vk::RightWin,  vk::Menu,    vk::Multiply,    vk::Add,       vk::Subtract, vk::Decimal,
        vk::Divide,    vk::NumLock, vk::ScrollLock,  vk::Semicolon, vk::Equals,   vk::Minus,
        vk::Slash};
    for (int code : known) EXPECT_FALSE(names[static_cast<std::size_t>(code)].empty()) << code;
    std::set<std::string> seen;
    for (const auto& n : names) {
        if (!n.empty()) {
            EXPECT_TRUE(seen.insert(n).second) << "two keys named " << n;
        }
    }
}

TEST(Tables, SettingsFileShipsPlayableDefaults) {
    const auto bytes = file("Settings.ini", Shipped);
    ASSERT_EQ(bytes.size(), 40u);
    const auto loaded = context::read_settings(Shipped + "Settings.ini");
    EXPECT_TRUE(loaded.warnings.empty());
    namespace s = context::setting;
    const auto& v = loaded.data.settings;
    EXPECT_NE(v[s::SoundOn], 0);
    EXPECT_GT(v[s::TickMs], 0);
    EXPECT_EQ(v[s::HighestLevel], 1);
    EXPECT_EQ(v[s::TwoPlayers], 0);
    EXPECT_GE(v[s::EnemySlots], 1);
    EXPECT_LE(v[s::EnemySlots], 4);
    EXPECT_GE(v[s::EnemiesPerLevel], 1);
    EXPECT_EQ(v[s::IntroMs], 1500);
    EXPECT_EQ(v[s::Difficulty], 2);
    EXPECT_EQ(v[s::LevelCount], engine::level_count(Levels));
    // The level count at offset 16, little-endian.
    EXPECT_EQ(bytes[16] | bytes[17] << 8, engine::level_count(Levels));
    // Ten distinct keys with names, none of them P (the pause key); player 1 on the arrows.
    const auto names = file("data/buttons.dat");
    platform::ListInput in(std::string(names.begin(), names.end()));
    std::vector<std::string> key_names(1);
    std::string field;
    while (in.next_field(field)) key_names.push_back(field);
    const auto& keys = loaded.data.keys;
    EXPECT_EQ(keys[context::key::P1Left], platform::vk::Left);
    EXPECT_EQ(keys[context::key::P1Right], platform::vk::Right);
    EXPECT_EQ(keys[context::key::P1Up], platform::vk::Up);
    EXPECT_EQ(keys[context::key::P1Down], platform::vk::Down);
    EXPECT_EQ(std::set<int>(keys.begin(), keys.end()).size(), 10u);
    for (int k : keys) {
        EXPECT_NE(k, platform::vk::P);
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 200);
        EXPECT_FALSE(key_names[static_cast<std::size_t>(k)].empty()) << k;
    }
}

TEST(Tables, ShopKeysFileShipsTheDefaultKeysEachWithAName) {
    ASSERT_EQ(file("ShopKeys.ini", Shipped).size(), 12u);
    const auto loaded = context::read_shop_keys(Shipped + "ShopKeys.ini");
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(loaded.keys, context::default_shop_keys());
    const auto names = file("data/buttons.dat");
    platform::ListInput in(std::string(names.begin(), names.end()));
    std::vector<std::string> key_names(1);
    std::string field;
    while (in.next_field(field)) key_names.push_back(field);
    for (const auto& player : loaded.keys)
        for (int k : player) {
            ASSERT_LT(k, static_cast<int>(key_names.size()));
            EXPECT_FALSE(key_names[static_cast<std::size_t>(k)].empty()) << k;
        }
}

TEST(Skins, SelectionFileIsOneEmptyLine) {
    const auto bytes = file("skin.ini", Shipped);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "\n");
}

TEST(Pictures, BackgroundsLogoAndIconHaveTheirSizesAndBackgroundsAreDark) {
    const struct {
        const char* path;
        int w, h;
        bool dark;
    } pictures[] = {{"data/back1.jpg", 800, 600, true},
                    {"data/back2.jpg", 800, 600, true},
                    {"data/back3.jpg", 800, 600, true},
                    {"data/logo.jpg", 159, 159, false},
                    {"data/icon.png", 64, 64, false}};
    for (const auto& p : pictures) {
        std::string error;
        const auto img = platform::load_picture(Runtime + p.path, &error);
        ASSERT_TRUE(img) << error;
        EXPECT_EQ(img->width(), p.w) << p.path;
        EXPECT_EQ(img->height(), p.h) << p.path;
        if (!p.dark) continue;
        // Bright texts must read on them: the average brightness stays low and no large
        // part is light.
        double sum = 0;
        int light = 0;
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x) {
                const auto c = img->pixel(x, y);
                const double l = 0.3 * platform::red_of(c) + 0.59 * platform::green_of(c) +
                                 0.11 * platform::blue_of(c);
                sum += l;
                if (l > 100) ++light;
            }
        EXPECT_LT(sum / (p.w * p.h), 50.0) << p.path;
        EXPECT_LT(light, p.w * p.h / 100) << p.path;
    }
}

}  // namespace
