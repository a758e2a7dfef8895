#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"

namespace {

using namespace platform::ui;

// A menu and a small dialog with an OK item, the way the menu shows the map file dialog.
class Modal : public testing::Test {
  protected:
    Modal() {
        menu_item = &menu.add_label("load_item", px(100, 100, 120, 30), "Load");
        menu_item->on_click = [this] { log.push_back("menu item"); };
        menu.on_key_down = [this](const KeyEvent& e) {
            log.push_back("menu key " + std::to_string(e.key_code));
        };
        menu.on_activate = [this] { log.push_back("menu activate"); };
        menu.on_deactivate = [this] { log.push_back("menu deactivate"); };
        ok = &dialog.add_label("ok_item", tw(2080, 4620, 735, 495), "OK");
        ok->on_click = [this] {
            dialog.hide();
            log.push_back(continued ? "continued too early" : "hidden, caller waits");
        };
        dialog.on_key_down = [this](const KeyEvent& e) {
            log.push_back("dialog key " + std::to_string(e.key_code));
        };
        menu.show();
        app.advance_time(10);
        log.clear();
    }

    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    Form menu{app, "menu"};
    Form dialog{app, "map_dialog", 3735, 5310};
    Label* menu_item;
    Label* ok;
    bool continued = false;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(Modal, RoutesInputToTheDialogAndRunsTheContinuationWhenItHides) {
    dialog.show_modal([this] {
        continued = true;
        log.push_back("continuation");
    });
    EXPECT_EQ(app.modal_form(), &dialog);
    EXPECT_TRUE(dialog.active());

    app.click(*menu_item);  // under the dialog's reach: ignored
    app.press_key(65);      // keys go to the dialog, not the menu
    EXPECT_FALSE(continued);

    app.click(*ok);
    EXPECT_TRUE(continued);
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(app.modal_form(), nullptr);
    EXPECT_EQ(log, (Log{"menu deactivate", "dialog key 65", "menu activate", "hidden, caller waits",
                        "continuation"}));

    log.clear();
    app.click(*menu_item);
    EXPECT_EQ(log, (Log{"menu item"}));
}

TEST_F(Modal, DialogIsCentredOverTheWindowAndDrawnOverTheMenu) {
    dialog.set_back_colour(platform::rgb(10, 20, 30));
    menu.set_back_colour(platform::rgb(64, 64, 64));
    dialog.show_modal();
    const PixelRect r = app.form_screen_rect(dialog);
    EXPECT_EQ(r, (PixelRect{(800 - 249) / 2, (600 - 354) / 2, 249, 354}));
    const platform::Image& frame = app.compose();
    EXPECT_EQ(frame.pixel(r.x + 5, r.y + 5), platform::rgb(10, 20, 30));
    EXPECT_EQ(frame.pixel(5, 5), platform::rgb(64, 64, 64));
}

// The About box is made for each showing and thrown away when it closes: the continuation
// may destroy it, since it runs after the dialog's own handler has returned.
TEST_F(Modal, ContinuationMayDestroyTheDialog) {
    auto about = std::make_unique<Form>(app, "about", 3630, 3270);
    Label& lab_ex = about->add_label("ok_item", tw(1680, 2640, 495, 375), "OK");
    lab_ex.on_click = [&] { about->unload(); };
    bool closed = false;
    about->show_modal([&] {
        about.reset();
        closed = true;
    });
    app.click(lab_ex);
    EXPECT_TRUE(closed);
    EXPECT_EQ(about, nullptr);
    EXPECT_EQ(app.active_form(), &menu);
    app.click(*menu_item);
    EXPECT_EQ(log.back(), "menu item");
}

TEST_F(Modal, ShowingAFormLoadsItOnceAndHidingTheLastFormLeavesNoneActive) {
    int loads = 0;
    Form intro(app, "intro");
    intro.on_load = [&] { ++loads; };
    intro.show();
    intro.hide();
    intro.show();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(app.active_form(), &intro);
    intro.hide();
    menu.hide();
    EXPECT_EQ(app.active_form(), nullptr);
}

}  // namespace
