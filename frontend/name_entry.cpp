#include "frontend/name_entry.h"

#include <cctype>

#include "context/high_scores.h"
#include "context/screen_layout.h"
#include "platform/core/keycodes.h"
#include "platform/core/utf8.h"

namespace frontend {

using namespace context::layout;
using platform::ui::PadButton;

namespace {

constexpr int WidthPx = 460;
constexpr int HeightPx = 210;
// The letters a pad steps through, Up going on and Down back.
constexpr std::string_view PadLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
constexpr int OkItem = 0;

std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i = platform::utf8::next(s, i)) ++n;
    return n;
}

}  // namespace

NameEntryBox::NameEntryBox(platform::ui::App& app, context::GameContext& ctx,
                           context::Screens& screens, const std::string& heading,
                           const std::string& name)
    : Screen(app, ctx, screens, "name entry", platform::ui::twips_from_px(WidthPx),
             platform::ui::twips_from_px(HeightPx)),
      opened_with_(context::clean_name(name).empty() ? "Player" : context::clean_name(name)) {
    set_caption("Bulwark");
    add_dialog_face();
    heading_ = &add_label("heading", px(24, 14, WidthPx - 48, 44));
    heading_->set_fore_colour(LightYellow);
    context::fit_text(*heading_, app.fonts(), heading, arial(12, true));
    add_label("name caption", px(24, 72, 100, 26), "Your name:")
        .set_fore_colour(Lavender)
        .set_font(arial(12));
    name_box_ = &add_text_box("name box", px(130, 66, WidthPx - 154, 32));
    name_box_->set_font(arial(14.25f));
    name_box_->set_text(opened_with_);
    name_box_->select_all();
    name_box_->on_change = [this] { keep_short(); };
    add_label("hint", px(24, 108, WidthPx - 48, 48),
              "Type your name, then Enter. With a pad: Up and Down change the last letter, "
              "Right adds one, Left takes one away, South is done.")
        .set_fore_colour(LightYellow)
        .set_font(arial(9.75f, false, true));
    ok_ = &add_framed_item("ok", px(WidthPx - 96, HeightPx - 44, 72, 32), "OK", arial(15.75f));
    colours_.capture({ok_});
    ok_->on_click = [this] { take(); };
    ok_->on_mouse_down = [this](const MouseEvent&) {
        colours_.press(OkItem, platform::colours::Red);
    };
    ok_->on_mouse_move = [this](const MouseEvent&) { colours_.hover(OkItem); };
    ok_->on_mouse_up = [this](const MouseEvent&) { colours_.restore(OkItem); };
    on_mouse_down = [this](const MouseEvent& e) { drag_.mouse_down(e.x, e.y); };
    on_mouse_move = [this](const MouseEvent& e) {
        colours_.reset_hovered();
        drag_.drag_form(*this, e.button, e.x, e.y);
    };
    on_activate = [this] { name_box_->set_focus(); };
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code); };
    on_pad = [this](const platform::ui::PadEvent& e) { on_pad_button(e); };
}

NameEntryBox::~NameEntryBox() = default;

std::string NameEntryBox::name() const {
    const std::string n = context::clean_name(name_box_->text());
    return n.empty() ? opened_with_ : n;
}

void NameEntryBox::keep_short() {
    const std::string& t = name_box_->text();
    if (characters(t) <= context::MaxNameChars) return;
    std::size_t end = 0;
    for (std::size_t n = 0; n < context::MaxNameChars; ++n) end = platform::utf8::next(t, end);
    name_box_->set_text(t.substr(0, end));
}

void NameEntryBox::on_key(int key_code) {
    namespace vk = platform::vk;
    if (show_key_help_on_f1(key_code)) return;
    if (key_code == vk::Return || key_code == vk::Escape) take();
}

void NameEntryBox::on_pad_button(const platform::ui::PadEvent& e) {
    if (!e.down) return;
    std::string t = name_box_->text();
    // What the box held as it opened gives way to the pad's first letter, as to typing.
    if (!t.empty() && name_box_->selected_text() == t &&
        (e.button == PadButton::Up || e.button == PadButton::Down ||
         e.button == PadButton::Right)) {
        name_box_->set_text("A");
        return;
    }
    switch (e.button) {
        case PadButton::Up:
        case PadButton::Down: {
            if (t.empty()) t.push_back('A');
            const std::size_t last = platform::utf8::prev(t, t.size());
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[last])));
            std::size_t at = PadLetters.find(c);
            const std::size_t n = PadLetters.size();
            at = at == std::string_view::npos ? 0
                 : e.button == PadButton::Up  ? (at + 1) % n
                                              : (at + n - 1) % n;
            t.resize(last);
            t.push_back(PadLetters[at]);
            break;
        }
        case PadButton::Right:
            if (characters(t) < context::MaxNameChars) t += 'A';
            break;
        case PadButton::Left:
        case PadButton::West:
            t.resize(platform::utf8::prev(t, t.size()));
            break;
        case PadButton::South:
        case PadButton::East:
        case PadButton::Start:
            take();
            return;
        default:
            return;
    }
    name_box_->set_text(t);
}

void NameEntryBox::take() {
    unload();
}

void NameEntry::ask(const std::string& heading, const std::string& name,
                    std::function<void(const std::string& name)> done) {
    if (box_) return;
    box_ = std::make_unique<NameEntryBox>(app_, ctx_, screens_, heading, name);
    box_->show_modal([this, done = std::move(done)] {
        const std::string taken = box_->name();
        box_.reset();
        if (done) done(taken);
    });
}

}  // namespace frontend
