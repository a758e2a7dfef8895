#pragma once
#include <functional>
#include <memory>
#include <string>

#include "context/game_context.h"
#include "context/key_help.h"
#include "context/screen_routines.h"
#include "context/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/geometry.h"

namespace context {

// A screen of the game: a form that knows the run's shared values and the table through
// which it reaches the other screens. Both outlive every screen.
class Screen : public platform::ui::Form {
  public:
    Screen(platform::ui::App& app, GameContext& ctx, Screens& screens, std::string name,
           int width_twips = platform::ui::FullWidthTwips,
           int height_twips = platform::ui::FullHeightTwips)
        : Form(app, std::move(name), width_twips, height_twips),
          ctx_(ctx),
          screens_(screens),
          drag_(ctx, screens) {}
    ~Screen() override;

    GameContext& ctx() const { return ctx_; }
    Screens& screens() const { return screens_; }

    // The name start-up finds a full-size screen's background by, to size it with the
    // screen.
    static constexpr const char* BackgroundName = "background";
    // The background picture; nullptr for a screen without one.
    platform::ui::Picture* background() const { return background_; }

    // Every screen's key handler calls this first, with the key pressed: F1 shows the key
    // help (context/key_help.h) over the screen, modally, until any key is pressed and let
    // go or it is clicked; that key does nothing else. True when the key was F1 and the help
    // is now shown: the handler then does nothing more with it. The screen is active again
    // (its on_activate runs) once the help has gone.
    bool show_key_help_on_f1(int key_code);
    // The key help while this screen shows it; nullptr otherwise.
    KeyHelp* key_help() const { return key_help_.get(); }
    // True in the screen's on_activate when it is active again only because the key help
    // went: a screen that starts afresh on activation keeps what it was doing instead.
    bool back_from_key_help() const { return key_help_ != nullptr; }

  protected:
    // Adds the background picture, covering the whole screen unless told otherwise. It is
    // meant to be the first control, under all the others. A press on it starts a drag of
    // the screen; what a move does is the screen's own (drag_.drag_all or drag_form).
    platform::ui::Picture& add_background(
        platform::ui::TwipRect r = platform::ui::tw(0, 0, platform::ui::FullWidthTwips,
                                                    platform::ui::FullHeightTwips));
    // "Bulwark 1.2.1 for Linux" in small bold letters in the top-left corner, as the menu and
    // the options screen show it.
    platform::ui::Label& add_version_label();
    // Loads background picture `n` (ctx_.paths.background). When it cannot be read the
    // screen shows its own colour, and the reason goes to stderr and is returned; empty
    // when it was loaded.
    std::string load_background(int n);
    // The face of a small dialog: dark navy inside a light frame 3 pixels wide.
    void add_dialog_face();
    // A clickable item of a dialog: its caption centred in a rounded light frame `frame`
    // ("NAME frame"), two pixels in from it.
    platform::ui::Label& add_framed_item(const std::string& name, platform::ui::TwipRect frame,
                                         const std::string& caption,
                                         const platform::FontSpec& font);
    // Moves to where every full-size screen stands (each does so when it is activated).
    void move_to_screen_position();
    // A control that is only there to be read (a value, a title, a caption) acts as the
    // background under it: a press there starts a drag, and moves, releases and clicks go to
    // the background's handlers, so the items' hover colours clear there as elsewhere.
    void pass_mouse_to_background(platform::ui::Control& c);

    GameContext& ctx_;
    Screens& screens_;
    // Dragging the screen by its background.
    ScreenDrag drag_;
    platform::ui::Picture* background_ = nullptr;

  private:
    std::unique_ptr<KeyHelp> key_help_;
};

// The opener of a dialog `D`, a Screen made from the App, the run's values and the table: it
// makes the dialog each time it opens and lets it go once it has closed. Start-up owns one
// for each such dialog and puts it in the table.
template <class D>
class FreshDialog : public DialogPort {
  public:
    FreshDialog(platform::ui::App& app, GameContext& ctx, Screens& screens)
        : app_(app), ctx_(ctx), screens_(screens) {}
    void open(std::function<void()> closed) override {
        if (dialog_) return;
        dialog_ = std::make_unique<D>(app_, ctx_, screens_);
        dialog_->show_modal([this, closed = std::move(closed)] {
            dialog_.reset();
            if (closed) closed();
        });
    }
    platform::ui::Form* shown() const override { return dialog_.get(); }
    D* dialog() const { return dialog_.get(); }

  private:
    platform::ui::App& app_;
    GameContext& ctx_;
    Screens& screens_;
    std::unique_ptr<D> dialog_;
};

}  // namespace context
