// Game pads on the game screen: pad 1 drives player 1 and pad 2 player 2 through the
// players' own keys, headless with the pads' buttons handed to the App as the window would;
// and a virtual pad of SDL's through the real window, on the dummy video driver.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/core/keycodes.h"
#include "platform/sdl/window_backend.h"
#include "tests/game/game_screen_fixture.h"
#include "tests/ui/virtual_pad.h"

namespace gamescreentest {
namespace {

using engine::ShopItem;
using Item = game::GameScreen::Item;
using platform::ui::pad_button_name;
using platform::ui::PadButton;
namespace vk = platform::vk;

class GamePadTest : public GameScreenTest {
  protected:
    void down(int pad, PadButton b) { app->pad_button(pad, b, true); }
    void up(int pad, PadButton b) { app->pad_button(pad, b, false); }
    void press(int pad, PadButton b) { app->press_pad(pad, b); }
    engine::Tank& tank(int slot) { return w().tanks(slot); }
};

TEST_F(GamePadTest, PadOneAsksForTheDirectionsAndFireAsPlayerOnesKeysDo) {
    play();
    struct Case {
        PadButton button;
        int dir;  // 0: fires
    };
    for (const Case c : {
             Case{PadButton::Left, engine::DirLeft},
             Case{PadButton::Right, engine::DirRight},
             Case{PadButton::Up, engine::DirUp},
             Case{PadButton::Down, engine::DirDown},
             Case{PadButton::South, 0},
             Case{PadButton::RightTrigger, 0},
         }) {
        SCOPED_TRACE(pad_button_name(c.button));
        down(0, c.button);
        EXPECT_EQ(tank(0).wanted_dir, c.dir);
        EXPECT_EQ(tank(0).fire, c.dir == 0);
        up(0, c.button);
        EXPECT_EQ(tank(0).wanted_dir, 0);
        EXPECT_FALSE(tank(0).fire);
        EXPECT_EQ(tank(-1).wanted_dir, 0) << "player 2 is not driven";
    }
}

TEST_F(GamePadTest, ThePadFollowsTheKeysTheyAreBoundTo) {
    ctx.keys[context::key::P1Left] = vk::letter('J');
    ctx.keys[context::key::P1Fire] = vk::Return;
    play();
    down(0, PadButton::Left);
    EXPECT_EQ(tank(0).wanted_dir, engine::DirLeft);
    app->key_up(vk::letter('J'));  // the bound key let go lets go of the pad's request too
    EXPECT_EQ(tank(0).wanted_dir, 0);
    up(0, PadButton::Left);
    down(0, PadButton::South);
    EXPECT_TRUE(tank(0).fire);
    up(0, PadButton::South);
    EXPECT_FALSE(tank(0).fire);
}

TEST_F(GamePadTest, TheRulesOfTheKeysHoldForThePad) {
    play();
    place_player(0, 5, 5);
    // A direction let go clears the request only while it is the one asked for.
    down(0, PadButton::Left);
    down(0, PadButton::Up);
    EXPECT_EQ(tank(0).wanted_dir, engine::DirUp);
    up(0, PadButton::Left);
    EXPECT_EQ(tank(0).wanted_dir, engine::DirUp);
    up(0, PadButton::Up);
    EXPECT_EQ(tank(0).wanted_dir, 0);

    // South and the trigger are both the fire key: it is held while either is.
    down(0, PadButton::South);
    down(0, PadButton::RightTrigger);
    up(0, PadButton::South);
    EXPECT_TRUE(tank(0).fire);
    up(0, PadButton::RightTrigger);
    EXPECT_FALSE(tank(0).fire);

    // A tap between two ticks still moves the tank.
    press(0, PadButton::Up);
    ticks(1);
    EXPECT_FLOAT_EQ(tank(0).y, 4.9f);
}

TEST_F(GamePadTest, StartPausesAndPlaysOnAsPDoes) {
    play();
    press(0, PadButton::Start);
    EXPECT_TRUE(form->paused());
    EXPECT_FALSE(form->tick_timer().enabled());
    press(0, PadButton::Start);
    EXPECT_FALSE(form->paused());
    EXPECT_TRUE(form->tick_timer().enabled());

    // Start pauses even when P is a tank's key and pauses nothing.
    ctx.keys[context::key::P1Fire] = vk::P;
    press(0, PadButton::Start);
    EXPECT_TRUE(form->paused());
    EXPECT_FALSE(tank(0).fire);
}

TEST_F(GamePadTest, TheShouldersStepThroughTheShopAndWestBuysOnceWhileHeld) {
    play(1, 2);
    place_player(0, 5, 5);
    place_player(-1, 9, 5);
    for (int slot : {0, -1}) {
        tank(slot).power = 1;
        tank(slot).cash = 200;
        form->cash_changed(slot);
    }
    struct Step {
        int pad;
        PadButton button;
        ShopItem item1, item2;  // selected afterwards
        int cash1, cash2;
    } steps[] = {
        {0, PadButton::RightShoulder, ShopItem::Gun, ShopItem::Armour, 200, 200},
        {0, PadButton::RightShoulder, ShopItem::Shots, ShopItem::Armour, 200, 200},
        {0, PadButton::LeftShoulder, ShopItem::Gun, ShopItem::Armour, 200, 200},
        {0, PadButton::West, ShopItem::Gun, ShopItem::Armour, 160, 200},
        {1, PadButton::LeftShoulder, ShopItem::Gun, engine::LastShopItem, 160, 200},
        {1, PadButton::RightShoulder, ShopItem::Gun, ShopItem::Armour, 160, 200},
        {1, PadButton::West, ShopItem::Gun, ShopItem::Armour, 160, 170},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.pad) + " " + pad_button_name(s.button));
        press(s.pad, s.button);
        EXPECT_EQ(b().selected_item(0), s.item1);
        EXPECT_EQ(b().selected_item(-1), s.item2);
        EXPECT_EQ(tank(0).cash, s.cash1);
        EXPECT_EQ(tank(-1).cash, s.cash2);
    }
    EXPECT_EQ(tank(0).power, 2) << "player 1 bought a gun";
    EXPECT_EQ(tank(-1).armour, 2) << "player 2 bought armour";

    // Held, West buys once; the keyboard's buy key pressed meanwhile does not buy again.
    down(0, PadButton::West);
    app->key_down(vk::Slash);
    app->key_up(vk::Slash);
    EXPECT_EQ(tank(0).power, 3);
    up(0, PadButton::West);
    press(0, PadButton::West);
    EXPECT_EQ(tank(0).power, 4) << "pressed again, it buys again";
}

TEST_F(GamePadTest, PadTwoDrivesPlayerTwoOnlyInATwoPlayerGame) {
    play(1, 2);
    down(1, PadButton::Left);
    down(1, PadButton::South);
    EXPECT_EQ(tank(-1).wanted_dir, engine::DirLeft);
    EXPECT_TRUE(tank(-1).fire);
    EXPECT_EQ(tank(0).wanted_dir, 0);
    EXPECT_FALSE(tank(0).fire);
    up(1, PadButton::Left);
    up(1, PadButton::South);
    EXPECT_EQ(tank(-1).wanted_dir, 0);

    // With one player, pad 2 does nothing at all, as player 2's keys do nothing.
    play(1, 1);
    tank(-1).cash = 200;
    const ShopItem selected = b().selected_item(-1);
    for (PadButton button : {PadButton::Left, PadButton::South, PadButton::Start, PadButton::East,
                             PadButton::RightShoulder, PadButton::West}) {
        press(1, button);
    }
    EXPECT_EQ(tank(-1).wanted_dir, 0);
    EXPECT_FALSE(form->paused());
    EXPECT_FALSE(form->confirm_box().visible());
    EXPECT_EQ(b().selected_item(-1), selected);
    EXPECT_EQ(tank(-1).cash, 200);
    EXPECT_EQ(tank(0).wanted_dir, 0);
}

TEST_F(GamePadTest, EastAsksAndSouthOrEastAnswersAsEnterAndEscDo) {
    play();
    add_menu();
    press(0, PadButton::East);
    ASSERT_TRUE(form->confirm_box().visible());
    EXPECT_EQ(form->highlighted_answer(), Item::Yes);
    press(0, PadButton::Right);
    EXPECT_EQ(form->highlighted_answer(), Item::No);
    EXPECT_EQ(tank(0).wanted_dir, 0);
    press(0, PadButton::South);  // the highlighted answer
    EXPECT_FALSE(form->confirm_box().visible());
    EXPECT_TRUE(form->tick_timer().enabled());
    EXPECT_FALSE(tank(0).fire);

    press(0, PadButton::East);
    press(0, PadButton::East);
    EXPECT_FALSE(form->confirm_box().visible());
    EXPECT_TRUE(form->visible());

    // South down on "Yes" leaves; let go over the menu, and in the next game it fires again.
    press(0, PadButton::East);
    down(0, PadButton::South);
    EXPECT_TRUE(menu->visible());
    EXPECT_FALSE(form->visible());
    up(0, PadButton::South);
    play();
    down(0, PadButton::South);
    EXPECT_TRUE(tank(0).fire);
}

TEST_F(GamePadTest, HeldButtonsAreLetGoWhenTheKeyListComesAndWorkAfterIt) {
    play();
    place_player(0, 5, 10);
    down(0, PadButton::Left);
    down(0, PadButton::RightTrigger);
    ASSERT_EQ(tank(0).wanted_dir, engine::DirLeft);
    app->press_key(vk::F1);
    ASSERT_NE(form->key_help(), nullptr);
    EXPECT_EQ(tank(0).wanted_dir, 0);
    EXPECT_FALSE(tank(0).fire);
    up(0, PadButton::Left);  // let go over the list
    up(0, PadButton::RightTrigger);
    press(0, PadButton::South);  // any key takes the list away: South is Enter there
    EXPECT_EQ(form->key_help(), nullptr);
    EXPECT_FALSE(tank(0).fire) << "the press that took the list away does nothing else";
    down(0, PadButton::Left);
    EXPECT_EQ(tank(0).wanted_dir, engine::DirLeft);
}

TEST_F(GamePadTest, APadUnpluggedMidGameLetsGoAndTheGameGoesOn) {
    play();
    place_player(0, 5, 10);
    down(0, PadButton::Left);
    down(0, PadButton::South);
    app->pad_connected(0, "Test Pad", false);
    EXPECT_EQ(tank(0).wanted_dir, 0);
    EXPECT_FALSE(tank(0).fire);
    EXPECT_EQ(app->notice(), "Pad 1 unplugged");
    EXPECT_TRUE(form->tick_timer().enabled());
    EXPECT_FALSE(form->paused());
    EXPECT_FALSE(form->confirm_box().visible());
    // Plugged in again, it drives on.
    app->pad_connected(0, "Test Pad", true);
    EXPECT_EQ(app->notice(), "Pad 1 connected: Test Pad");
    EXPECT_TRUE(form->tick_timer().enabled());
    down(0, PadButton::Up);
    EXPECT_EQ(tank(0).wanted_dir, engine::DirUp);
    const float y = tank(0).y;
    ticks(1);
    EXPECT_LT(tank(0).y, y);
}

// ---- through the real window

class VirtualPadTest : public GameScreenTest {
  protected:
    // The screen in a window of SDL's dummy driver, as start() makes it headless.
    void start_in_window() {
        // SDL drops a pad's presses while no window has the keyboard; the dummy's never has.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        app = std::make_unique<platform::ui::App>(clock,
                                                  platform::sdl::window_backend({.audio = false}));
        form = std::make_unique<game::GameScreen>(*app, ctx, screens, rnd);
        screens.game = form.get();
        form->load();
    }
    // Lets the window's events run until `done` holds, for half a second at most.
    bool events_until(const std::function<bool()>& done) {
        for (int i = 0; i < 50 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            app->do_events();
        }
        return done();
    }
};

TEST_F(VirtualPadTest, AVirtualPadDrivesPlayerOne) {
    start_in_window();
    play();
    place_player(0, 5, 10);
    testsupport::VirtualPad pad("Test Pad");
    ASSERT_EQ(pad.error(), "");
    EXPECT_TRUE(events_until([&] { return app->notice() == "Pad 1 connected: Test Pad"; }));

    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_TRUE(events_until([&] { return w().tanks(0).wanted_dir == engine::DirLeft; }));
    pad.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(events_until([&] { return w().tanks(0).fire; }));
    const float x = w().tanks(0).x;
    ticks(3);
    EXPECT_EQ(w().tanks(0).dir, engine::DirLeft);
    EXPECT_LT(w().tanks(0).x, x) << "it drives left";

    pad.release(SDL_CONTROLLER_BUTTON_A);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_TRUE(events_until([&] { return w().tanks(0).wanted_dir == 0 && !w().tanks(0).fire; }));

    // Held when it is unplugged: the tank stops and the game goes on.
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_TRUE(events_until([&] { return w().tanks(0).wanted_dir == engine::DirUp; }));
    pad.unplug();
    EXPECT_TRUE(events_until([&] { return app->notice() == "Pad 1 unplugged"; }));
    EXPECT_EQ(w().tanks(0).wanted_dir, 0);
    EXPECT_TRUE(form->tick_timer().enabled());
}

}  // namespace
}  // namespace gamescreentest
