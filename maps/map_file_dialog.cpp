// The map file dialog: a list of the maps folder (or of the replays folder) drawn by hand with
// two arrows and a draggable thumb, a name box, "Cancel" and "OK".
#include "maps/map_file_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "context/map_names.h"
#include "context/screen_layout.h"
#include "context/user_files.h"
#include "platform/core/files.h"
#include "platform/core/keycodes.h"

namespace maps {

using namespace context::layout;

namespace {

constexpr Colour Selected = platform::colours::Red;
constexpr Colour TrackFill = rgb(160, 160, 224);

// The thumb travels between these tops, in twips.
constexpr int ThumbFirst = 1725;
constexpr int ThumbLast = 3770;
constexpr int ThumbTravel = ThumbLast - ThumbFirst;  // 2045

const FontSpec ListFont = arial(14.25f);
// A replay's name holds its date, time and level: smaller, so that it is read whole.
const FontSpec ReplayListFont = arial(9.75f);
const FontSpec QuestionFont = arial(9.75f, true);
// What a replay's row and the line over the name box say of it.
const FontSpec NoteFont = arial(8.25f);
const FontSpec SummaryFont = arial(8.25f, true);
constexpr Colour SummaryColour = platform::colours::White;
constexpr Colour ProblemColour = LightYellow;
constexpr int NoteGap = 8;  // pixels at least between a name and its note
// A replay's name in the name box's place: as large as lets a name of a date, a time and a
// level be read whole.
const FontSpec PickedNameFont = arial(12);

// The reason OK is off, under the name box and over the list as far as its foot, in the
// summary's letters on a frame of the dialog's own colours.
const FontSpec ReasonFont = arial(8.25f, true);
constexpr TwipRect ReasonArea = tw(120, 1185, 3015, 3255);
constexpr int ReasonMarginPx = 4;

// The table's rows stand in the order of the items' numbers.
constexpr bool items_in_number_order() {
    for (int n = 0; n < DialogItemCount; ++n)
        if (static_cast<int>(DialogItems[n].item) != n) return false;
    return true;
}
static_assert(items_in_number_order(), "DialogItems is indexed by the items' numbers");

// "4:05": minutes and seconds of play.
std::string play_time(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

std::string where_played(const engine::ReplaySummary& s, const char* level) {
    if (!s.first_map.empty()) return std::filesystem::path(s.first_map).stem().string();
    return level + std::to_string(s.first_level);
}

// The thumb: a small raised button with three grip lines.
Image thumb_picture() {
    Image img(17, 18, ButtonFace);
    context::draw_edge(img, context::RaisedEdge);
    for (int y : {5, 8, 11}) {
        img.fill_rect(4, y, 9, 1, MidGrey);
        img.fill_rect(4, y + 1, 9, 1, platform::colours::White);
    }
    return img;
}

}  // namespace

std::vector<std::optional<DialogItem>> dialog_tab_order() {
    std::vector<std::optional<DialogItem>> ring{std::nullopt};
    for (const DialogItemRow& row : DialogItems)
        if (row.in_tab_order) ring.emplace_back(row.item);
    return ring;
}

MapFileDialog::MapFileDialog(platform::ui::App& app, context::GameContext& ctx,
                             context::Screens& screens)
    : Screen(app, ctx, screens, "map file dialog", 3735, 5310) {
    set_caption("Open File");
    set_back_colour(DarkNavy);

    add_background(tw(0, 0, 3735, 5310)).on_mouse_move = [this](const MouseEvent& e) {
        on_background_move(e.button, e.x, e.y);
    };

    title_ = &add_label("title", tw(80, 60, 855, 255), "Open File");
    title_->set_fore_colour(platform::colours::White).set_font(arial(8.25f, true));
    // The title drags the dialog as the background does, as a window's title bar would.
    title_->on_mouse_down = [this](const MouseEvent& e) { drag_.mouse_down(e.x, e.y); };
    title_->on_mouse_move = [this](const MouseEvent& e) {
        drag_.drag_form(*this, e.button, e.x, e.y);
    };

    name_box_ = &add_text_box("name box", tw(120, 720, 3015, 450));
    name_box_->set_font(arial(14.25f));
    name_box_->on_change = [this] { on_name_change(); };
    picked_name_ = &add_picture("picked name", name_box_->bounds());
    picked_name_->set_visible(false);

    list_ = &add_surface("list", tw(120, 1320, 3015, 3135), true);
    list_->set_border_colour(Navy);
    list_->canvas().set_back_colour(Lavender);
    list_->canvas().set_font(ListFont);
    list_->on_mouse_down = [this](const MouseEvent& e) { on_list_press(e.y); };
    list_->on_dbl_click = [this] {
        if (picked_by_press_ && item(DialogItem::Ok).enabled()) on_item_click(DialogItem::Ok);
    };

    // The scroll column behind the arrows and the thumb.
    add_shape("scroll column", tw(3240, 1320, 375, 3135)).set_border(Navy).set_fill(TrackFill);
    add_line("scroll column top", 3240, 1680, 3600, 1680).set_colour(Navy);
    add_line("scroll column bottom", 3240, 4080, 3600, 4080).set_colour(Navy);

    // Cancel and OK stand on frames of their own.
    for (const DialogItemRow& row : DialogItems) {
        if (row.kind != DialogItemKind::Button) continue;
        add_shape(std::string(row.name) + " frame", row.frame, ShapeKind::RoundedRectangle)
            .set_border(Lavender, 2)
            .set_fill(DarkNavy);
    }

    // The question before a map is replaced, over the list; Yes and No sit in it.
    question_ = &add_surface("replace question", tw(240, 2040, 2775, 1440), true);
    question_->set_border_colour(Lavender);
    question_->canvas().set_back_colour(DarkNavy);
    question_->canvas().clear();
    question_text_ = &add_label("replace question text", px(6, 8, 171, 40), "", question_);
    question_text_->set_fore_colour(platform::colours::White)
        .set_font(QuestionFont)
        .set_alignment(Align::Centre);

    for (const DialogItemRow& row : DialogItems) {
        const DialogItem i = row.item;
        const bool arrow = row.kind == DialogItemKind::Arrow;
        const bool answer = row.kind == DialogItemKind::Answer;
        Label& l = add_label(row.name, row.rect, row.caption, answer ? question_ : nullptr);
        l.index = static_cast<int>(i);
        l.set_fore_colour(arrow ? Navy : Lavender);
        l.set_font(arrow ? font("Wingdings 3", 14.25f) : answer ? arial(14.25f) : arial(20.25f));
        l.set_alignment(Align::Centre);
        l.on_click = [this, i] { on_item_click(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { on_item_press(i); };
        l.on_mouse_move = [this, i](const MouseEvent& e) { on_item_hover(i, e.button); };
        l.on_mouse_up = [this, i](const MouseEvent&) { on_item_release(i); };
        if (arrow) l.on_dbl_click = [this, i] { on_item_click(i); };
        items_[context::slot(i)] = &l;
    }
    item(DialogItem::Ok).set_enabled(false);

    // Added after the arrows so that it is drawn over the column.
    thumb_ = &add_picture("thumb", tw(3300, ThumbFirst, 255, 270));
    thumb_->set_picture(thumb_picture());
    thumb_->on_mouse_down = [this](const MouseEvent& e) { on_thumb_press(e.y); };
    thumb_->on_mouse_move = [this](const MouseEvent& e) { on_thumb_drag(e.button, e.y); };
    thumb_->on_mouse_up = [this](const MouseEvent&) { on_thumb_release(); };

    question_->set_visible(false);

    // Between the title and the name box, while replays are listed.
    summary_ = &add_label("replay summary", tw(120, 345, 3015, 345));
    summary_->set_fore_colour(SummaryColour).set_font(SummaryFont).set_visible(false);
    pass_mouse_to_background(*summary_);

    // Over the list, so added after it; a click takes it away until the reason changes.
    reason_frame_ = &add_shape("reason frame", ReasonArea);
    reason_frame_->set_border(Lavender).set_fill(DarkNavy).set_visible(false);
    reason_ = &add_label("reason", ReasonArea);
    reason_->set_fore_colour(ProblemColour).set_font(ReasonFont).set_visible(false);
    reason_->on_click = [this] {
        reason_dismissed_ = reason_text_;
        show_reason(reason_text_);
    };

    on_activate = [this] { activate(); };
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code, e.shift); };

    // What the dialog does once, when it is made.
    colours_.capture({items_.begin(), items_.end()});
    folder_ = ctx_.paths.maps_dir();
    if (std::string why; !platform::files::make_folder(folder_, &why))
        std::cerr << "The maps folder " << folder_ << " is missing and cannot be made: " << why
                  << "\n";
    load_background(3);
    const int line = app.fonts().line_height(ListFont);
    visible_rows_ = std::max(1, list_->canvas().height_px() / std::max(line, 1));
    list_->canvas().set_scale(0, 0, 1, static_cast<float>(visible_rows_));
    list_->canvas().clear();
}

MapFileDialog::~MapFileDialog() = default;

void MapFileDialog::choose(context::MapDialogMode mode,
                           std::function<void(const std::string& path)> done) {
    const bool save = mode == context::MapDialogMode::Save;
    const bool from_replays = replays_;
    replays_ = mode == context::MapDialogMode::OpenReplay;
    // The maps' name waits while replays are listed; the replays start afresh each time.
    if (!from_replays && replays_) map_name_ = name_box_->text();
    title_->set_caption(replays_ ? "Replays" : save ? "Save Map" : "Open Map");
    saving_ = save;
    folder_ = replays_ ? ctx_.paths.replays_dir() : ctx_.paths.maps_dir();
    ending_ = std::string(replays_ ? std::string_view(engine::ReplayEnding) : context::MapEnding);
    if (from_replays && !replays_) name_box_->set_text(map_name_);
    summary_->set_visible(replays_);
    name_box_->set_visible(!replays_);
    picked_name_->set_visible(replays_);
    // Wherever it was left, it opens where it can be seen and taken hold of.
    context::keep_in_window(*this);
    show_modal([this, done = std::move(done)] {
        if (done) done(chosen_path_);
    });
}

void MapFileDialog::read_folder() {
    names_ = platform::files::list(folder_, "*" + ending_);
    shipped_only_.clear();
    // The game ships no replays.
    if (replays_) return;
    // An installed game gives the player a copy of each map it ships with; one that could not
    // be given is listed from the game's folder, unless a map of the player's hides it.
    for (const std::string& n : context::shipped_maps_to_list(ctx_.paths)) {
        const bool hidden = std::any_of(names_.begin(), names_.end(), [&](const std::string& m) {
            return platform::files::same_name_ignoring_case(m, n);
        });
        if (!hidden) shipped_only_.push_back(n);
    }
    names_.insert(names_.end(), shipped_only_.begin(), shipped_only_.end());
    std::sort(names_.begin(), names_.end(), platform::files::name_order);
}

std::string MapFileDialog::path_for(const std::string& name) const {
    for (const std::string& n : names_) {
        if (name_of(n) != name) continue;
        const bool shipped =
            std::find(shipped_only_.begin(), shipped_only_.end(), n) != shipped_only_.end();
        // Saving under a shipped map's name makes a map of the player's own.
        if (shipped && saving_) return folder_ + "/" + name + ending_;
        return (shipped ? ctx_.paths.shipped_maps_dir() : folder_) + "/" + n;
    }
    return folder_ + "/" + name + ending_;
}

std::string MapFileDialog::name_of(const std::string& file) const {
    return file.size() >= ending_.size() ? file.substr(0, file.size() - ending_.size()) : "";
}

const MapFileDialog::ReplayLook& MapFileDialog::look_at(const std::string& path) {
    auto it = looks_.find(path);
    if (it != looks_.end()) return it->second;
    ReplayLook look;
    if (const auto replay = engine::read_replay(path, &look.error))
        look.summary = engine::summarize(*replay);
    return looks_[path] = std::move(look);
}

std::string MapFileDialog::note_of(const std::string& file) {
    const ReplayLook& look = look_at(folder_ + "/" + file);
    return look.summary ? row_note(*look.summary) : "damaged";
}

std::string MapFileDialog::row_note(const engine::ReplaySummary& s) {
    return std::to_string(s.players) + "P " + where_played(s, "L") + " " + play_time(s.seconds);
}

std::string MapFileDialog::summary_line(const engine::ReplaySummary& s) {
    const std::string players =
        std::to_string(s.players) + (s.players == 1 ? " player" : " players");
    const std::string levels = s.level_starts > 1 ? " on" : "";
    return players + ", " + where_played(s, "level ") + levels + ", " + play_time(s.seconds);
}

std::string MapFileDialog::name_to_take() const {
    return saving_ ? context::trimmed_map_name(name_box_->text()) : name_box_->text();
}

void MapFileDialog::on_name_change() {
    const std::string name = name_to_take();
    const context::MapNameUse use = saving_ ? context::MapNameUse::Save : context::MapNameUse::Open;
    const std::string problem = context::map_name_problem(name, folder_, use);
    // A box left empty needs no word; a name of blanks does.
    std::string reason = name_box_->text().empty() ? std::string() : problem;
    bool ok = problem.empty();
    std::string summary;
    if (ok && !saving_) {
        // Only a file of the folder opens: a name with "/" or ".." was refused above.
        const std::string path = path_for(name);
        ok = platform::files::exists(path) && !platform::files::is_directory(path);
        if (ok && replays_) {
            const ReplayLook& look = look_at(path);
            ok = look.summary.has_value();
            if (ok) {
                summary = summary_line(*look.summary);
            } else {
                summary = "This replay cannot be watched:";
                // The reason without the folder, which the dialog shows already.
                const std::string prefix = folder_ + "/";
                reason = look.error.rfind(prefix, 0) == 0 ? look.error.substr(prefix.size())
                                                          : look.error;
            }
        }
    }
    item(DialogItem::Ok).set_enabled(ok);
    if (replays_) {
        summary_->set_fore_colour(ok ? SummaryColour : ProblemColour);
        context::fit_text(*summary_, app().fonts(), summary, SummaryFont);
        show_picked_name();
    }
    show_reason(reason);
}

void MapFileDialog::show_reason(const std::string& text) {
    reason_text_ = text;
    if (text.empty() || text == reason_dismissed_) {
        if (text.empty()) reason_dismissed_.clear();
        reason_frame_->set_visible(false);
        reason_->set_visible(false);
        return;
    }
    reason_dismissed_.clear();
    // Broken into lines as wide as the frame allows, and the frame as tall as they are.
    const int m = platform::ui::twips_from_px(ReasonMarginPx);
    const TwipRect a = ReasonArea;
    reason_->set_bounds(tw(a.left + m, a.top + m, a.width - 2 * m, a.height - 2 * m));
    context::fit_text(*reason_, app().fonts(), text, ReasonFont);
    const int used = platform::ui::twips_from_px(static_cast<int>(reason_->lines().size()) *
                                                 app().fonts().line_height(reason_->font()));
    reason_->set_size(a.width - 2 * m, std::min(used, a.height - 2 * m));
    reason_frame_->set_size(a.width, reason_->height() + 2 * m);
    place_reason();
    reason_frame_->set_visible(true);
    reason_->set_visible(true);
}

void MapFileDialog::place_reason() {
    // Under the name box, unless it would hide the name picked in the list: then at the list's
    // foot.
    const int h = reason_frame_->height();
    int top = ReasonArea.top;
    if (selected_row_ >= 0 && selected_row_ < visible_rows_) {
        const platform::DrawSurface& c = list_->canvas();
        const int list_top = list_->form_rect().y + 1;
        const int row_top = list_top + c.to_px_y(static_cast<float>(selected_row_));
        const int row_bottom = list_top + c.to_px_y(static_cast<float>(selected_row_ + 1));
        const bool hidden = row_top < platform::ui::px_from_twips(top + h) &&
                            row_bottom > platform::ui::px_from_twips(top);
        if (hidden && h < ReasonArea.height / 2) top = ReasonArea.top + ReasonArea.height - h;
    }
    const int m = platform::ui::twips_from_px(ReasonMarginPx);
    reason_frame_->move(ReasonArea.left, top);
    reason_->move(ReasonArea.left + m, top + m);
}

void MapFileDialog::show_picked_name() {
    const platform::ui::PixelRect r = name_box_->form_rect();
    auto& fonts = app().fonts();
    // Drawn as the name box draws its text, from its left edge; cut on the right.
    picked_name_text_ = context::cut_to_width(fonts, name_box_->text(), PickedNameFont, r.w - 8);
    Image img(r.w, r.h, platform::colours::White);
    context::draw_edge(img, context::SunkenEdge);
    if (!picked_name_text_.empty()) {
        const Image text = fonts.render(picked_name_text_, PickedNameFont,
                                        platform::ui::system_colours::WindowText);
        img.blend(text, 4, (r.h - text.height()) / 2);
    }
    picked_name_->set_picture(img);
}

void MapFileDialog::activate() {
    // Back from the key help the dialog goes on where it was.
    if (back_from_key_help()) return;
    looks_.clear();
    read_folder();
    top_line_ = 0;
    selected_row_ = -1;
    picked_line_ = -1;
    picked_by_press_ = false;
    question_->set_visible(false);
    highlight(std::nullopt);
    name_count_ = static_cast<int>(names_.size());
    greatest_top_line_ = name_count_ - visible_rows_;
    if (greatest_top_line_ > 0) {
        // At least one twip a line, so that a very long list still scrolls.
        scroll_step_ = std::max(1.0f, std::floor(static_cast<float>(ThumbTravel) /
                                                 static_cast<float>(greatest_top_line_)));
    } else {
        greatest_top_line_ = 0;
        scroll_step_ = 10000;
    }
    if (replays_) {
        // The list opens on the first replay, never on a name left from before.
        picked_line_ = name_count_ > 0 ? 0 : -1;
        selected_row_ = picked_line_;
        name_box_->set_text(name_count_ > 0 ? name_of(names_.front()) : std::string());
    }
    on_name_change();
    // Replays are picked, not typed: typing goes nowhere while they are listed.
    if (replays_)
        list_->set_focus();
    else
        name_box_->set_focus();
    redraw_list();
}

void MapFileDialog::redraw_list() {
    read_folder();
    if (reason_->visible()) place_reason();
    platform::DrawSurface& c = list_->canvas();
    c.clear();
    const int count = std::min(name_count_, static_cast<int>(names_.size()));
    for (int r = 0; r < visible_rows_; ++r) {
        const int a = top_line_ + r;
        if (a < 0 || a >= count) continue;
        // The names are in the arrows' navy, the selected one in red.
        const Colour colour =
            r == selected_row_ ? Selected : colours_.normal_colour(DialogItem::Up);
        const int y0 = c.to_px_y(static_cast<float>(r));
        const int y1 = c.to_px_y(static_cast<float>(r + 1));
        // The row's band with the name on it, so that the text is blended on the list colour.
        Image band(c.width_px(), y1 - y0, c.back_colour());
        const std::string& file = names_[static_cast<std::size_t>(a)];
        const FontSpec& font = replays_ ? ReplayListFont : ListFont;
        // A name too long for the row is cut on the right, with an ellipsis.
        const Image name = app().fonts().render(
            context::cut_to_width(app().fonts(), name_of(file), font, band.width() - 6), font,
            colour);
        band.blend(name, 3, replays_ ? (band.height() - name.height()) / 2 : 0);
        // A replay's note at the row's right end, when the name leaves room for it.
        if (replays_) {
            const Image note = app().fonts().render(note_of(file), NoteFont, colour);
            const int left = band.width() - 3 - note.width();
            if (left >= 3 + name.width() + NoteGap)
                band.blend(note, left, (band.height() - note.height()) / 2);
        }
        c.draw_picture(band, 0, static_cast<float>(r));
    }
}

void MapFileDialog::on_item_click(DialogItem i) {
    // While the question is up only its answers are taken.
    if (question_->visible() && i != DialogItem::Yes && i != DialogItem::No) return;
    switch (i) {
        case DialogItem::Up:
            if (top_line_ >= 1) {
                --top_line_;
                ++selected_row_;
            }
            break;
        case DialogItem::Down:
            if (top_line_ + visible_rows_ < name_count_) {
                ++top_line_;
                --selected_row_;
            }
            break;
        case DialogItem::Cancel:
            chosen_path_.clear();
            hide();
            break;
        case DialogItem::Ok:
            take_name();
            return;
        case DialogItem::Yes:
        case DialogItem::No:
            answer(i == DialogItem::Yes);
            return;
    }
    redraw_list();
}

void MapFileDialog::take_name() {
    const std::string name = name_to_take();
    if (!context::is_map_name(name, folder_,
                              saving_ ? context::MapNameUse::Save : context::MapNameUse::Open))
        return;
    const std::string path = path_for(name);
    // A replay that cannot be read stays unpicked; the note under its name says why.
    if (replays_ && !look_at(path).summary) {
        app().beep();
        return;
    }
    if (saving_ && platform::files::exists(path)) {
        ask_to_replace(path);
        return;
    }
    chosen_path_ = path;
    hide();
}

void MapFileDialog::ask_to_replace(const std::string& path) {
    replace_path_ = path;
    const std::string file = path.substr(path.find_last_of('/') + 1);
    context::fit_text(*question_text_, app().fonts(), "Replace '" + name_of(file) + "'?",
                      QuestionFont);
    colours_.restore(DialogItem::Yes);
    colours_.restore(DialogItem::No);
    question_->set_visible(true);
    // Typing waits with the rest of the dialog.
    question_->set_focus();
}

void MapFileDialog::answer(bool replace) {
    question_->set_visible(false);
    name_box_->set_focus();
    if (!replace) return;
    chosen_path_ = replace_path_;
    hide();
}

void MapFileDialog::on_key(int key_code, int shift) {
    namespace vk = platform::vk;
    if (show_key_help_on_f1(key_code)) return;
    if (question_->visible()) {
        if (key_code == vk::Return) answer(true);
        if (key_code == vk::Escape) answer(false);
        return;
    }
    switch (key_code) {
        case vk::Return:
            if (highlighted_ == DialogItem::Cancel)
                on_item_click(DialogItem::Cancel);
            else if (item(DialogItem::Ok).enabled())
                on_item_click(DialogItem::Ok);
            break;
        case vk::Escape:
            on_item_click(DialogItem::Cancel);
            break;
        case vk::Up:
        case vk::Down:
            pick_by_key(key_code == vk::Down ? 1 : -1);
            break;
        case vk::PageUp:
        case vk::PageDown:
            pick_by_key(key_code == vk::PageDown ? visible_rows_ : -visible_rows_);
            break;
        case vk::Tab: {
            // An OK lit before it went off counts as the name: either way Tab goes on to
            // Cancel.
            const auto usable = [this](std::optional<DialogItem> i) {
                return i != DialogItem::Ok || item(DialogItem::Ok).enabled();
            };
            std::optional<DialogItem> from;
            if (usable(highlighted_)) from = highlighted_;
            const int step = (shift & platform::ui::ShiftMask) != 0 ? -1 : 1;
            // The name is always usable, so the ring always gives an item.
            highlight(context::next_in_ring(dialog_tab_order(), from, step, usable).value());
            break;
        }
        default:
            break;
    }
}

void MapFileDialog::pick_by_key(int step) {
    if (name_count_ == 0) return;
    const int next = picked_line_ < 0 ? (step > 0 ? 0 : name_count_ - 1)
                                      : std::clamp(picked_line_ + step, 0, name_count_ - 1);
    if (next < top_line_) top_line_ = next;
    if (next >= top_line_ + visible_rows_) top_line_ = next - visible_rows_ + 1;
    picked_line_ = next;
    selected_row_ = next - top_line_;
    picked_by_press_ = false;
    name_box_->set_text(name_of(names_[static_cast<std::size_t>(next)]));
    redraw_list();
}

void MapFileDialog::highlight(std::optional<DialogItem> i) {
    colours_.move_highlight(highlighted_, i);
    highlighted_ = i;
}

void MapFileDialog::on_item_press(DialogItem i) {
    colours_.press(i);
}

void MapFileDialog::on_item_hover(DialogItem i, int buttons) {
    // While a button is held the item keeps its pressed colour.
    if (buttons != 0) return;
    if (i == DialogItem::Cancel || i == DialogItem::Ok) highlight(i);
    colours_.hover(i);
}

void MapFileDialog::on_item_release(DialogItem i) {
    colours_.restore(i);
}

void MapFileDialog::on_list_press(float y) {
    if (question_->visible()) return;
    picked_by_press_ = false;
    const int r = static_cast<int>(std::floor(y));
    // A press on the frame around the rows, or on a row without a name, picks nothing.
    if (r < 0 || r >= visible_rows_ || top_line_ + r >= name_count_ ||
        top_line_ + r >= static_cast<int>(names_.size()))
        return;
    selected_row_ = r;
    picked_line_ = top_line_ + r;
    picked_by_press_ = true;
    name_box_->set_text(name_of(names_[static_cast<std::size_t>(top_line_ + r)]));
    on_name_change();
    redraw_list();
}

void MapFileDialog::on_thumb_press(float y) {
    if (question_->visible()) return;
    thumb_press_y_ = y;
}

void MapFileDialog::on_thumb_drag(int buttons, float y) {
    if (buttons != platform::ui::LeftButton || question_->visible()) return;
    const float top = static_cast<float>(thumb_->top()) + (y - thumb_press_y_);
    const int clamped = static_cast<int>(std::lround(
        std::clamp(top, static_cast<float>(ThumbFirst), static_cast<float>(ThumbLast))));
    thumb_->move(thumb_->left(), clamped);
}

void MapFileDialog::on_thumb_release() {
    if (question_->visible()) return;
    const float step = scroll_step_;
    int t = static_cast<int>(
        std::floor((static_cast<float>(thumb_->top() - ThumbFirst) + step / 2) / step));
    // A step rounded down to whole twips would carry the last lines past the end.
    t = std::clamp(t, 0, greatest_top_line_);
    const int snapped = std::min(ThumbLast, static_cast<int>(std::lround(t * step)) + ThumbFirst);
    thumb_->move(thumb_->left(), snapped);
    selected_row_ = (top_line_ + selected_row_) - t;
    top_line_ = t;
    redraw_list();
}

void MapFileDialog::on_background_move(int buttons, float x, float y) {
    highlighted_.reset();
    colours_.reset_hovered();
    drag_.drag_form(*this, buttons, x, y);
}

}  // namespace maps
