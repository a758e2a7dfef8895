// Replays on the game screen: a game played by hand is recorded, saved with "Save replay" and
// watched back on a fresh screen tick for tick; the replay saved on leaving; the controls of
// playback; files that cannot be played.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "context/screen_routines.h"
#include "engine/replay.h"
#include "platform/core/files.h"
#include "platform/core/keycodes.h"
#include "tests/game/game_screen_fixture.h"
#include "tests/support/calendar.h"

namespace gamescreentest {
namespace {

using Item = game::GameScreen::Item;
namespace fs = std::filesystem;
namespace vk = platform::vk;

// Level 1 of this set: every enemy enters at the top of a walled lane that leads straight
// down to player 1, in its line of fire.
engine::LevelRecord firing_range() {
    auto r = engine::LevelRecord::new_map();
    for (auto& s : r.spawn) s = {10, 0};
    for (int y = 0; y < 20; ++y) r.grid(9, y) = r.grid(11, y) = engine::Armoured;
    return r;
}

std::tm christmas_eve() {
    return testsupport::local_time(2026, 12, 24, 11, 30);
}

// What a player reads of the panel.
struct Panel {
    std::vector<std::string> captions;
    bool operator==(const Panel&) const = default;
};

class ReplayScreenTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        platform::Bytes levels = firing_range().to_bytes();
        for (int n = 2; n <= 5; ++n) {
            const auto rec = fixture_level(n).to_bytes();
            levels.insert(levels.end(), rec.begin(), rec.end());
        }
        put("data/levels.dat", levels);
    }

    // The screen drawing from a generator a replay can keep, as the game's own does.
    void start_recordable(std::uint64_t seed = 20261224) {
        form.reset();
        menu.reset();
        app.reset();
        pcg = platform::Pcg32Random(seed);
        app = std::make_unique<platform::ui::App>(clock, platform::sdl::headless_backend());
        form = std::make_unique<game::GameScreen>(*app, ctx, screens, pcg);
        screens.game = form.get();
        form->load();
        form->set_local_time(christmas_eve);
        add_menu();
    }
    // A new game from level `level`, as the menu starts one.
    void new_game(int level, int players, int quota) {
        b().set_lowest_player_slot(1 - players);
        w().level = level;
        b().set_quota(quota);
        ASSERT_TRUE(form->load_level(true, level, ""));
        form->show();
        form->tick_timer().set_enabled(true);
    }
    // Timer ticks; the world after each tick of the game is noted.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            const int before = form->recorder().replay().tick_count();
            ticks(1);
            if (form->recorder().replay().tick_count() > before)
                live.push_back(engine::replay_checksum(b()));
        }
    }
    // Runs until `done` holds, at most `limit` ticks; whether it came.
    template <class Done>
    bool run_until(Done done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) run(1);
        return done();
    }
    Panel panel() const {
        Panel p;
        for (int player = 0; player < 2; ++player)
            for (const platform::ui::Label* l :
                 {&form->lives_value(player), &form->cash_value(player), &form->shop_item(player),
                  &form->buy(player)})
                p.captions.push_back(l->caption() + (l->enabled() ? "" : " (off)"));
        for (const platform::ui::Label* l : {&form->destroyed_value(), &form->freeze_value(),
                                             &form->fortify_value(), &form->level_value()})
            p.captions.push_back(l->caption());
        return p;
    }
    Image canvas() const { return form->field().canvas().visible(); }
    std::string replays() const { return path("replays"); }
    std::vector<std::string> saved() const {
        return fs::exists(replays()) ? platform::files::list(replays(), "*")
                                     : std::vector<std::string>{};
    }
    void press(int key) { app->press_key(key); }

    // A short game of two players with enemies about, left by Exit and saved on the way.
    std::string saved_short_game(int game_ticks) {
        start_recordable(99);
        new_game(1, 2, 3);
        app->key_down(vk::Space);
        app->key_down(vk::letter('W'));
        run(game_ticks);
        app->key_up(vk::letter('W'));
        app->key_up(vk::Space);
        run(2);
        click(item(Item::Exit));
        click(item(Item::SaveAndLeave));
        EXPECT_FALSE(form->visible());
        return replays() + "/" + form->replay_saved_as() + ".replay";
    }
    // The same on a fresh screen, playing `file`.
    void watch(const std::string& file) {
        start_recordable(5);
        std::string error;
        ASSERT_TRUE(form->play_replay(file, &error)) << error;
    }

    platform::Pcg32Random pcg{1};
    // replay_checksum after each tick of the game played.
    std::vector<std::uint32_t> live;
};

TEST_F(ReplayScreenTest, AGamePlayedByHandIsSavedAndWatchedBackTickForTick) {
    start_recordable();
    new_game(1, 1, 1);
    ASSERT_TRUE(form->recorder().recording());
    const Image level_one = canvas();
    const Panel level_one_panel = panel();

    // Player 1 fires up its column at the enemy that enters there.
    app->key_down(vk::Space);
    ASSERT_TRUE(run_until([&] { return item(Item::Next).enabled(); }, 1500))
        << "the enemy was never destroyed";
    app->key_up(vk::Space);
    run(5);
    // A pause by the key; the clock runs on while it lasts.
    press(vk::letter('P'));
    ASSERT_TRUE(form->paused());
    clock.advance(3);
    run(4);
    press(vk::letter('P'));
    run(3);
    // The shop row by the mouse: two on, one back, and a Buy that cannot be paid for.
    click(form->next_item(0));
    click(form->next_item(0));
    click(form->previous_item(0));
    click(form->buy(0));
    run(2);

    // Next; level 2 has no quota and is won at once, and Next again brings cash enough.
    b().set_quota(0);
    click(item(Item::Next));
    run(3);
    ASSERT_TRUE(item(Item::Next).enabled());
    click(item(Item::Next));
    run(2);
    ASSERT_EQ(w().level, 3);
    ASSERT_EQ(w().tanks(0).cash, 30);
    click(form->previous_item(0));
    click(form->next_item(0));
    click(form->buy(0));  // Armour, for all of it
    EXPECT_EQ(w().tanks(0).cash, 0);
    run(2);

    // Then player 1 turns to its own base and fires: Game Over.
    app->key_down(vk::Right);
    run(1);
    app->key_up(vk::Right);
    app->key_down(vk::Space);
    ASSERT_TRUE(run_until([&] { return w().game_over; }, 200));
    // The world as the replay ends: the key let go after it is none of the game's.
    const platform::Bytes end_state = b().save_state();
    app->key_up(vk::Space);
    EXPECT_FALSE(form->recorder().recording()) << "the replay ends with the game";
    const engine::Replay recorded = form->recorder().replay();
    EXPECT_EQ(recorded.tick_count(), static_cast<int>(live.size()));
    EXPECT_GT(live.size(), 40u);

    // After Game Over the Pause item saves the replay, named by the date, time and levels.
    EXPECT_EQ(item(Item::Pause).caption(), "Save replay");
    EXPECT_LE(item(Item::Pause).form_rect().w, 80) << "it fits its frame";
    EXPECT_TRUE(saved().empty());
    click(item(Item::Pause));
    const std::string name = "2026-12-24 11.30 levels 1-3";
    EXPECT_EQ(saved(), std::vector<std::string>{name + ".replay"});
    EXPECT_EQ(form->replay_saved_as(), name);
    EXPECT_TRUE(form->message_title().visible());
    EXPECT_EQ(form->message_title().caption(), "Replay saved");
    EXPECT_NE(form->message_line().caption().find(name), std::string::npos);
    // Again, it says so without a second file.
    click(item(Item::Pause));
    EXPECT_EQ(saved().size(), 1u);

    const std::string file = replays() + "/" + name + ".replay";
    std::string error;
    const auto read = engine::read_replay(file, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, recorded);

    const Image end_field = canvas();
    const Panel end_panel = panel();
    ASSERT_TRUE(form->results_shown());
    const std::string end_reason = form->results_reason().caption();
    const std::string end_figures = form->results_figures(0).caption();

    // A fresh screen, on other draws of its own, shows the same game; its Game Over is no
    // game of the player's, for the high scores.
    ScoresStandIn scores;
    screens.high_scores = &scores;
    watch(file);
    EXPECT_TRUE(form->visible());
    EXPECT_TRUE(form->playing());
    EXPECT_TRUE(canvas() == level_one) << "the first level is drawn before its first tick";
    EXPECT_EQ(panel(), level_one_panel);
    EXPECT_FALSE(form->results_shown());
    std::size_t k = 0;
    for (int guard = 0; guard < 10000 && !form->playback_ended(); ++guard) {
        const int before = form->replay_player()->ticks_played();
        ticks(1);
        if (form->replay_player()->ticks_played() == before) continue;
        ASSERT_LT(k, live.size());
        ASSERT_EQ(engine::replay_checksum(b()), live[k]) << "tick " << k + 1;
        ++k;
    }
    EXPECT_TRUE(form->playback_ended());
    EXPECT_EQ(k, live.size());
    EXPECT_EQ(form->playback_parted_at(), 0);
    EXPECT_EQ(form->replay_player()->first_mismatch(), 0);
    EXPECT_TRUE(b().save_state() == end_state) << "the same world at the end";
    EXPECT_TRUE(canvas() == end_field) << "the same field at the end";
    EXPECT_EQ(panel(), end_panel);
    EXPECT_EQ(form->message_title().caption(), "End of the replay");
    EXPECT_EQ(form->replay_line().caption(), "Replay ended");
    // Its end shows how the game ended, as the game did, with the keys a replay takes.
    ASSERT_TRUE(form->results_shown());
    EXPECT_EQ(form->results_reason().caption(), end_reason);
    EXPECT_EQ(form->results_figures(0).caption(), end_figures);
    EXPECT_EQ(form->results_keys().caption(), "Esc: menu");
    EXPECT_TRUE(scores.games.empty());
    screens.high_scores = nullptr;
}

TEST_F(ReplayScreenTest, LeavingAGameCanSaveItsReplayByMouseOrKeyboard) {
    struct Case {
        const char* how;
        std::vector<int> keys;  // pressed with the question up; none: the answer is clicked
    };
    const Case cases[] = {
        {"clicked", {}},
        {"S", {vk::letter('S')}},
        {"Right twice and Enter", {vk::Right, vk::Right, vk::Return}},
        {"Left and Enter", {vk::Left, vk::Return}},
        {"Tab twice and Enter", {vk::Tab, vk::Tab, vk::Return}},
    };
    start_recordable();
    std::vector<std::string> names;
    for (const Case& c : cases) {
        new_game(2, 2, 2);
        app->key_down(vk::letter('D'));
        run(20);
        app->key_up(vk::letter('D'));
        // A Restart in the middle of the game stays in its replay.
        click(item(Item::Restart));
        run(10);
        click(item(Item::Exit));
        ASSERT_TRUE(form->confirm_box().visible()) << c.how;
        ASSERT_TRUE(item(Item::SaveAndLeave).shown()) << c.how;
        EXPECT_EQ(item(Item::SaveAndLeave).caption(), "Save replay and leave");
        EXPECT_EQ(form->confirm_box().form_rect().h, 81 + 32) << "a row for the third answer";
        if (c.keys.empty())
            click(item(Item::SaveAndLeave));
        else
            for (int key : c.keys) press(key);
        EXPECT_FALSE(form->visible()) << c.how;
        EXPECT_TRUE(menu->visible()) << c.how;
        EXPECT_FALSE(form->recorder().recording()) << c.how;
        names.push_back(form->replay_saved_as());
        const std::string note = form->take_note_for_menu();
        EXPECT_NE(note.find(form->replay_saved_as()), std::string::npos) << c.how;
        EXPECT_EQ(form->take_note_for_menu(), "") << "said once";
        std::string error;
        const auto replay = engine::read_replay(replays() + "/" + names.back() + ".replay", &error);
        ASSERT_TRUE(replay) << error;
        EXPECT_EQ(*replay, form->recorder().replay()) << c.how;
        EXPECT_EQ(engine::summarize(*replay).level_starts, 2) << c.how;
        menu->hide();
    }
    // Made in the same minute, none over another.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "2026-12-24 11.30 level 2", "2026-12-24 11.30 level 2 (2)",
                         "2026-12-24 11.30 level 2 (3)", "2026-12-24 11.30 level 2 (4)",
                         "2026-12-24 11.30 level 2 (5)"}));
    EXPECT_EQ(saved().size(), 5u);
}

// After Game Over the keys go on from the results: S saves the replay and says where, under
// them; Esc and Exit ask first while it is not saved (the question in the results' place,
// No going back to them) and leave at once once it is.
TEST_F(ReplayScreenTest, AfterGameOverSSavesTheReplayAndLeavingAsksOnlyWhileItIsUnsaved) {
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Esc", [this] { press(vk::Escape); }},
        {"Exit", [this] { click(item(Item::Exit)); }},
    };
    start_recordable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        new_game(1, 1, 3);
        run(20);
        out_of_lives(b());
        run(1);
        ASSERT_TRUE(w().game_over);
        ASSERT_TRUE(form->results_shown());
        EXPECT_EQ(form->results_keys().caption(),
                  "Enter: Restart      S: save replay      Esc: menu");

        c.leave();
        ASSERT_TRUE(form->confirm_box().visible());
        EXPECT_TRUE(item(Item::SaveAndLeave).shown());
        EXPECT_FALSE(form->results_shown());
        expect_apart(texts_over_the_field(*form));
        press(vk::letter('N'));
        EXPECT_FALSE(form->confirm_box().visible());
        EXPECT_TRUE(form->results_shown());
        EXPECT_FALSE(form->tick_timer().enabled()) << "the field stays as it ended";
        EXPECT_TRUE(form->visible());

        const std::size_t before = saved().size();
        press(vk::letter('S'));
        ASSERT_EQ(saved().size(), before + 1);
        const std::string file = replays() + "/" + form->replay_saved_as() + ".replay";
        std::string error;
        const auto read = engine::read_replay(file, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(*read, form->recorder().replay());
        EXPECT_EQ(form->message_title().caption(), "Replay saved");
        EXPECT_TRUE(form->results_shown());
        expect_apart(texts_over_the_field(*form));
        press(vk::letter('S'));
        EXPECT_EQ(saved().size(), before + 1) << "said again, not saved twice";

        c.leave();
        EXPECT_FALSE(form->confirm_box().visible());
        EXPECT_TRUE(menu->visible());
        EXPECT_FALSE(form->visible());
        menu->hide();
    }
}

// On a won level S saves the replay while no player in play drives with it: in a two-player
// game it is player 2's key. A game played on after it was saved is offered again on leaving.
TEST_F(ReplayScreenTest, OnAWonLevelSSavesTheReplayWhileNoPlayerDrivesWithIt) {
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        start_recordable();
        new_game(1, players, 1);
        app->key_down(vk::Space);
        ASSERT_TRUE(run_until([&] { return form->next_enabled(); }, 1500));
        app->key_up(vk::Space);
        ASSERT_TRUE(form->results_shown());
        if (players == 2) {
            EXPECT_EQ(form->results_keys().caption(), "Enter: Next      Esc: menu");
            const std::size_t before = saved().size();
            app->key_down(vk::letter('S'));
            EXPECT_EQ(w().tanks(-1).wanted_dir, engine::DirDown);
            app->key_up(vk::letter('S'));
            EXPECT_EQ(saved().size(), before);
            continue;
        }
        EXPECT_EQ(form->results_keys().caption(), "Enter: Next      S: save replay      Esc: menu");
        press(vk::letter('S'));
        ASSERT_EQ(saved().size(), 1u);
        EXPECT_EQ(form->message_title().caption(), "Replay saved");
        EXPECT_TRUE(form->tick_timer().enabled()) << "the level runs on";
        expect_apart(texts_over_the_field(*form));
        EXPECT_FALSE(form->replay_unsaved());
        run(10);
        EXPECT_TRUE(form->replay_unsaved()) << "played on since";
        click(item(Item::Exit));
        ASSERT_TRUE(item(Item::SaveAndLeave).shown());
        press(vk::letter('S'));
        EXPECT_EQ(saved().size(), 2u) << "the longer game beside the first";
        EXPECT_TRUE(menu->visible());
    }
}

// A replay of a map game is named for the map, cut to 60 bytes at most, never inside a
// character.
TEST_F(ReplayScreenTest, AReplayOfAMapIsNamedForItCutBetweenCharacters) {
    // `lead`, then `s` `n` times.
    const auto repeat = [](const std::string& s, int n, std::string lead = "") {
        for (int i = 0; i < n; ++i) lead += s;
        return lead;
    };
    struct Case {
        std::string map;
        std::string named;  // the map's part of the replay's name
    };
    const Case cases[] = {
        {"Bärenhöhle", "Bärenhöhle"},
        {repeat("a", 70), repeat("a", 60)},
        {repeat("ä", 40, "x"), repeat("ä", 29, "x")},  // 60 bytes would end inside an "ä"
        {repeat("城", 30, "xy"), repeat("城", 19, "xy")},
    };
    start_recordable();
    for (const Case& c : cases) {
        const std::string file = path("maps/" + c.map + ".map");
        ASSERT_TRUE(engine::write_map(file, engine::LevelRecord::new_map()));
        b().set_lowest_player_slot(0);
        ASSERT_TRUE(form->load_level(true, 0, file));
        form->show();
        form->tick_timer().set_enabled(true);
        run(5);
        click(item(Item::Exit));
        click(item(Item::SaveAndLeave));
        ASSERT_FALSE(form->visible()) << c.map;
        EXPECT_EQ(form->replay_saved_as(), "2026-12-24 11.30 " + c.named);
        EXPECT_TRUE(platform::files::exists(replays() + "/" + form->replay_saved_as() + ".replay"))
            << c.map;
        menu->hide();
    }
}

TEST_F(ReplayScreenTest, AReplaysFolderThatCannotBeMadeIsSaidAndTheQuestionStays) {
    put("replays", std::string("a file where the folder should be"));
    start_recordable();
    new_game(1, 1, 0);
    run(10);
    click(item(Item::Exit));
    press(vk::letter('S'));
    EXPECT_TRUE(form->visible());
    EXPECT_TRUE(form->confirm_box().visible());
    EXPECT_TRUE(form->message_title().visible());
    EXPECT_EQ(form->message_title().caption(), "Replay not saved");
    EXPECT_NE(form->message_line().caption().find("cannot be made"), std::string::npos)
        << form->message_line().caption();
    EXPECT_EQ(form->take_note_for_menu(), "");
    // Yes leaves without it; No would have played on.
    click(item(Item::Yes));
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(platform::files::read_all(replays()).value_or(platform::Bytes{}).size(), 33u);

    // After Game Over the Pause item says the same on the field.
    menu->hide();
    new_game(3, 1, 0);
    run(30);  // the tank has entered
    app->key_down(vk::Right);
    run(1);
    app->key_up(vk::Right);
    app->key_down(vk::Space);
    ASSERT_TRUE(run_until([&] { return w().game_over; }, 200));
    click(item(Item::Pause));
    EXPECT_EQ(form->message_title().caption(), "Replay not saved");
    EXPECT_TRUE(form->message_line().visible());
    EXPECT_EQ(form->replay_saved_as(), "");
}

// Each answer reads on the face under it as text should, in its own colour and under the
// pointer, and the highlighted answer's frame stands out from that face (the answers' blue
// stood on the box's lavender at 1.9 to 1).
TEST_F(ReplayScreenTest, TheAnswersReadOnTheirFacesAndTheHighlightIsSeen) {
    start_recordable();
    new_game(1, 1, 3);
    run(2);  // a replay to save: all three answers
    click(item(Item::Exit));
    ASSERT_TRUE(item(Item::SaveAndLeave).shown());
    const auto box = form->confirm_box().form_rect();
    for (Item answer : {Item::Yes, Item::No, Item::SaveAndLeave}) {
        SCOPED_TRACE(item(answer).caption());
        const auto r = item(answer).form_rect();
        const auto f = form->answer_frame(answer).form_rect();
        ASSERT_TRUE(f.x < r.x && f.y < r.y && f.x + f.w > r.x + r.w && f.y + f.h > r.y + r.h);
        const Image shown = app->compose();
        const Colour face = shown.pixel(r.x, r.y);  // the label's corner, clear of its letters
        EXPECT_GE(context::contrast_ratio(item(answer).fore_colour(), face), 4.5);
        EXPECT_NE(face, shown.pixel(box.x + 4, box.y + 4)) << "a face of its own";
        app->mouse_move(r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_GE(context::contrast_ratio(item(answer).fore_colour(), face), 4.5) << "lit";
        app->mouse_move(box.x + 4, box.y + 4);
    }
    const auto yes = form->answer_frame(Item::Yes).form_rect();
    const Image shown = app->compose();
    EXPECT_GE(context::contrast_ratio(shown.pixel(yes.x, yes.y + yes.h / 2),
                                      shown.pixel(yes.x + 3, yes.y + yes.h / 2)),
              3.0)
        << "the thick frame against the face";
}

TEST_F(GameScreenTest, WithoutAReplayTheQuestionHasTwoAnswersAndPauseStaysPause) {
    // The fixture's scripted draws cannot be kept in a replay: nothing is recorded.
    play();
    add_menu();
    ticks(5);
    EXPECT_EQ(form->recorder().replay().tick_count(), 0);
    EXPECT_FALSE(form->replay_to_save());
    click(item(Item::Exit));
    EXPECT_FALSE(item(Item::SaveAndLeave).shown());
    EXPECT_EQ(form->confirm_box().form_rect().h, 81);
    app->press_key(vk::letter('S'));
    EXPECT_TRUE(form->confirm_box().visible()) << "S is no answer";
    app->press_key(vk::Right);
    app->press_key(vk::Right);
    EXPECT_EQ(form->highlighted_answer(), Item::Yes) << "two answers, round again";
    click(item(Item::No));
    out_of_lives(b());
    ticks(1);
    ASSERT_TRUE(w().game_over);
    EXPECT_EQ(item(Item::Pause).caption(), "Pause");
}

TEST_F(ReplayScreenTest, PlaybackPausesGoesFasterEndsAndLeavesForTheMenu) {
    const std::string file = saved_short_game(300);
    watch(file);
    const engine::ReplayPlayer& player = *form->replay_player();
    const auto played = [&] { return player.ticks_played(); };
    EXPECT_EQ(form->playback_speed(), 1);
    EXPECT_EQ(form->replay_line().caption(), "Replay at 1\u00d7");
    EXPECT_TRUE(form->replay_line().shown());
    EXPECT_EQ(item(Item::Next).caption(), "Speed 1\u00d7");
    EXPECT_TRUE(item(Item::Next).enabled());
    EXPECT_EQ(item(Item::Pause).caption(), "Pause");

    // Ticks shown for each tick of the timer, by the keys and by the speed item.
    struct SpeedCase {
        const char* how;
        int key;  // 0: the Next item is clicked
        int speed;
    };
    const SpeedCase speeds[] = {{"1 to 2 by the item", 0, 2},       {"2 to 4 by the item", 0, 4},
                                {"4 round to 1 by the item", 0, 1}, {"key 4", vk::digit(4), 4},
                                {"key 2", vk::digit(2), 2},         {"key 1", vk::digit(1), 1}};
    for (const SpeedCase& c : speeds) {
        if (c.key == 0)
            click(item(Item::Next));
        else
            press(c.key);
        EXPECT_EQ(form->playback_speed(), c.speed) << c.how;
        const std::string x = std::to_string(c.speed) + "\u00d7";
        EXPECT_EQ(item(Item::Next).caption(), "Speed " + x) << c.how;
        EXPECT_EQ(form->replay_line().caption(), "Replay at " + x) << c.how;
        const int before = played();
        ticks(3);
        EXPECT_EQ(played() - before, 3 * c.speed) << c.how;
    }

    // Pause by P, Space and the item; nothing is played while it lasts.
    struct PauseCase {
        const char* how;
        int key;  // 0: the Pause item
    };
    for (const PauseCase& c : {PauseCase{"P", vk::letter('P')}, PauseCase{"Space", vk::Space},
                               PauseCase{"the item", 0}}) {
        const auto toggle = [&] { c.key == 0 ? click(item(Item::Pause)) : press(c.key); };
        toggle();
        EXPECT_TRUE(form->playback_paused()) << c.how;
        EXPECT_FALSE(form->tick_timer().enabled()) << c.how;
        EXPECT_EQ(item(Item::Pause).caption(), "Resume") << c.how;
        EXPECT_EQ(form->replay_line().caption(), "Replay at 1\u00d7, paused") << c.how;
        EXPECT_EQ(form->message_title().caption(), "Paused") << c.how;
        const int before = played();
        ticks(5);
        EXPECT_EQ(played(), before) << c.how;
        toggle();
        EXPECT_FALSE(form->playback_paused()) << c.how;
        EXPECT_FALSE(form->message_title().visible()) << c.how;
        ticks(2);
        EXPECT_EQ(played(), before + 2) << c.how;
    }

    // The players' keys, the keys a pad presses, the shop and the question's keys do nothing
    // to the replay.
    const engine::ShopItem selected = b().selected_item(0);
    for (int key : {vk::Up, vk::Left, vk::letter('W'), vk::letter('D'), vk::Shift, vk::letter('Y'),
                    vk::letter('S'), vk::Return})
        app->key_down(key);
    form->key_pressed(vk::Escape);  // as a pad's East presses it
    click(form->next_item(0));
    click(form->buy(1));
    ticks(10);
    for (int key : {vk::Up, vk::Left, vk::letter('W'), vk::letter('D'), vk::Shift, vk::letter('Y'),
                    vk::letter('S'), vk::Return})
        app->key_up(key);
    EXPECT_TRUE(form->playing());
    EXPECT_EQ(b().selected_item(0), selected);
    EXPECT_FALSE(form->confirm_box().visible());

    // To the end, fast: it is said on the field and the timer stops.
    press(vk::digit(4));
    for (int guard = 0; guard < 1000 && !form->playback_ended(); ++guard) ticks(1);
    ASSERT_TRUE(form->playback_ended());
    EXPECT_EQ(played(), player.tick_count());
    EXPECT_EQ(form->playback_parted_at(), 0) << "the keys changed nothing";
    EXPECT_FALSE(form->tick_timer().enabled());
    EXPECT_EQ(form->message_title().caption(), "End of the replay");
    EXPECT_TRUE(form->message_line().visible());
    EXPECT_EQ(form->replay_line().caption(), "Replay ended");
    EXPECT_FALSE(item(Item::Pause).enabled());
    press(vk::letter('P'));
    EXPECT_FALSE(form->tick_timer().enabled()) << "nothing left to play";

    // Restart watches it again from the start, at the speed chosen.
    click(item(Item::Restart));
    EXPECT_FALSE(form->playback_ended());
    EXPECT_EQ(form->replay_player()->ticks_played(), 0);
    EXPECT_EQ(form->playback_speed(), 4);
    EXPECT_TRUE(form->tick_timer().enabled());
    ticks(1);
    EXPECT_EQ(form->replay_player()->ticks_played(), 4);

    // Esc goes back to the menu, and the screen is the game's again.
    press(vk::Escape);
    EXPECT_FALSE(form->playing());
    EXPECT_FALSE(form->visible());
    EXPECT_TRUE(menu->visible());
    EXPECT_FALSE(form->tick_timer().enabled());
    EXPECT_FALSE(form->replay_line().visible());
    EXPECT_EQ(item(Item::Pause).caption(), "Pause");
    EXPECT_EQ(item(Item::Next).caption(), "Next");
    EXPECT_FALSE(item(Item::Next).enabled());
    EXPECT_FALSE(form->replay_to_save()) << "watching records nothing";
}

TEST_F(ReplayScreenTest, ExitLeavesPlaybackAndTheGameAfterItIsRecordedAfresh) {
    const std::string file = saved_short_game(40);
    watch(file);
    ticks(5);
    click(item(Item::Exit));
    EXPECT_FALSE(form->confirm_box().visible()) << "nothing to lose: no question";
    EXPECT_FALSE(form->playing());
    EXPECT_TRUE(menu->visible());
    menu->hide();
    new_game(2, 1, 0);
    EXPECT_TRUE(form->recorder().recording());
    run(3);
    EXPECT_EQ(form->recorder().replay().tick_count(), 3);
    EXPECT_EQ(form->level_value().caption(), "2");
    EXPECT_EQ(item(Item::Next).caption(), "Next");
}

// A pad watches as the keyboard does: Start pauses and plays on, East leaves; its other
// buttons do nothing to the replay.
TEST_F(ReplayScreenTest, APadPausesAndLeavesPlayback) {
    using platform::ui::PadButton;
    watch(saved_short_game(60));
    ticks(2);
    app->press_pad(0, PadButton::Start);
    EXPECT_TRUE(form->playback_paused());
    const int before = form->replay_player()->ticks_played();
    for (PadButton b : {PadButton::Up, PadButton::South, PadButton::West, PadButton::LeftShoulder})
        app->press_pad(0, b);
    ticks(3);
    EXPECT_EQ(form->replay_player()->ticks_played(), before);
    EXPECT_TRUE(form->playing());
    app->press_pad(0, PadButton::Start);
    EXPECT_FALSE(form->playback_paused());
    ticks(2);
    EXPECT_EQ(form->replay_player()->ticks_played(), before + 2);
    EXPECT_EQ(form->playback_parted_at(), 0);
    app->press_pad(0, PadButton::East);
    EXPECT_FALSE(form->playing());
    EXPECT_TRUE(menu->visible());
}

TEST_F(ReplayScreenTest, TheKeyListPausesPlaybackUntilItGoes) {
    watch(saved_short_game(60));
    press(platform::vk::function_key(1));
    ASSERT_NE(form->key_help(), nullptr);
    EXPECT_TRUE(form->playback_paused());
    const int before = form->replay_player()->ticks_played();
    ticks(4);
    EXPECT_EQ(form->replay_player()->ticks_played(), before);
    press(vk::letter('Q'));
    EXPECT_EQ(form->key_help(), nullptr);
    EXPECT_FALSE(form->playback_paused());
    ticks(2);
    EXPECT_EQ(form->replay_player()->ticks_played(), before + 2);
}

TEST_F(ReplayScreenTest, AReplayThatPartsFromTheGameSaysAtWhichTick) {
    const std::string file = saved_short_game(60);
    auto replay = engine::read_replay(file);
    ASSERT_TRUE(replay);
    int tick = 0;
    for (engine::ReplayEvent& e : replay->events)
        if (e.kind == engine::ReplayEvent::Kind::Tick && ++tick == 7) e.checksum ^= 1;
    const std::string changed = path("changed.replay");
    ASSERT_TRUE(engine::write_replay(changed, *replay));
    watch(changed);
    ticks(6);
    EXPECT_EQ(form->playback_parted_at(), 0);
    EXPECT_FALSE(form->message_title().visible());
    ticks(1);
    EXPECT_EQ(form->playback_parted_at(), 7);
    EXPECT_EQ(form->message_title().caption(), "Out of step");
    EXPECT_NE(form->message_line().caption().find("parts from the game at tick 7"),
              std::string::npos);
    press(vk::digit(4));
    for (int guard = 0; guard < 500 && !form->playback_ended(); ++guard) ticks(1);
    ASSERT_TRUE(form->playback_ended());
    EXPECT_EQ(form->message_title().caption(), "End of the replay");
    EXPECT_NE(form->message_line().caption().find("at tick 7"), std::string::npos);
}

TEST_F(ReplayScreenTest, AFileThatCannotBePlayedIsRefusedWithWhyAndNothingChanges) {
    const std::string good = saved_short_game(20);
    const platform::Bytes bytes = *platform::files::read_all(good);
    put("cut.replay", platform::Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2));
    put("map.replay", fixture_level(1).to_bytes());
    engine::Replay empty = *engine::read_replay(good);
    std::erase_if(empty.events, [](const engine::ReplayEvent& e) {
        return e.kind == engine::ReplayEvent::Kind::Tick;
    });
    ASSERT_TRUE(engine::write_replay(path("empty.replay"), empty));
    struct Case {
        const char* file;
        const char* said;
    };
    const Case cases[] = {{"missing.replay", "missing.replay"},
                          {"cut.replay", "cut short"},
                          {"map.replay", "is not a Bulwark replay"},
                          {"empty.replay", "no play to watch"}};
    start_recordable();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(form->play_replay(path(c.file), &error)) << c.file;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.file << ": " << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << "names the file: " << error;
        EXPECT_FALSE(form->playing()) << c.file;
        EXPECT_FALSE(form->visible()) << c.file;
        EXPECT_FALSE(form->tick_timer().enabled()) << c.file;
    }
}

}  // namespace
}  // namespace gamescreentest
