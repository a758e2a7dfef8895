// Net games on the game screen: two screens on one headless app, a host and a guest over ENet
// on this machine; the field says what the link is doing, a key pressed on one screen moves
// its player on both, and leaving saves each side's replay. An address that cannot be joined
// is said on the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "context/game_sounds.h"
#include "net/enet_link.h"
#include "net/session.h"
#include "platform/core/keycodes.h"
#include "platform/core/sound.h"
#include "tests/game/game_screen_fixture.h"

namespace {

using namespace gamescreentest;
using Item = game::GameScreen::Item;
using State = net::Session::State;
namespace vk = platform::vk;

class NetScreenTest : public GameScreenTest {
  protected:
    // A second game screen on the same app, for the other player.
    void start_both() {
        start();
        add_menu();
        guest = std::make_unique<game::GameScreen>(*app, ctx, guest_screens, guest_rnd);
        guest_screens.menu = menu.get();
        guest->load();
    }
    void TearDown() override {
        guest.reset();
        GameScreenTest::TearDown();
    }
    // Moves the fake clock on a few milliseconds at a time, giving the real sockets a moment
    // each time, until `done` or `seconds` of the fake clock.
    bool run_until(double seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 200); ++i) {
            app->advance_time(0.005);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            if (done()) return true;
        }
        return done();
    }
    static bool playing(const game::GameScreen& s) {
        return s.net_session() != nullptr && s.net_session()->state() == State::Playing;
    }
    // A port no other program holds just now.
    static int free_port() {
        std::string error;
        auto probe = net::EnetLink::host(0, &error, "127.0.0.1");
        return probe ? probe->port() : 0;
    }

    context::Screens guest_screens;
    MixedRandom guest_rnd;
    std::unique_ptr<game::GameScreen> guest;
};

TEST_F(NetScreenTest, TwoScreensPlayOneGameAndEachSavesItsReplayOnLeaving) {
    start_both();
    const int port = free_port();
    ASSERT_NE(port, 0);
    form->play_net_game({true, port, "", 1, ""});
    EXPECT_EQ(form->message_title().caption(), "Hosting");
    EXPECT_NE(form->message_line().caption().find("UDP port " + std::to_string(port)),
              std::string::npos)
        << form->message_line().caption();
    guest->play_net_game({false, 0, "127.0.0.1:" + std::to_string(port), 0, ""});
    ASSERT_TRUE(run_until(10, [&] { return playing(*form) && playing(*guest); }))
        << form->message_line().caption() << " / " << guest->message_line().caption();
    EXPECT_FALSE(item(Item::Restart).enabled());

    // Player 1 drives up from the host's keys; the guest's field shows it too.
    run_until(2, [] { return false; });
    const float start_y = guest->battle().world().tanks(0).y;
    form->key_pressed(vk::Up);
    run_until(3, [] { return false; });
    form->key_released(vk::Up);
    run_until(1, [] { return false; });
    EXPECT_LT(guest->battle().world().tanks(0).y, start_y - 1);
    EXPECT_EQ(guest->battle().world().tanks(0).y, form->battle().world().tanks(0).y);
    // Player 2 did not move: the host's Up is player 1's only.
    EXPECT_EQ(form->battle().world().tanks(-1).y, guest->battle().world().tanks(-1).y);

    // The host leaves: its replay is saved, and the guest is told.
    form->carry_out(Item::Exit);
    ASSERT_TRUE(form->confirm_box().visible());
    form->carry_out(Item::Yes);
    EXPECT_FALSE(form->playing_net());
    EXPECT_NE(form->replay_saved_as().find(" net host"), std::string::npos);
    ASSERT_TRUE(run_until(2, [&] { return guest->net_session()->state() == State::Left; }))
        << guest->net_session()->status_line();
    EXPECT_EQ(guest->message_title().caption(), "Player 1 left");
    guest->carry_out(Item::Exit);  // the game is over: no question
    EXPECT_NE(guest->replay_saved_as().find(" net guest"), std::string::npos);
    for (const std::string& name : {form->replay_saved_as(), guest->replay_saved_as()}) {
        std::string error;
        EXPECT_TRUE(engine::read_replay(ctx.paths.replays_dir() + "/" + name + ".replay", &error))
            << error;
    }
}

// The results and the time played follow a net game's live battle on both screens; the keys
// they name are the net game's own.
TEST_F(NetScreenTest, TheResultsAndTheTimeFollowTheNetGamesBattle) {
    start_both();
    const int port = free_port();
    ASSERT_NE(port, 0);
    form->battle().set_quota(0);  // the level is won at once
    form->play_net_game({true, port, "", 1, ""});
    guest->play_net_game({false, 0, "127.0.0.1:" + std::to_string(port), 0, ""});
    ASSERT_TRUE(run_until(10, [&] { return playing(*form) && playing(*guest); }));
    ASSERT_TRUE(run_until(3, [&] { return form->results_shown() && guest->results_shown(); }));
    for (game::GameScreen* s : {form.get(), guest.get()}) {
        EXPECT_EQ(s->results_reason().caption(), "All 0 enemies destroyed on level 1");
        EXPECT_EQ(s->results_keys().caption(), "N: Next      Esc: menu");
        EXPECT_TRUE(s->results_figures(1).shown()) << "both players";
        expect_apart(texts_over_the_field(*s));
    }
    run_until(2, [] { return false; });
    EXPECT_NE(form->time_value().caption(), "0:00");
    EXPECT_EQ(form->time_value().caption(), guest->time_value().caption());
    form->carry_out(Item::Exit);
    form->carry_out(Item::Yes);
}

// A net game is heard as a local one: a player's shot, the shared pause on both screens
// (whose Pause then reads Resume), and the music of play from the level's start.
TEST_F(NetScreenTest, ANetGameIsHeardAsALocalOneIs) {
    start_both();
    auto& sound = dynamic_cast<platform::NullSoundPlayer&>(app->sound());
    const auto heard = [&](context::GameSound s) {
        const auto& e = sound.effects();
        return std::count(e.begin(), e.end(), context::sound_path(ctx.paths, s));
    };
    const int port = free_port();
    ASSERT_NE(port, 0);
    form->play_net_game({true, port, "", 1, ""});
    guest->play_net_game({false, 0, "127.0.0.1:" + std::to_string(port), 0, ""});
    ASSERT_TRUE(run_until(10, [&] { return playing(*form) && playing(*guest); }));
    // Player 1's tank has entered; it fires once.
    ASSERT_TRUE(run_until(5, [&] { return form->battle().world().tanks(0).alive; }));
    EXPECT_EQ(sound.music(), context::sound_path(ctx.paths, context::GameSound::PlayMusic));
    const auto shots = heard(context::GameSound::Shot);
    form->key_pressed(vk::Space);
    run_until(0.5, [] { return false; });
    form->key_released(vk::Space);
    run_until(0.5, [] { return false; });
    EXPECT_GT(heard(context::GameSound::Shot), shots);

    const auto pauses = heard(context::GameSound::Pause);
    guest->key_pressed(vk::P);
    ASSERT_TRUE(run_until(2, [&] {
        return form->item(Item::Pause).caption() == "Resume" &&
               guest->item(Item::Pause).caption() == "Resume";
    }));
    EXPECT_EQ(heard(context::GameSound::Pause), pauses + 2) << "on each screen";
    form->carry_out(Item::Exit);
    form->carry_out(Item::Yes);
}

TEST_F(NetScreenTest, AnAddressThatCannotBeJoinedIsSaidOnTheField) {
    start();
    add_menu();
    form->play_net_game({false, 0, "127.0.0.1:0", 0, ""});
    EXPECT_EQ(form->message_title().caption(), "Network game");
    EXPECT_EQ(form->message_line().caption(),
              "\"0\" is not a port: give a number from 1 to 65535.");
    // Exit goes straight back to the menu: there is no game to leave.
    form->carry_out(Item::Exit);
    EXPECT_FALSE(form->confirm_box().visible());
    EXPECT_FALSE(form->playing_net());
    EXPECT_TRUE(menu->visible());
}

}  // namespace
