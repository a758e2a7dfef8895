// The game screen as a player reads and drives it: whose tank is whose, the pause, a won
// level, the quota, the question on Esc, the shop keys, taps, and what the field says when a
// file the game needs is missing or cannot be written.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/keycodes.h"
#include "tests/core/odd_files.h"
#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

using engine::ShopItem;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using Item = game::GameScreen::Item;
namespace vk = platform::vk;

// Pixels of the field's middle band (the message area) that stand out from the field colour.
int marked_pixels_in_message_area(const Image& field, Colour ground = FieldColour) {
    int n = 0;
    for (int y = 140; y < 240; ++y)
        for (int x = 0; x < 700; ++x)
            n += std::abs(platform::brightness(field.pixel(x, y)) - platform::brightness(ground)) >
                 64;
    return n;
}

// The fixture's levels have no quota, so they are won at once: here one enemy has entered
// and is still to be destroyed, and no more come.
void one_enemy_to_go(engine::Battle& b) {
    b.set_quota(1);
    world_of(b).spawned = 1;
}

TEST_F(GameScreenTest, EachPlayersNameIsInTheColourOfThePipsOnItsTank) {
    play(1, 2);
    one_enemy_to_go(b());
    place_player(0, 5, 5);
    place_player(-1, 9, 5);
    ticks(1);
    const Image field = field_image();
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const Colour colour = engine::player_colour(-p);
        EXPECT_EQ(form->player_name(p).fore_colour(), colour);
        const int x = p == 0 ? 5 : 9;
        for (int dx : {3, 23})
            for (int dy : {3, 23}) EXPECT_EQ(field.pixel(28 * x + dx, 28 * 5 + dy), colour);
    }
    EXPECT_NE(form->player_name(0).fore_colour(), form->player_name(1).fore_colour());
}

TEST_F(GameScreenTest, APauseIsShownOnTheFieldAndPauseReadsResume) {
    play();
    one_enemy_to_go(b());
    ticks(2);
    EXPECT_FALSE(form->message_title().visible());
    EXPECT_EQ(marked_pixels_in_message_area(field_image()), 0);

    click(item(Item::Pause));
    EXPECT_TRUE(form->paused());
    EXPECT_FALSE(form->tick_timer().enabled());
    EXPECT_TRUE(form->message_title().visible());
    EXPECT_EQ(form->message_title().caption(), "Paused");
    EXPECT_EQ(form->message_line().caption(), "Press P to resume");
    EXPECT_GT(marked_pixels_in_message_area(field_image()), 300) << "the words are on the field";
    EXPECT_EQ(item(Item::Pause).caption(), "Resume");
    const auto r = item(Item::Pause).form_rect();
    EXPECT_GE(r.x, 713) << "inside its frame";
    EXPECT_LE(r.x + r.w, 791);

    app->press_key(vk::P);
    EXPECT_FALSE(form->paused());
    EXPECT_TRUE(form->tick_timer().enabled());
    EXPECT_FALSE(form->message_title().visible());
    EXPECT_EQ(item(Item::Pause).caption(), "Pause");
    EXPECT_EQ(item(Item::Pause).form_rect().x, 720);

    // With P bound to a tank, only the item resumes.
    ctx.keys[context::key::P2Fire] = vk::P;
    click(item(Item::Pause));
    EXPECT_EQ(form->message_line().caption(), "Click Resume to play on");
    click(item(Item::Pause));
    EXPECT_FALSE(form->paused());
}

TEST_F(GameScreenTest, AWonLevelSaysSoAndTheLevelRunsOn) {
    // The line names the key that takes Next, as the results do: Enter, unless a tank's.
    struct Case {
        int level;
        bool enter_fires;
        const char* line;
    } cases[] = {{2, false, "Press Enter for level 3"},
                 {5, false, "Press Enter to play it again"},
                 {2, true, "Click Next for level 3"},
                 {5, true, "Click Next to play it again"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ctx.keys[context::key::P1Fire] = c.enter_fires ? vk::Return : vk::Space;
        std::vector<int> intros;
        play(c.level);
        add_intro(intros);
        b().set_quota(1);
        w().spawned = 1;
        w().tanks(1).explosion_stage = 2;  // its last frame: counted in this tick
        w().tanks(1).x = 5;
        w().tanks(1).y = 5;
        ticks(1);
        ASSERT_TRUE(form->next_enabled());
        EXPECT_EQ(form->message_title().caption(), "Level complete");
        EXPECT_EQ(form->message_line().caption(), c.line);
        EXPECT_TRUE(form->message_title().visible());
        EXPECT_TRUE(form->tick_timer().enabled()) << "the level keeps running";
        ticks(3);
        EXPECT_TRUE(form->message_title().visible());

        // A pause says so over it, and the next level starts without it.
        click(item(Item::Pause));
        EXPECT_EQ(form->message_title().caption(), "Paused");
        click(item(Item::Pause));
        EXPECT_EQ(form->message_title().caption(), "Level complete");
        click(item(Item::Next));
        EXPECT_FALSE(form->message_title().visible());
    }
}

TEST_F(GameScreenTest, TheCounterShowsTheQuotaAndTheCountdownsSayWhatTheyCount) {
    play();
    b().set_quota(20);
    ASSERT_TRUE(form->load_level(true, 1, ""));
    EXPECT_EQ(form->destroyed_value().caption(), "0/20");
    EXPECT_EQ(form->tanks_caption().caption(), "Tanks:");
    EXPECT_EQ(form->freeze_caption().caption(), "Freeze:");
    EXPECT_EQ(form->fortify_caption().caption(), "Fortify:");
    form->set_caption(engine::BattleScreen::Caption::Destroyed, "20");
    EXPECT_EQ(form->destroyed_value().caption(), "20/20");
    // Every caption and value of the panel fits in the window, clear of its neighbour.
    auto& fonts = app->fonts();
    const platform::ui::Label* rows[][2] = {
        {&form->tanks_caption(), &form->destroyed_value()},
        {&form->freeze_caption(), &form->freeze_value()},
        {&form->fortify_caption(), &form->fortify_value()},
    };
    for (const auto& row : rows) {
        const auto caption = row[0]->form_rect(), value = row[1]->form_rect();
        EXPECT_LT(caption.x + fonts.text_width(row[0]->caption(), row[0]->font()), value.x)
            << row[0]->caption();
        EXPECT_LE(value.x + fonts.text_width(row[1]->caption(), row[1]->font()), 800)
            << row[1]->caption();
    }
    ticks(1);
    EXPECT_EQ(form->destroyed_value().caption(), "0/20") << "the battle's count, of the quota";
    // A quota of three figures is set smaller to fit; the next level is back to size.
    b().set_quota(150);
    ASSERT_TRUE(form->load_level(true, 1, ""));
    form->set_caption(engine::BattleScreen::Caption::Destroyed, "150");
    const auto& value = form->destroyed_value();
    EXPECT_LE(value.form_rect().x + fonts.text_width(value.caption(), value.font()), 800);
    EXPECT_LT(value.font().size_pt, 12);
    b().set_quota(20);
    ASSERT_TRUE(form->load_level(true, 1, ""));
    EXPECT_EQ(form->destroyed_value().font().size_pt, 12);
}

TEST_F(GameScreenTest, EscAsksAsExitDoesAndTheKeysAnswerTheQuestion) {
    struct Case {
        const char* what;
        std::vector<int> keys;  // after Esc
        bool leaves;
    } cases[] = {
        {"Y", {vk::letter('Y')}, true},
        {"N", {vk::letter('N')}, false},
        {"Esc again", {vk::Escape}, false},
        {"Enter: Yes is highlighted", {vk::Return}, true},
        {"Right, Enter", {vk::Right, vk::Return}, false},
        {"Tab, Enter", {vk::Tab, vk::Return}, false},
        {"Left, Left, Enter", {vk::Left, vk::Left, vk::Return}, true},
        {"Down, Enter", {vk::Down, vk::Return}, false},
        {"Up, Up, Up, Enter", {vk::Up, vk::Up, vk::Up, vk::Return}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        play();
        add_menu();
        ticks(2);
        const int beeps = app->beeps();
        app->press_key(vk::Escape);
        ASSERT_TRUE(form->confirm_box().visible());
        EXPECT_FALSE(form->tick_timer().enabled());
        EXPECT_EQ(app->beeps(), beeps + 1);
        EXPECT_EQ(form->highlighted_answer(), Item::Yes);
        for (int key : c.keys) {
            if (!form->confirm_box().visible()) break;
            app->press_key(key);
        }
        EXPECT_FALSE(form->confirm_box().visible());
        EXPECT_EQ(menu->visible(), c.leaves);
        EXPECT_EQ(form->visible(), !c.leaves);
        EXPECT_EQ(form->tick_timer().enabled(), !c.leaves);
        EXPECT_EQ(w().tanks(0).wanted_dir, 0) << "the arrows answered the box, not the tank";
        form.reset();
        menu.reset();
        app.reset();
    }
}

TEST_F(GameScreenTest, TheHighlightedAnswerHasTheThickFrame) {
    play();
    click(item(Item::Exit));
    auto frame_width = [this](Item answer) { return form->answer_frame(answer).border_width(); };
    EXPECT_EQ(frame_width(Item::Yes), 2);
    EXPECT_EQ(frame_width(Item::No), 1);
    const Image before = app->compose();
    app->press_key(vk::Tab);
    EXPECT_EQ(form->highlighted_answer(), Item::No);
    EXPECT_EQ(frame_width(Item::Yes), 1);
    EXPECT_EQ(frame_width(Item::No), 2);
    EXPECT_FALSE(before == app->compose()) << "the highlight is seen";
    // Asked again, Yes is highlighted again; the mouse answers as before.
    click(item(Item::No));
    click(item(Item::Exit));
    EXPECT_EQ(form->highlighted_answer(), Item::Yes);
    click(item(Item::No));
    EXPECT_FALSE(form->confirm_box().visible());
    EXPECT_TRUE(form->tick_timer().enabled());
}

// "No" goes back to play from a pause too, and then the pause is over: its time is given
// back to the timed effects and the field no longer says "Paused".
TEST_F(GameScreenTest, NoAfterAPauseGoesBackToPlayWithTheTimeLeft) {
    play();
    one_enemy_to_go(b());
    place_player(0, 5, 5);
    w().tanks(0).cash = 100;
    form->cash_changed(0);
    for (int i = 0; i < 4; ++i) app->press_key(vk::Period);
    ASSERT_EQ(b().selected_item(0), ShopItem::Fortify);
    app->press_key(vk::Slash);
    ticks(10 * 20 + 1);
    const std::string left = form->fortify_value().caption();
    EXPECT_EQ(left, "20");
    app->press_key(vk::P);
    app->advance_time(8);
    app->press_key(vk::Escape);
    EXPECT_TRUE(form->message_title().visible());
    app->press_key(vk::letter('N'));
    EXPECT_TRUE(form->tick_timer().enabled());
    EXPECT_FALSE(form->paused());
    EXPECT_FALSE(form->message_title().visible());
    EXPECT_EQ(item(Item::Pause).caption(), "Pause");
    ticks(1);
    EXPECT_EQ(form->fortify_value().caption(), left) << "the 8 paused seconds are not counted";
}

TEST_F(GameScreenTest, EscAfterTheGameIsOverLeavesWithoutAsking) {
    play();
    add_menu();
    out_of_lives(b());
    ticks(1);
    ASSERT_TRUE(w().game_over);
    app->press_key(vk::Escape);
    EXPECT_FALSE(form->confirm_box().visible());
    EXPECT_TRUE(menu->visible());
}

TEST_F(GameScreenTest, ShopKeysStepAndBuyForEachPlayerInPlay) {
    play(1, 2);
    place_player(0, 5, 5);
    place_player(-1, 9, 5);
    for (int slot : {0, -1}) {
        w().tanks(slot).power = 1;
        w().tanks(slot).cash = 100;
        form->cash_changed(slot);
    }
    struct Step {
        int key;
        ShopItem item1, item2;  // selected afterwards
        int cash1, cash2;
    } steps[] = {
        {vk::Period, ShopItem::Gun, ShopItem::Armour, 100, 100},
        {vk::Period, ShopItem::Shots, ShopItem::Armour, 100, 100},
        {vk::Comma, ShopItem::Gun, ShopItem::Armour, 100, 100},
        {vk::Slash, ShopItem::Gun, ShopItem::Armour, 60, 100},
        {vk::digit(1), ShopItem::Gun, engine::LastShopItem, 60, 100},
        {vk::digit(2), ShopItem::Gun, ShopItem::Armour, 60, 100},
        {vk::digit(3), ShopItem::Gun, ShopItem::Armour, 60, 70},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        app->press_key(s.key);
        EXPECT_EQ(b().selected_item(0), s.item1);
        EXPECT_EQ(b().selected_item(-1), s.item2);
        EXPECT_EQ(w().tanks(0).cash, s.cash1);
        EXPECT_EQ(w().tanks(-1).cash, s.cash2);
        EXPECT_EQ(form->cash_value(0).caption(), std::to_string(s.cash1));
        EXPECT_EQ(form->shop_item(0).lines().front().rfind(b().upgrade(s.item1).name, 0), 0u)
            << "the row shows the item";
    }
    EXPECT_EQ(w().tanks(0).power, 2) << "player 1 bought a gun";
    EXPECT_EQ(w().tanks(-1).armour, 2) << "player 2 bought armour";

    // A buy key held down buys once, however long the keyboard repeats it.
    w().tanks(0).cash = 200;
    app->key_down(vk::Slash);
    app->key_down(vk::Slash);
    app->key_down(vk::Slash);
    app->key_up(vk::Slash);
    EXPECT_EQ(w().tanks(0).cash, 160);
    EXPECT_EQ(w().tanks(0).power, 3);
    app->press_key(vk::Slash);
    EXPECT_EQ(w().tanks(0).power, 4) << "pressed again, it buys again";
}

TEST_F(GameScreenTest, ShopKeysGiveWayToTankKeysAndComeBeforePause) {
    struct Case {
        const char* what;
        int players;
        context::ShopKeys keys;
        int key;
        ShopItem item1, item2;  // selected afterwards
        int wanted_dir;         // player 1's
        bool paused;
    } cases[] = {
        {"player 2's keys do nothing in a one-player game", 1, context::default_shop_keys(),
         vk::digit(2), ShopItem::Armour, ShopItem::Armour, 0, false},
        {"a movement key moves the tank",
         1,
         {{{vk::Comma, vk::Up, vk::Slash}, {'1', '2', '3'}}},
         vk::Up,
         ShopItem::Armour,
         ShopItem::Armour,
         engine::DirUp,
         false},
        {"P bound to the shop steps, not pauses",
         1,
         {{{vk::Comma, vk::P, vk::Slash}, {'1', '2', '3'}}},
         vk::P,
         ShopItem::Gun,
         ShopItem::Armour,
         0,
         false},
        {"player 1's key comes first",
         2,
         {{{vk::Comma, 'X', vk::Slash}, {'1', 'X', '3'}}},
         'X',
         ShopItem::Gun,
         ShopItem::Armour,
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ctx.shop_keys = c.keys;
        play(1, c.players);
        app->key_down(c.key);
        EXPECT_EQ(b().selected_item(0), c.item1);
        EXPECT_EQ(b().selected_item(-1), c.item2);
        EXPECT_EQ(w().tanks(0).wanted_dir, c.wanted_dir);
        EXPECT_EQ(form->paused(), c.paused);
        app->key_up(c.key);
        form.reset();
        app.reset();
    }
}

TEST_F(GameScreenTest, AShopRowNamesWhatTheItemDoesAsFarAsItFits) {
    play();
    // A player with cash: the row names the item and its price (a row of a player who can pay
    // for nothing says how to get cash).
    w().tanks(0).cash = 100;
    form->cash_changed(0);
    auto& fonts = app->fonts();
    const int width = form->shop_item(0).form_rect().w;
    for (int i = 1; i <= engine::ShopItemCount; ++i) {
        const auto item = static_cast<ShopItem>(i);
        SCOPED_TRACE(i);
        for (int k = 0; k < engine::ShopItemCount && b().selected_item(0) != item; ++k)
            form->select_next_item(0);
        const engine::Upgrade& upgrade = b().upgrade(item);
        const std::vector<std::string> lines = form->shop_item(0).lines();
        ASSERT_EQ(lines.size(), 2u) << form->shop_item(0).caption();
        EXPECT_EQ(lines[1], "Cost:" + std::to_string(upgrade.cost));
        EXPECT_LE(fonts.text_width(lines[0], form->shop_item(0).font()), width);
        // The fullest account that fits: the name, then what it does.
        std::string want = upgrade.name;
        for (const std::string& effect : b().item_effects(item))
            if (fonts.text_width(upgrade.name + " " + effect, form->shop_item(0).font()) <= width) {
                want = upgrade.name + " " + effect;
                break;
            }
        EXPECT_EQ(lines[0], want);
    }
    // A name that leaves no room shows alone.
    enginetest::set_upgrade(b(), ShopItem::Bomb, {"Earthquake machine", 40});
    for (int k = 0; k < engine::ShopItemCount && b().selected_item(0) != ShopItem::Bomb; ++k)
        form->select_next_item(0);
    ASSERT_GT(fonts.text_width("Earthquake machine all", form->shop_item(0).font()), width);
    EXPECT_EQ(form->shop_item(0).caption(), "Earthquake machine\nCost:40");
    // What the items do, as the shop names them.
    EXPECT_EQ(b().item_effects(ShopItem::Armour), std::vector<std::string>{"+1"});
    EXPECT_EQ(b().item_effects(ShopItem::Freeze),
              (std::vector<std::string>{"enemies 30 s", "30 s"}));
    EXPECT_EQ(b().item_effects(ShopItem::Shield), std::vector<std::string>{"20 s"});
    b().set_fort_time(45);
    EXPECT_EQ(b().item_effects(ShopItem::Fortify), (std::vector<std::string>{"base 45 s", "45 s"}));
}

TEST_F(GameScreenTest, NothingIsSoldOnceTheGameIsOver) {
    play();
    place_player(0, 5, 5);
    w().tanks(0).cash = 100;
    form->cash_changed(0);
    EXPECT_TRUE(form->buy(0).enabled());
    w().tanks(0).lives = 0;
    w().tanks(0).alive = false;
    ticks(1);
    ASSERT_TRUE(w().game_over);
    EXPECT_FALSE(form->buy(0).enabled());
    app->press_key(vk::Slash);
    form->buy_selected_item(0);
    EXPECT_EQ(w().tanks(0).cash, 100);
    EXPECT_EQ(w().tanks(0).armour, 1);
}

TEST_F(GameScreenTest, AFreezeBoughtWhilePausedLastsThirtySecondsOfPlay) {
    play();
    place_player(0, 5, 5);
    w().tanks(0).cash = 100;
    for (int i = 0; i < engine::ShopItemCount && b().selected_item(0) != ShopItem::Freeze; ++i)
        app->press_key(vk::Period);
    ASSERT_EQ(b().selected_item(0), ShopItem::Freeze);
    ticks(20);
    click(item(Item::Pause));
    app->advance_time(7);
    app->press_key(vk::Slash);
    EXPECT_EQ(w().freeze_mode, 1);
    EXPECT_EQ(form->freeze_value().caption(), "30");
    app->advance_time(3);
    click(item(Item::Pause));
    ticks(1);
    EXPECT_EQ(form->freeze_value().caption(), "30") << "not 37";
    ticks(29 * 20);
    EXPECT_EQ(w().freeze_mode, 1);
    ticks(2 * 20);
    EXPECT_EQ(w().freeze_mode, 0);
}

TEST_F(GameScreenTest, ATapBetweenTwoTicksMovesTheTank) {
    play();
    place_player(0, 5, 5);
    app->key_down(vk::Up);
    app->key_up(vk::Up);
    ticks(1);
    EXPECT_FLOAT_EQ(w().tanks(0).y, 4.9f);
    ticks(12);
    EXPECT_EQ(w().tanks(0).y, 4.0f) << "one cell on, and there it stops";
}

TEST_F(GameScreenTest, AMissingOrDamagedSkinIsToldOnTheFieldForAFewSeconds) {
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "damaged");
        std::filesystem::remove(path("data/main.bmp"));
        if (!missing) put("data/main.bmp", std::string("BM and nothing more"));
        CaptureStderr();
        start();
        const std::string err = GetCapturedStderr();
        EXPECT_NE(err.find("main.bmp"), std::string::npos) << "the terminal keeps the reason";
        play();
        one_enemy_to_go(b());
        EXPECT_TRUE(form->message_title().visible());
        EXPECT_EQ(form->message_title().caption(), "The game's pictures are missing");
        EXPECT_NE(form->message_line().caption().find("Reinstall"), std::string::npos);
        EXPECT_GT(marked_pixels_in_message_area(field_image(), b().pictures().back_colour), 300)
            << "readable on the field as it is";
        ticks(5 * 20);
        EXPECT_TRUE(form->message_title().visible());
        ticks(2 * 20);
        EXPECT_FALSE(form->message_title().visible()) << "gone after a few seconds of play";
        form.reset();
        app.reset();
        ASSERT_TRUE(platform::save_bmp(coordinate_skin(), path("data/main.bmp")));
    }
}

TEST_F(GameScreenTest, AChosenSkinThatCannotBeReadIsToldOnTheField) {
    put("skins/skin.ini", std::string("winter\n"));
    put("skins/winter.bmp", std::string("not a bitmap"));
    CaptureStderr();
    play();
    GetCapturedStderr();
    EXPECT_EQ(form->message_title().caption(), "The skin \"winter\" could not be read");
    EXPECT_EQ(b().pictures().back_colour, FieldColour) << "the standard pictures are in use";
}

// A chosen skin whose picture is missing, or is something else than a file, is told as a
// damaged one is: the terminal names the file and the reason, the field says it for a while.
TEST_F(GameScreenTest, AChosenSkinWhosePictureIsNotThereIsToldOnTheField) {
    struct Case {
        const char* what;
        std::optional<testsupport::OddFile> odd;  // none: no file at all
        const char* reason;
    };
    std::vector<Case> cases = {{"no picture", std::nullopt, "no such file"}};
    for (const auto& odd : testsupport::OddFiles) cases.push_back({odd.what, odd.kind, odd.reason});
    const std::string picture = path("skins/winter.bmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("skins/skin.ini", std::string("winter\n"));
        std::filesystem::remove_all(picture);
        if (c.odd) testsupport::make_odd_file(picture, *c.odd);
        CaptureStderr();
        testsupport::read_without_waiting(picture, [&] {
            play();
            return 0;
        });
        const std::string err = GetCapturedStderr();
        EXPECT_NE(err.find(picture + ": "), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find("The skin \"winter\" cannot be used"), std::string::npos) << err;
        EXPECT_EQ(form->message_title().caption(), "The skin \"winter\" could not be read");
        EXPECT_EQ(b().pictures().back_colour, FieldColour) << "the standard pictures are in use";
        EXPECT_EQ(ctx.skin_name, "");
        form.reset();
        app.reset();
    }
}

TEST_F(GameScreenTest, AFailedSaveOnNextIsToldOnTheNextLevel) {
    std::vector<int> intros;
    play(1);
    add_intro(intros);
    std::filesystem::remove(path("data/Settings.ini"));
    std::filesystem::create_directory(path("data/Settings.ini"));
    form->enable_next();
    CaptureStderr();
    click(item(Item::Next));
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("Settings.ini"), std::string::npos) << err;
    EXPECT_EQ(intros, std::vector<int>{2});
    form->show();  // as the intro does when it ends
    form->tick_timer().set_enabled(true);
    EXPECT_EQ(form->message_title().caption(), "Progress not saved");
    ticks(1);
    EXPECT_TRUE(form->message_title().visible());
}

TEST_F(GameScreenTest, NextIsOffWhileTheFieldShowsALoadError) {
    // Level 2 of the set is damaged.
    auto levels = bytes_of("data/levels.dat");
    levels[engine::LevelRecord::Size + 5] = 200;
    put("data/levels.dat", levels);
    play(1);
    form->battle().set_highest_level(1);
    w().tanks(0).cash = 0;
    form->enable_next();
    CaptureStderr();
    click(item(Item::Next));
    GetCapturedStderr();
    ASSERT_FALSE(form->load_problem().empty());
    EXPECT_EQ(form->load_problem()[0],
              "Level 2 cannot be used: the wall round the field holds an unknown kind of ground "
              "(code 200).");
    EXPECT_FALSE(item(Item::Next).enabled());
    EXPECT_FALSE(form->message_title().visible());
    const int highest = w().highest_level;
    const int cash = w().tanks(0).cash;
    click(item(Item::Next));
    EXPECT_EQ(w().level, 2);
    EXPECT_EQ(w().highest_level, highest);
    EXPECT_EQ(w().tanks(0).cash, cash);
    EXPECT_EQ(platform::files::get_i16(bytes_of("data/Settings.ini"), 4), highest);
    ticks(3);
    EXPECT_FALSE(w().game_over) << "no game over on the field that could not be loaded";
}

TEST_F(GameScreenTest, ALoadErrorIsWrittenForAPlayer) {
    struct Case {
        const char* what;
        int level;
        const char* map;  // in maps/, or nullptr
        const char* headline;
    } cases[] = {
        {"no such level", 9, nullptr, "There is no level 9: the game has 5."},
        {"level 0 without a map", 0, nullptr, "No level was chosen."},
        {"a missing map", 0, "gone.map", "The map \"gone\" cannot be found."},
        {"a map cut short", 0, "short.map",
         "The map \"short\" cannot be used: a level takes 633 bytes and it has 9."},
        {"a map with unknown ground", 0, "odd.map",
         "The map \"odd\" cannot be used: the square at column 6, row 8 holds an unknown kind "
         "of ground (code 99)."},
    };
    put("maps/short.map", std::string("too short"));
    platform::Bytes odd = engine::LevelRecord::new_map().to_bytes();
    odd[static_cast<std::size_t>(engine::Grid::offset(5, 7))] = 99;
    put("maps/odd.map", odd);
    play(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(form->load_level(true, 1, ""));
        form->tick_timer().set_enabled(true);  // as the intro does when it ends
        ticks(45);
        ASSERT_EQ(form->time_value().caption(), "0:02");
        CaptureStderr();
        EXPECT_FALSE(form->load_level(true, c.level,
                                      c.map ? path(std::string("maps/") + c.map) : std::string()));
        const std::string err = GetCapturedStderr();
        // The panel shows none of the game played before.
        EXPECT_EQ(form->time_value().caption(), "0:00");
        EXPECT_EQ(form->destroyed_value().caption().substr(0, 2), "0/");
        if (c.map != nullptr) {
            EXPECT_EQ(form->level_value().caption(), std::filesystem::path(c.map).stem().string());
        }
        ASSERT_EQ(form->load_problem().size(), 2u);
        EXPECT_EQ(form->load_problem()[0], c.headline);
        EXPECT_NE(form->load_problem()[1].find("Click Exit"), std::string::npos) << "what to do";
        for (const std::string& line : form->load_problem()) {
            EXPECT_EQ(line.find('/'), std::string::npos) << "no path on the field: " << line;
            EXPECT_EQ(line.find(".dat"), std::string::npos) << line;
        }
        EXPECT_NE(err.find(c.map ? c.map : "levels.dat"), std::string::npos)
            << "the terminal keeps the technical line: " << err;
    }
    // The message on the field: the two lines in the top-left, nothing else.
    const Image field = field_image();
    int text = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 500; ++x) text += field.pixel(x, y) != FieldColour;
    EXPECT_GT(text, 100);
    EXPECT_EQ(marked_pixels_in_message_area(field), 0);
}

}  // namespace
TEST_F(GameScreenTest, F1ListsTheKeysWhileTheGameWaitsAndPlayGoesOnAfter) {
    play();
    place_player(0, 5, 10);
    app->key_down(vk::Left);
    ASSERT_EQ(w().tanks(0).wanted_dir, engine::DirLeft);

    app->press_key(vk::F1);
    ASSERT_NE(form->key_help(), nullptr);
    EXPECT_TRUE(form->key_help()->visible());
    EXPECT_FALSE(form->tick_timer().enabled()) << "the game waits under the list";
    EXPECT_EQ(w().tanks(0).wanted_dir, 0) << "the held key is let go";
    const float x = w().tanks(0).x;
    ticks(10);
    EXPECT_EQ(w().tanks(0).x, x);

    // Any key takes the list away and does nothing else; play goes on.
    app->press_key(vk::Space);
    EXPECT_EQ(form->key_help(), nullptr);
    EXPECT_FALSE(w().tanks(0).fire);
    EXPECT_TRUE(form->tick_timer().enabled());

    // A game paused before F1 stays paused after it.
    app->press_key(vk::P);
    ASSERT_FALSE(form->tick_timer().enabled());
    app->press_key(vk::F1);
    app->press_key(vk::Space);
    EXPECT_EQ(form->key_help(), nullptr);
    EXPECT_FALSE(form->tick_timer().enabled());
}

}  // namespace gamescreentest
