#include "frontend/high_scores_box.h"

#include <iostream>
#include <ostream>

#include "context/screen_layout.h"
#include "platform/core/keycodes.h"

namespace frontend {

using namespace context::layout;

namespace {

constexpr int WidthPx = 520;
constexpr int HeightPx = 430;
constexpr int RankRight = 58, NameLeft = 70, NameRight = 290, LevelRight = 360, PointsRight = 496;
constexpr int FirstLineY = 88, LineStep = 25, LineHeight = 24;
constexpr Colour LitColour = rgb(255, 224, 96);
const FontSpec LineFont = arial(12);
const FontSpec LitFont = arial(12, true);

// The items of the box, for their colours.
enum class BoxItem { Previous = 0, Next = 1, Ok = 2 };

}  // namespace

HighScoresBox::HighScoresBox(platform::ui::App& app, context::GameContext& ctx,
                             context::Screens& screens, const context::HighScoreTables& tables,
                             int difficulty, std::optional<std::size_t> lit_row,
                             const std::string& problem)
    : Screen(app, ctx, screens, "high scores", platform::ui::twips_from_px(WidthPx),
             platform::ui::twips_from_px(HeightPx)),
      tables_(tables),
      difficulty_(difficulty >= 1 && difficulty <= context::DifficultyCount ? difficulty : 2),
      lit_difficulty_(difficulty_),
      lit_row_(lit_row) {
    set_caption("Bulwark");
    add_dialog_face();
    title_ = &add_label("title", px(24, 14), "High scores");
    title_->set_fore_colour(LightYellow).set_font(arial(15.75f, true));

    previous_ = &add_label("previous difficulty", px(316, 18, 22, 24), "t");
    difficulty_value_ = &add_label("difficulty", px(340, 14, 124, 28), "");
    difficulty_value_->set_fore_colour(ValuePink)
        .set_font(arial(14.25f, true))
        .set_alignment(Align::Centre);
    next_ = &add_label("next difficulty", px(468, 18, 26, 24), "u");
    for (Label* arrow : {previous_, next_})
        arrow->set_fore_colour(ItemBlue).set_font(font("Wingdings 3", 12));

    const struct {
        const char* caption;
        int left, right;
        Align align;
    } headings[] = {{"Name", NameLeft, NameRight, Align::Left},
                    {"Level", LevelRight - 70, LevelRight, Align::Right},
                    {"Points", PointsRight - 110, PointsRight, Align::Right}};
    for (const auto& h : headings)
        add_label(std::string(h.caption) + " heading", px(h.left, 56, h.right - h.left, 22),
                  h.caption)
            .set_fore_colour(LightYellow)
            .set_font(arial(12, true, true))
            .set_alignment(h.align);
    add_line("heading rule", 15 * 24, 15 * 80, 15 * (WidthPx - 24), 15 * 80)
        .set_colour(LightYellow);

    for (std::size_t r = 0; r < context::HighScoreRows; ++r) {
        const int y = FirstLineY + static_cast<int>(r) * LineStep;
        Line line{};
        line.rank =
            &add_label("rank", px(24, y, RankRight - 24, LineHeight), std::to_string(r + 1) + ".");
        line.name = &add_label("name", px(NameLeft, y, NameRight - NameLeft, LineHeight));
        line.level = &add_label("level", px(LevelRight - 70, y, 70, LineHeight));
        line.points = &add_label("points", px(PointsRight - 110, y, 110, LineHeight));
        for (Label* l : {line.rank, line.level, line.points}) l->set_alignment(Align::Right);
        lines_.push_back(line);
    }
    empty_note_ = &add_label("empty", px(24, FirstLineY + 2 * LineStep, WidthPx - 48, 48), "");
    empty_note_->set_fore_colour(Lavender)
        .set_font(arial(12, false, true))
        .set_alignment(Align::Centre);

    const int bottom = FirstLineY + static_cast<int>(context::HighScoreRows) * LineStep;
    problem_ = &add_label("problem", px(24, bottom + 4, WidthPx - 48, 40));
    problem_->set_fore_colour(ValuePink).set_font(arial(9.75f, true));
    if (problem.empty())
        problem_->set_visible(false);
    else
        context::fit_text(*problem_, app.fonts(), problem, arial(9.75f, true));

    add_label("hint", px(24, HeightPx - 36, 360, 22), "Left, Right: another difficulty")
        .set_fore_colour(LightYellow)
        .set_font(arial(9.75f, false, true));
    ok_ = &add_framed_item("ok", px(WidthPx - 96, HeightPx - 44, 72, 32), "OK", arial(15.75f));

    colours_.capture({previous_, next_, ok_});
    auto wire = [this](Label& l, BoxItem i, std::function<void()> act) {
        l.on_click = std::move(act);
        l.on_mouse_down = [this, i](const MouseEvent&) {
            colours_.press(i, platform::colours::Red);
        };
        l.on_mouse_move = [this, i](const MouseEvent&) { colours_.hover(i); };
        l.on_mouse_up = [this, i](const MouseEvent&) { colours_.restore(i); };
    };
    wire(*previous_, BoxItem::Previous, [this] { step(-1); });
    wire(*next_, BoxItem::Next, [this] { step(1); });
    wire(*ok_, BoxItem::Ok, [this] { close(); });
    // Everything else drags the box and takes the light off its items.
    auto drags = [this](MouseHandler& down, MouseHandler& move) {
        down = [this](const MouseEvent& e) { drag_.mouse_down(e.x, e.y); };
        move = [this](const MouseEvent& e) {
            colours_.reset_hovered();
            drag_.drag_form(*this, e.button, e.x, e.y);
        };
    };
    drags(on_mouse_down, on_mouse_move);
    for (const auto& c : controls())
        if (auto* l = dynamic_cast<Label*>(c.get());
            l != nullptr && l != previous_ && l != next_ && l != ok_)
            drags(l->on_mouse_down, l->on_mouse_move);
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code); };
    show_difficulty(difficulty_);
}

HighScoresBox::~HighScoresBox() = default;

std::optional<std::size_t> HighScoresBox::lit_line() const {
    return difficulty_ == lit_difficulty_ ? lit_row_ : std::nullopt;
}

void HighScoresBox::show_difficulty(int difficulty) {
    difficulty_ = difficulty;
    difficulty_value_->set_caption(context::difficulty_name(difficulty));
    const std::vector<context::HighScore>& table = tables_.of(difficulty);
    const std::optional<std::size_t> lit = lit_line();
    for (std::size_t r = 0; r < lines_.size(); ++r) {
        const Line& line = lines_[r];
        const bool shown = r < table.size();
        for (Label* l : {line.rank, line.name, line.level, line.points}) {
            l->set_visible(shown);
            l->set_fore_colour(lit == r ? LitColour : Lavender)
                .set_font(lit == r ? LitFont : LineFont);
        }
        if (!shown) continue;
        line.name->set_caption(table[r].name);
        context::shrink_to_fit(*line.name, app().fonts());
        line.level->set_caption(std::to_string(table[r].level));
        line.points->set_caption(std::to_string(table[r].points));
    }
    empty_note_->set_caption(table.empty() ? std::string("No scores yet on ") +
                                                 context::difficulty_name(difficulty) +
                                                 ".\nWin levels and destroy tanks to get in."
                                           : std::string());
}

void HighScoresBox::step(int by) {
    const int n = context::DifficultyCount;
    show_difficulty((difficulty_ - 1 + by + n) % n + 1);
}

void HighScoresBox::on_key(int key_code) {
    namespace vk = platform::vk;
    if (show_key_help_on_f1(key_code)) return;
    switch (key_code) {
        case vk::Left:
        case vk::Up:
            step(-1);
            break;
        case vk::Right:
        case vk::Down:
        case vk::Tab:
            step(1);
            break;
        case vk::Return:
        case vk::Space:
        case vk::Escape:
            close();
            break;
        default:
            break;
    }
}

void HighScoresBox::close() {
    unload();
}

// ---- the high scores of the run

HighScores::HighScores(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
                       std::ostream& log)
    : app_(app), ctx_(ctx), screens_(screens) {
    context::HighScoresLoad load = context::read_high_scores(ctx.paths.high_scores_file());
    for (const std::string& w : load.warnings) log << w << "\n";
    tables_ = std::move(load.tables);
}

HighScores::~HighScores() = default;

void HighScores::show_tables(int difficulty, std::function<void()> closed) {
    open(difficulty, std::nullopt, {}, std::move(closed));
}

void HighScores::open(int difficulty, std::optional<std::size_t> lit, const std::string& problem,
                      std::function<void()> closed) {
    if (box_) return;
    box_ = std::make_unique<HighScoresBox>(app_, ctx_, screens_, tables_, difficulty, lit, problem);
    box_->show_modal([this, closed = std::move(closed)] {
        box_.reset();
        if (closed) closed();
    });
}

void HighScores::after_game(const context::GameScore& game, std::function<void()> done) {
    const int points = game.points();
    if (!game.counts() || !tables_.place_for(game.difficulty, points)) {
        if (done) done();
        return;
    }
    if (screens_.name_entry == nullptr) {
        enter(game, last_name_, std::move(done));
        return;
    }
    const std::string heading =
        std::string("A high score on ") + context::difficulty_name(game.difficulty) + ": " +
        std::to_string(points) + " points, level " + std::to_string(game.level_reached());
    screens_.name_entry->ask(heading, last_name_,
                             [this, game, done = std::move(done)](const std::string& name) mutable {
                                 enter(game, name, std::move(done));
                             });
}

void HighScores::enter(const context::GameScore& game, const std::string& name,
                       std::function<void()> done) {
    last_name_ = name;
    const std::optional<std::size_t> place =
        tables_.insert(game.difficulty, {name, game.points(), game.level_reached()});
    std::string error, problem;
    if (!context::write_high_scores(ctx_.paths.high_scores_file(), tables_, &error)) {
        problem = "The score is in the table for this run but was not saved: " + error;
        std::cerr << problem << "\n";
    }
    open(game.difficulty, place, problem, std::move(done));
}

}  // namespace frontend
