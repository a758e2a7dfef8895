// What the App asks of its backend and what it does with the backend's events, on a window
// that is only a script; and the headless backend the other tests run on.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/keycodes.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/image_io.h"
#include "platform/ui/app.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::ui;
using platform::Image;
using platform::rgb;

constexpr PixelRect WholeFrame{0, 0, LogicalWidth, LogicalHeight};

// A window that exists only as a script: its events are calls queued on the toolkit's
// input, and what the App asks of it is written down. Fonts and pictures are the real ones.
class ScriptedWindow : public platform::sdl::HeadlessBackend {
  public:
    using Event = std::function<void(InputSink&)>;
    struct Presented {
        Image frame;
        std::vector<PixelRect> changed;
    };

    bool open_window(const std::string& title) override {
        titles.push_back(title);
        return true;
    }
    void set_title(const std::string& title) override { titles.push_back(title); }
    void move_window(int x, int y) override { moves.emplace_back(x, y); }
    void set_full_screen(bool on) override { full_screen.push_back(on); }
    // Every event left in the script is waiting.
    bool wait_events(InputSink& input, double) override {
        ++waits;
        if (events.empty()) {
            // The loop would wait for ever on a fake clock: end it, and say so.
            ADD_FAILURE() << "the loop waited with no event left in the script";
            input.close_requested();
            return true;
        }
        return poll_events(input);
    }
    bool poll_events(InputSink& input) override {
        bool any = false;
        while (!events.empty() && !input.closing()) {
            Event e = std::move(events.front());
            events.pop_front();
            e(input);
            any = true;
        }
        return any;
    }
    void present(const Image& frame, std::span<const PixelRect> changed) override {
        presented.push_back({frame, {changed.begin(), changed.end()}});
    }
    void beep() override { ++beeps; }
    std::optional<Image> load_picture(const std::string& path, std::string* error) override {
        pictures_asked.push_back(path);
        return HeadlessBackend::load_picture(path, error);
    }

    std::deque<Event> events;
    std::vector<std::string> titles;
    std::vector<std::pair<int, int>> moves;
    std::vector<bool> full_screen;
    std::vector<Presented> presented;
    std::vector<std::string> pictures_asked;
    int beeps = 0;
    int waits = 0;
};

class ScriptedApp : public testing::Test {
  protected:
    ScriptedApp() {
        item = &menu.add_label("start_item", px(100, 100, 100, 20), "Start");
        item->on_click = [this] { log.push_back("click"); };
        menu.on_key_down = [this](const KeyEvent& e) {
            log.push_back("key " + std::to_string(e.key_code) + " " + std::to_string(e.shift));
        };
        menu.set_back_colour(rgb(64, 64, 64));
        menu.show();
    }

    platform::FakeClock clock;
    std::unique_ptr<ScriptedWindow> owned = std::make_unique<ScriptedWindow>();
    ScriptedWindow& window = *owned;
    App app{clock, std::move(owned)};
    Form menu{app, "menu"};
    Label* item;
    std::vector<std::string> log;
};

TEST_F(ScriptedApp, PaintingPresentsTheComposedFrameAsOneWholeFrameChange) {
    app.paint_now();
    ASSERT_EQ(window.presented.size(), 1u);
    const auto& shown = window.presented.back();
    EXPECT_EQ(shown.changed, (std::vector<PixelRect>{WholeFrame}));
    EXPECT_EQ(shown.frame.width(), LogicalWidth);
    EXPECT_EQ(shown.frame.height(), LogicalHeight);
    EXPECT_TRUE(shown.frame == app.compose());
    EXPECT_EQ(shown.frame.pixel(5, 5), rgb(64, 64, 64));
    // Nothing changed: letting events run presents nothing more.
    app.do_events();
    EXPECT_EQ(window.presented.size(), 1u);
}

TEST_F(ScriptedApp, AnUncoveredWindowIsShownAgainWithoutComposingAnew) {
    app.paint_now();
    const auto composed = app.frames_composed();
    window.events.push_back([](InputSink& in) { in.exposed(); });
    app.do_events();
    ASSERT_EQ(window.presented.size(), 2u);
    EXPECT_EQ(app.frames_composed(), composed);
    EXPECT_EQ(window.presented[1].changed, (std::vector<PixelRect>{WholeFrame}));
    EXPECT_TRUE(window.presented[1].frame == window.presented[0].frame);
}

TEST_F(ScriptedApp, TheLoopHandsTheWindowsEventsToTheFormsUntilTheWindowCloses) {
    const int x = 110, y = 105;
    window.events = {
        [&](InputSink& in) { in.mouse_move(x, y, 0); },
        [&](InputSink& in) { in.mouse_down(x, y, LeftButton, 0); },
        [&](InputSink& in) {
            // The button counts as held while it is down, so the backend keeps the mouse.
            EXPECT_EQ(in.buttons_held(), LeftButton);
            in.mouse_up(x, y, LeftButton, 0);
        },
        [](InputSink& in) { in.key_down(platform::vk::Escape, ShiftMask); },
        [](InputSink& in) { in.close_requested(); },
        [](InputSink& in) { in.key_down(platform::vk::Return, 0); },
    };
    app.run();
    EXPECT_TRUE(app.quit_requested());
    // Everything that was waiting came in one wake of the loop, up to the close; what came
    // after it is left.
    EXPECT_EQ(window.waits, 1);
    EXPECT_EQ(window.events.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "key 27 1"}));
    EXPECT_FALSE(window.presented.empty());  // the first frame went up before waiting
}

TEST_F(ScriptedApp, TheWindowFollowsTheFrontScreensCaptionAndPlace) {
    ASSERT_FALSE(window.titles.empty());
    EXPECT_EQ(window.titles.front(), "Bulwark");  // opened with the app's title
    menu.set_caption("Bulwark Map Editor");
    EXPECT_EQ(window.titles.back(), "Bulwark Map Editor");
    menu.set_caption("");
    EXPECT_EQ(window.titles.back(), "Bulwark");

    menu.move(1500, 750);
    ASSERT_FALSE(window.moves.empty());
    EXPECT_EQ(window.moves.back(), std::make_pair(100, 50));

    // F11 goes to full screen and never reaches the form; the window stays put meanwhile.
    app.press_key(platform::vk::function_key(11));
    EXPECT_EQ(window.full_screen, (std::vector<bool>{true}));
    const auto moves_before = window.moves.size();
    menu.move(3000, 3000);
    EXPECT_EQ(window.moves.size(), moves_before);
    app.press_key(platform::vk::Return, AltMask);
    EXPECT_EQ(window.full_screen, (std::vector<bool>{true, false}));
    EXPECT_EQ(window.moves.back(), std::make_pair(200, 200));

    // F10 turns the picture from sharp to smooth and back, and never reaches the form either.
    ASSERT_EQ(app.scale_mode(), ScaleMode::Sharp);
    app.press_key(platform::vk::function_key(10));
    EXPECT_EQ(app.scale_mode(), ScaleMode::Smooth);
    app.press_key(platform::vk::function_key(10));
    EXPECT_EQ(app.scale_mode(), ScaleMode::Sharp);
    EXPECT_TRUE(log.empty());
}

TEST_F(ScriptedApp, BeepsAndPicturesGoThroughTheBackend) {
    app.beep();
    EXPECT_EQ(window.beeps, 1);
    EXPECT_EQ(app.beeps(), 1);

    Image pic(3, 2, rgb(10, 20, 30));
    pic.set_pixel(2, 1, rgb(200, 100, 50));
    const std::string path = testsupport::own_temp_path("backend_picture.png");
    ASSERT_TRUE(platform::save_png(pic, path));
    Picture& shown = menu.add_picture("logo", px(0, 0, 3, 2));
    ASSERT_TRUE(shown.load(path));
    EXPECT_TRUE(shown.picture() == pic);
    const auto direct = app.load_picture(path);
    ASSERT_TRUE(direct.has_value());
    EXPECT_TRUE(*direct == pic);
    EXPECT_EQ(window.pictures_asked, (std::vector<std::string>{path, path}));
}

// The backend of the other tests: nothing to see or hear, the real fonts and pictures.
TEST(HeadlessBackend, HasNoWindowNoSoundAndReportsItsScreen) {
    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend({640, 480})};
    EXPECT_TRUE(app.headless());
    EXPECT_FALSE(app.audio_available());
    EXPECT_EQ(app.screen_width_twips(), 640 * TwipsPerPixel);
    EXPECT_EQ(app.screen_height_twips(), 480 * TwipsPerPixel);
    int x = -1, y = -1, w = -1, h = -1;
    app.window_geometry(x, y, w, h);
    EXPECT_EQ((PixelRect{x, y, w, h}), PixelRect{});

    Form menu(app, "menu");
    menu.show();
    app.run();  // no window to wait on: returns at once
    EXPECT_FALSE(app.quit_requested());

    // The sound player keeps the file it was given and stays silent.
    app.sound().set_file("sound/bomb.wav");
    app.sound().play();
    EXPECT_EQ(app.sound().file_name(), "sound/bomb.wav");
    EXPECT_EQ(app.sound().length(), 0.0);
    EXPECT_EQ(app.sound().position(), 0.0);
}

TEST(HeadlessBackend, DecodesPictureFilesAndNamesTheOneItCannotRead) {
    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    struct Case {
        const char* name;
        bool write;
        const char* error_has;
    };
    for (const Case c : {Case{"ok.png", true, ""}, Case{"missing.png", false, "no such file"},
                         Case{"notes.txt", false, "unknown picture format"}}) {
        const std::string path = testsupport::own_temp_path(c.name);
        const Image pic(4, 4, rgb(1, 2, 3));
        if (c.write) {
            ASSERT_TRUE(platform::save_png(pic, path));
        }
        std::string error;
        const auto got = app.load_picture(path, &error);
        EXPECT_EQ(got.has_value(), c.write) << c.name;
        if (c.write) {
            EXPECT_TRUE(got && *got == pic) << c.name;
        } else {
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find(c.error_has), std::string::npos) << error;
        }
    }
}

using SavedPictures = testsupport::TempDirTest;

// A PNG or a JPEG is written whole or not at all: the folder holds the one file afterwards,
// over an old one as well, and a save that cannot be made names the file.
TEST_F(SavedPictures, AreWrittenWholeWithNothingLeftBeside) {
    struct Case {
        const char* name;
        bool (*save)(const Image&, const std::string&, std::string*);
    };
    for (const Case c :
         {Case{"shot.png", platform::save_png},
          Case{"shot.jpg", [](const Image&img, const std::string&path, std::string*error) {
                   return platform::save_jpeg(img, path, 95, error);
               }}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::string error;
        for (const auto colour : {rgb(200, 30, 30), rgb(30, 30, 200)}) {
            const Image pic(16, 8, colour);
            ASSERT_TRUE(c.save(pic, path(c.name), &error)) << error;
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(dir_))
                names.push_back(e.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{c.name});
            const auto back = platform::load_picture(path(c.name), &error);
            ASSERT_TRUE(back.has_value()) << error;
            EXPECT_EQ(back->width(), 16);
            EXPECT_NEAR(back->pixel(8, 4) & 0xFF, colour & 0xFF, 8);
        }
        const std::string nowhere = path("missing/") + c.name;
        EXPECT_FALSE(c.save(Image(4, 4), nowhere, &error));
        EXPECT_NE(error.find(nowhere), std::string::npos) << error;
    }
}

}  // namespace
