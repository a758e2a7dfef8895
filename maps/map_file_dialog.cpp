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
    add_shape("cancel frame", tw(120, 4620, 1455, 495), ShapeKind::RoundedRectangle)
        .set_border(Lavender, 2)
        .set_fill(DarkNavy);
    add_shape("ok frame", tw(1680, 4620, 1455, 495), ShapeKind::RoundedRectangle)
        .set_border(Lavender, 2)
        .set_fill(DarkNavy);

    // The question before a map is replaced, over the list; Yes and No sit in it.
    question_ = &add_surface("replace question", tw(240, 2040, 2775, 1440), true);
    question_->set_border_colour(Lavender);
    question_->canvas().set_back_colour(DarkNavy);
    question_->canvas().clear();
    question_text_ = &add_label("replace question text", px(6, 8, 171, 40), "", question_);
    question_text_->set_fore_colour(platform::colours::White)
        .set_font(QuestionFont)
        .set_alignment(Align::Centre);

    struct Item {
        const char* name;  // the control's name
        const char* caption;
        TwipRect rect;
        bool arrow;
        bool in_question;
    };
    const Item items[DialogItemCount] = {
        {"up", "p", tw(3285, 1320, 255, 375), true, false},
        {"down", "q", tw(3285, 4110, 255, 255), true, false},
        {"cancel", "Cancel", tw(240, 4620, 1215, 495), false, false},
        {"ok", "OK", tw(2080, 4620, 654, 495), false, false},
        {"yes", "Yes", px(22, 54, 60, 30), false, true},
        {"no", "No", px(101, 54, 60, 30), false, true}};
    for (int n = 0; n < DialogItemCount; ++n) {
        const Item& it = items[n];
        const auto i = static_cast<DialogItem>(n);
        Label& l = add_label(it.name, it.rect, it.caption, it.in_question ? question_ : nullptr);
        l.index = n;
        l.set_fore_colour(it.arrow ? Navy : Lavender);
        l.set_font(it.arrow         ? font("Wingdings 3", 14.25f)
                   : it.in_question ? arial(14.25f)
                                    : arial(20.25f));
        l.on_click = [this, i] { on_item_click(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { on_item_press(i); };
        l.on_mouse_move = [this, i](const MouseEvent& e) { on_item_hover(i, e.button); };
        l.on_mouse_up = [this, i](const MouseEvent&) { on_item_release(i); };
        // A quick second click on an arrow scrolls once more.
        if (it.arrow) l.on_dbl_click = [this, i] { on_item_click(i); };
        items_[context::slot(i)] = &l;
    }
    // Each caption is centred on what it stands on: the arrows on the scroll column, Cancel
    // and OK on their frames (the free face draws "Cancel" wider than the frame's left part).
    for (Label* l : items_) l->set_alignment(Align::Centre);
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
    replays_ = mode == context::MapDialogMode::OpenReplay;
    title_->set_caption(replays_ ? "Replays" : save ? "Save Map" : "Open Map");
    saving_ = save;
    folder_ = replays_ ? ctx_.paths.replays_dir() : ctx_.paths.maps_dir();
    ending_ = std::string(replays_ ? std::string_view(engine::ReplayEnding) : context::MapEnding);
    summary_->set_visible(replays_);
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
    // An installed game keeps the player's maps apart from the ones it ships with: both are
    // listed, and a map of the player's hides a shipped one of the same name.
    const std::string shipped = ctx_.paths.shipped_maps_dir();
    if (shipped == folder_) return;
    for (const std::string& n : platform::files::list(shipped, "*.map")) {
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

void MapFileDialog::show_summary() {
    if (!replays_) return;
    const std::string& name = name_box_->text();
    const std::string path = path_for(name);
    std::string text;
    bool problem = false;
    if (!name.empty() && context::is_map_name(name, folder_, context::MapNameUse::Open) &&
        platform::files::exists(path)) {
        const ReplayLook& look = look_at(path);
        if (look.summary) {
            text = summary_line(*look.summary);
        } else {
            // The reason without the folder, which the dialog shows already.
            const std::string prefix = folder_ + "/";
            const std::string& error = look.error;
            text = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
            problem = true;
        }
    }
    summary_->set_fore_colour(problem ? ProblemColour : SummaryColour);
    context::fit_text(*summary_, app().fonts(), text, SummaryFont);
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
    on_name_change();
    name_box_->set_focus();
    redraw_list();
}

void MapFileDialog::redraw_list() {
    read_folder();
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
        const Image name =
            app().fonts().render(name_of(file), replays_ ? ReplayListFont : ListFont, colour);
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
    const std::string& name = name_box_->text();
    if (!context::is_map_name(name, folder_,
                              saving_ ? context::MapNameUse::Save : context::MapNameUse::Open))
        return;
    const std::string path = path_for(name);
    // A replay that cannot be read stays unpicked; the line over the name box says why.
    if (replays_ && !look_at(path).summary) {
        show_summary();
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
            // The name, Cancel, then OK when it can be taken, and round again. An OK lit before
            // it went off counts as the name: either way Tab goes on to Cancel.
            const std::optional<DialogItem> order[] = {std::nullopt, DialogItem::Cancel,
                                                       DialogItem::Ok};
            const auto usable = [this](std::optional<DialogItem> i) {
                return i != DialogItem::Ok || item(DialogItem::Ok).enabled();
            };
            const std::optional<DialogItem> from =
                usable(highlighted_) ? highlighted_ : std::nullopt;
            const int step = (shift & platform::ui::ShiftMask) != 0 ? -1 : 1;
            // The name is always usable, so the ring always gives an item.
            highlight(context::next_in_ring(order, from, step, usable).value());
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
    item(DialogItem::Ok).set_enabled(true);
    name_box_->set_text(name_of(names_[static_cast<std::size_t>(top_line_ + r)]));
    redraw_list();
}

void MapFileDialog::on_name_change() {
    const std::string& name = name_box_->text();
    if (saving_) {
        item(DialogItem::Ok)
            .set_enabled(context::is_map_name(name, folder_, context::MapNameUse::Save));
    } else {
        // A name with "/" or ".." would open a file outside the maps folder.
        const std::string path = path_for(name);
        item(DialogItem::Ok)
            .set_enabled(context::is_map_name(name, folder_, context::MapNameUse::Open) &&
                         platform::files::exists(path) && !platform::files::is_directory(path));
    }
    show_summary();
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
