#include "context/screen_routines.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "context/screen_colours.h"
#include "context/settings.h"
#include "platform/core/utf8.h"
#include "platform/ui/app.h"

namespace context {

// ---- pictures

std::string load_picture(platform::ui::Picture& picture, const std::string& path,
                         const std::string& what) {
    std::string error;
    if (picture.load(path, &error)) return {};
    return error.empty() ? what + path + " could not be read" : error;
}

void draw_edge(platform::Image& img, const EdgeColours& edge) {
    const int w = img.width(), h = img.height();
    img.fill_rect(0, 0, w, 1, edge.outer_top_left);
    img.fill_rect(0, 0, 1, h, edge.outer_top_left);
    img.fill_rect(1, 1, w - 2, 1, edge.inner_top_left);
    img.fill_rect(1, 1, 1, h - 2, edge.inner_top_left);
    img.fill_rect(0, h - 1, w, 1, edge.outer_bottom_right);
    img.fill_rect(w - 1, 0, 1, h, edge.outer_bottom_right);
    img.fill_rect(1, h - 2, w - 2, 1, edge.inner_bottom_right);
    img.fill_rect(w - 2, 1, 1, h - 2, edge.inner_bottom_right);
}

// ---- text

namespace {

// How far the text routines take a font down: 0.75 points a step, to about 8 points.
constexpr float FontStep = 0.75f;
constexpr float SmallestFont = 8;

enum class LastStep {
    MayEndBelow,  // a step is taken from any size above SmallestFont
    StaysAbove,   // no step ends below SmallestFont
};

// `font`, or the same font smaller a step at a time, until `fits(font)` holds or `last`
// allows no further step.
template <class Fits>
platform::FontSpec step_down(platform::FontSpec font, LastStep last, Fits fits) {
    for (;;) {
        if (fits(font)) return font;
        const bool may_step = last == LastStep::MayEndBelow
                                  ? font.size_pt > SmallestFont
                                  : font.size_pt - FontStep >= SmallestFont;
        if (!may_step) return font;
        font.size_pt -= FontStep;
    }
}

// Sets `font` on the label, then the same font smaller a step at a time until `fits()` says
// the label holds its text or `last` allows no further step.
template <class Fits>
void step_font_down(platform::ui::Label& label, platform::FontSpec font, LastStep last, Fits fits) {
    step_down(font, last, [&](const platform::FontSpec& f) {
        label.set_font(f);
        return fits();
    });
}

}  // namespace

platform::FontSpec font_to_fit(platform::TextRenderer& fonts, const std::string& text,
                               const platform::FontSpec& font, int width_px) {
    return step_down(font, LastStep::MayEndBelow, [&](const platform::FontSpec& f) {
        return fonts.text_width(text, f) <= width_px;
    });
}

void shrink_to_fit(platform::ui::Label& label, platform::TextRenderer& fonts) {
    step_font_down(label, label.font(), LastStep::MayEndBelow, [&] {
        return fonts.text_width(label.caption(), label.font()) <= label.form_rect().w;
    });
}

void widen_to_fit(platform::ui::Label& label, platform::TextRenderer& fonts, int min_width_twips) {
    const int needed = fonts.text_width(label.caption(), label.font()) + 2;
    const int width = std::max(min_width_twips, platform::ui::twips_from_px(needed));
    if (width != label.width()) label.set_size(width, label.height());
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

namespace {

// The paragraphs of a text (its '\n'-separated parts).
std::vector<std::string> paragraphs(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? nl : nl - start));
        if (nl == std::string::npos) return out;
        start = nl + 1;
    }
}

bool has_word_wider_than(platform::TextRenderer& fonts, const std::string& text,
                         const platform::FontSpec& font, int width_px) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (fonts.text_width(text.substr(start, end - start), font) > width_px) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void fit_text(platform::ui::Label& label, platform::TextRenderer& fonts, const std::string& text,
              const platform::FontSpec& font) {
    const platform::ui::PixelRect r = label.form_rect();
    step_font_down(label, font, LastStep::StaysAbove, [&] {
        const platform::FontSpec& f = label.font();
        // The lines as the label breaks them at spaces, but a word too wide for the label is
        // broken by hand where the line is full.
        std::vector<std::string> lines;
        bool broken = false;
        for (const std::string& p : paragraphs(text)) {
            const bool too_wide = has_word_wider_than(fonts, p, f, r.w);
            broken = broken || too_wide;
            for (std::string& l : platform::ui::wrap_words(
                     fonts, p, f, r.w,
                     too_wide ? platform::ui::LongWords::Break : platform::ui::LongWords::Overflow))
                lines.push_back(std::move(l));
        }
        label.set_caption(broken ? join_lines(lines) : text);
        return static_cast<int>(lines.size()) * fonts.line_height(f) <= r.h;
    });
}

std::string cut_to_width(platform::TextRenderer& fonts, const std::string& text,
                         const platform::FontSpec& font, int width_px) {
    if (fonts.text_width(text, font) <= width_px) return text;
    constexpr std::string_view Ellipsis = "\xE2\x80\xA6";
    std::string cut = text;
    // Whole characters go, never a part of one.
    do cut.resize(platform::utf8::prev(cut, cut.size()));
    while (!cut.empty() && fonts.text_width(cut + std::string(Ellipsis), font) > width_px);
    return cut + std::string(Ellipsis);
}

// ---- the game

int difficulty_in_use(const GameContext& ctx, const Screens& screens) {
    return screens.game != nullptr ? screens.game->battle().difficulty()
                                   : ctx.settings[setting::Difficulty];
}

// ---- the drag

namespace {

// A position in twips held where `grab` twips of a `size`-twip screen stay within `area`.
float within(float pos, int size, float area, int grab) {
    return std::clamp(pos, static_cast<float>(grab - size), area - static_cast<float>(grab));
}

}  // namespace

void keep_in_window(platform::ui::Form& dialog) {
    using platform::ui::FullHeightTwips;
    using platform::ui::FullWidthTwips;
    const int grab = platform::ui::twips_from_px(GrabPx);
    // The top edge stays in, so that the title strip is there to take hold of.
    const float left = within(dialog.left(), dialog.width(), FullWidthTwips, grab);
    const float top = std::clamp(dialog.top(), 0.0f, static_cast<float>(FullHeightTwips - grab));
    dialog.move(left, top);
}

bool ScreenDrag::drag_all(int button, float x, float y) {
    if (button != platform::ui::LeftButton) return false;
    ScreenPosition to{ctx_.screen_position.left + x - origin_x_,
                      ctx_.screen_position.top + y - origin_y_};
    // The window moves over the desktop: a grab of it stays there.
    if (const std::vector<platform::ui::Form*> full = screens_.full_size(); !full.empty()) {
        const platform::ui::App& app = full.front()->app();
        const int grab = platform::ui::twips_from_px(GrabPx);
        to.left = within(to.left, platform::ui::FullWidthTwips,
                         static_cast<float>(app.screen_width_twips()), grab);
        to.top = within(to.top, platform::ui::FullHeightTwips,
                        static_cast<float>(app.screen_height_twips()), grab);
    }
    ctx_.screen_position = to;
    screens_.move_all(ctx_.screen_position);
    return true;
}

bool ScreenDrag::drag_form(platform::ui::Form& form, int button, float x, float y) {
    if (button != platform::ui::LeftButton) return false;
    form.move(form.left() + x - origin_x_, form.top() + y - origin_y_);
    keep_in_window(form);
    return true;
}

// ---- items

namespace {

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
double luminance(platform::Colour c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(platform::red_of(c)) + 0.7152 * linear(platform::green_of(c)) +
           0.0722 * linear(platform::blue_of(c));
}

}  // namespace

double contrast_ratio(platform::Colour a, platform::Colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void ItemColours::capture(const std::vector<platform::ui::Label*>& items, platform::Colour hover) {
    items_ = items;
    normal_.clear();
    hover_.clear();
    for (platform::ui::Label* l : items_) {
        normal_.push_back(l != nullptr ? l->fore_colour() : platform::colours::Black);
        hover_.push_back(hover);
    }
}

platform::Colour ItemColours::normal_colour(ItemIndex i) const {
    return normal_.at(static_cast<std::size_t>(i.value));
}

platform::Colour ItemColours::hover_colour(ItemIndex i) const {
    return hover_.at(static_cast<std::size_t>(i.value));
}

void ItemColours::hover(ItemIndex i) const {
    items_.at(static_cast<std::size_t>(i.value))->set_fore_colour(hover_colour(i));
}

void ItemColours::press(ItemIndex i, platform::Colour pressed) const {
    items_.at(static_cast<std::size_t>(i.value))->set_fore_colour(pressed);
}

void ItemColours::restore(ItemIndex i) const {
    items_.at(static_cast<std::size_t>(i.value))->set_fore_colour(normal_colour(i));
}

void ItemColours::reset_hovered() const {
    if (!items_.empty()) reset_hovered(0, static_cast<int>(items_.size()) - 1);
}

void ItemColours::reset_hovered(ItemIndex first, ItemIndex last) const {
    for (int i = first.value; i <= last.value; ++i) {
        platform::ui::Label* l = items_.at(static_cast<std::size_t>(i));
        if (l != nullptr && l->fore_colour() == hover_colour(i))
            l->set_fore_colour(normal_colour(i));
    }
}

void ItemColours::reset_changed(ItemIndex keep) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (static_cast<int>(i) == keep.value || items_[i] == nullptr) continue;
        if (items_[i]->fore_colour() != normal_[i]) items_[i]->set_fore_colour(normal_[i]);
    }
}

void ItemColours::move_highlight(std::optional<ItemIndex> from, std::optional<ItemIndex> to) const {
    if (from && (!to || to->value != from->value) &&
        items_.at(static_cast<std::size_t>(from->value))->fore_colour() == hover_colour(*from))
        restore(*from);
    if (to) hover(*to);
}

void glow_if_dark(platform::ui::Label& label) {
    if (platform::brightness(label.fore_colour()) < 60) label.set_halo(screen_colours::Lavender);
}

}  // namespace context
