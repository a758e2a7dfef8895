#pragma once
#include <functional>
#include <string>

#include "platform/core/colour.h"
#include "platform/core/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/geometry.h"

namespace context {

// A screen's message to the player: dark red words, centred, on light yellow inside a
// two-pixel dark red frame. A click on the words takes it away, and so does the timer when
// there is one. The controls are named "message frame" and "message" (the timer "message").
class MessageBox {
  public:
    static constexpr platform::Colour TextColour = platform::rgb(128, 0, 0);
    static const platform::FontSpec Font;

    // How the words stand in the box.
    enum class Layout {
        // Fitted to the box (see fit_text), the lines in the middle of it from top to bottom.
        Fitted,
        // In Font from the top of the box, broken where a line would come within WrapMarginPx
        // of either side: at spaces, and letter by letter in a word too long for a line (a
        // path).
        Wrapped,
    };
    static constexpr int WrapMarginPx = 8;

    // Adds the frame at `frame` and the words' label at `text`, both hidden, to `form` (in
    // that order, over what the form has already). With `timeout_ms` above 0 a message goes
    // that long after it was shown.
    MessageBox(platform::ui::Form& form, platform::ui::TwipRect frame, platform::ui::TwipRect text,
               int timeout_ms = 0, Layout layout = Layout::Fitted);
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    // Shows `text` laid out in the box as the layout says; the timer starts afresh.
    void show(const std::string& text);
    // Takes the message away, then calls on_hide.
    void hide();
    bool visible() const { return label_->visible(); }

    platform::ui::Label& label() const { return *label_; }
    platform::ui::Shape& frame() const { return *frame_; }

    // Called each time the message is taken away, whether by hide(), a click or the timer.
    std::function<void()> on_hide;

  private:
    platform::ui::Form& form_;
    platform::ui::TwipRect text_rect_;
    Layout layout_;
    platform::ui::Shape* frame_ = nullptr;
    platform::ui::Label* label_ = nullptr;
    platform::ui::Timer* timer_ = nullptr;
};

}  // namespace context
