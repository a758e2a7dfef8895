#include "context/message_box.h"

#include "context/screen_colours.h"
#include "context/screen_routines.h"
#include "platform/ui/app.h"
#include "platform/ui/word_wrap.h"

namespace context {

const platform::FontSpec MessageBox::Font = platform::ui::arial(12, true);

MessageBox::MessageBox(platform::ui::Form& form, platform::ui::TwipRect frame,
                       platform::ui::TwipRect text, int timeout_ms, Layout layout)
    : form_(form), text_rect_(text), layout_(layout) {
    frame_ = &form.add_shape("message frame", frame);
    frame_->set_border(TextColour, 2).set_fill(screen_colours::LightYellow);
    frame_->set_visible(false);
    label_ = &form.add_label("message", text);
    label_->set_fore_colour(TextColour).set_font(Font).set_alignment(platform::ui::Align::Centre);
    label_->set_visible(false);
    label_->on_click = [this] { hide(); };
    if (timeout_ms > 0) {
        timer_ = &form.add_timer("message", timeout_ms);
        timer_->on_timer = [this] { hide(); };
    }
}

void MessageBox::show(const std::string& text) {
    platform::TextRenderer& fonts = form_.app().fonts();
    if (layout_ == Layout::Wrapped) {
        label_->set_caption(join_lines(
            platform::ui::wrap_words(fonts, text, Font, label_->form_rect().w - 2 * WrapMarginPx,
                                     platform::ui::LongWords::Break)));
    } else {
        const platform::ui::TwipRect& r = text_rect_;
        label_->set_bounds(r);
        fit_text(*label_, fonts, text, Font);
        const int used = platform::ui::twips_from_px(static_cast<int>(label_->lines().size()) *
                                                     fonts.line_height(label_->font()));
        if (used < r.height)
            label_->set_bounds(
                platform::ui::tw(r.left, r.top + (r.height - used) / 2, r.width, used));
    }
    frame_->set_visible(true);
    label_->set_visible(true);
    if (timer_ != nullptr) {
        timer_->set_enabled(false);
        timer_->set_enabled(true);
    }
}

void MessageBox::hide() {
    if (timer_ != nullptr) timer_->set_enabled(false);
    frame_->set_visible(false);
    label_->set_visible(false);
    if (on_hide) on_hide();
}

}  // namespace context
