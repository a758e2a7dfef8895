#include "context/key_help.h"

#include "context/screen_layout.h"
#include "context/screen_routines.h"
#include "context/settings.h"
#include "platform/core/files.h"
#include "platform/core/keycodes.h"

namespace context {

// ---- the key help

namespace {

using namespace layout;

constexpr int WidthPx = 560;
constexpr int HeightPx = 566;
constexpr int ActionX = 24, Player1X = 230, Player2X = 400, ColumnW = 150;
constexpr int FirstRowY = 80, RowStep = 22;
// The players' rows, the rows of the keys both share, then those that act once a level is won
// or the game is over, under a heading of their own.
constexpr std::size_t PlayerRows = 8, SharedRows = 6;
constexpr int BlockGap = 10;
const FontSpec RowFont = arial(12);
const FontSpec KeyFont = arial(12, true);
constexpr const char* PadNote =
    "Game pads: the first plays player 1 and the second player 2. The d-pad or left stick moves, "
    "South or the right trigger shoots, Start pauses, the shoulders step through the shop and "
    "West buys.";

}  // namespace

KeyHelp::KeyHelp(platform::ui::App& app, const GameContext& ctx)
    : Form(app, "key help", platform::ui::twips_from_px(WidthPx),
           platform::ui::twips_from_px(HeightPx)) {
    set_caption("Bulwark");
    set_back_colour(DarkNavy);
    const KeyNames names = read_key_names(ctx.paths.key_names_file());
    auto key = [&](int code) { return names.name_or_code(code); };
    auto binding = [&](int slot) { return key(ctx.keys[static_cast<std::size_t>(slot)]); };
    auto shop = [&](int player, ShopAction a) {
        return key(ctx.shop_keys[static_cast<std::size_t>(player)][static_cast<std::size_t>(a)]);
    };
    rows_ = {
        {"Left", binding(key::P1Left), binding(key::P2Left)},
        {"Right", binding(key::P1Right), binding(key::P2Right)},
        {"Up", binding(key::P1Up), binding(key::P2Up)},
        {"Down", binding(key::P1Down), binding(key::P2Down)},
        {"Shoot", binding(key::P1Fire), binding(key::P2Fire)},
        {"Shop: previous item", shop(0, ShopAction::Previous), shop(1, ShopAction::Previous)},
        {"Shop: next item", shop(0, ShopAction::Next), shop(1, ShopAction::Next)},
        {"Shop: buy", shop(0, ShopAction::Buy), shop(1, ShopAction::Buy)},
        {"Pause", "P", ""},
        {"Leave the game", "Esc", ""},
        {"Sound off or on", "M", ""},
        {"Full screen", "F11 or Alt+Enter", ""},
        {"Sharp or smooth picture", "F10", ""},
        {"These keys", "F1", ""},
        {"Restart, or the next level", "Enter", ""},
        {"Save the replay", "S", ""},
    };

    add_shape("frame", px(0, 0, WidthPx, HeightPx)).set_border(Lavender, 3);
    title_ = &add_label("title", px(ActionX, 14), "Keys");
    title_->set_fore_colour(LightYellow).set_font(arial(15.75f, true));
    for (const auto& [x, heading] : {std::pair{Player1X, "Player 1"}, {Player2X, "Player 2"}})
        add_label(std::string(heading) + " heading", px(x, 50), heading)
            .set_fore_colour(LightYellow)
            .set_font(arial(12, true, true));
    add_line("heading rule", 15 * ActionX, 15 * 72, 15 * (WidthPx - ActionX), 15 * 72)
        .set_colour(LightYellow);
    // Where row `r` stands: the blocks a little apart, the last under its heading.
    const auto row_y = [](std::size_t r) {
        int y = FirstRowY + static_cast<int>(r) * RowStep;
        if (r >= PlayerRows) y += BlockGap;
        if (r >= PlayerRows + SharedRows) y += BlockGap + RowStep;
        return y;
    };
    end_heading_ = &add_label(
        "end heading",
        px(ActionX, row_y(PlayerRows + SharedRows) - RowStep, WidthPx - 2 * ActionX, RowStep),
        "After Game Over, and once a level is won:");
    end_heading_->set_fore_colour(LightYellow).set_font(arial(12, true, true));
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const int y = row_y(r);
        add_label("action", px(ActionX, y, Player1X - ActionX - 8, RowStep), rows_[r].action)
            .set_fore_colour(Lavender)
            .set_font(RowFont);
        const bool shared = rows_[r].player_2.empty();
        for (int p = 0; p < 2; ++p) {
            const std::string& k = p == 0 ? rows_[r].player_1 : rows_[r].player_2;
            if (k.empty()) continue;
            const int w = shared ? WidthPx - Player1X - ActionX : ColumnW;
            Label& l = add_label("key", px(p == 0 ? Player1X : Player2X, y, w, RowStep), k);
            l.set_fore_colour(ValuePink).set_font(KeyFont);
            shrink_to_fit(l, app.fonts());
            key_labels_.push_back(&l);
        }
    }
    // Pads press the players' own keys; the note says which button is which.
    const int rows_end = row_y(rows_.size() - 1) + RowStep;
    pad_note_ =
        &add_label("pad note", px(ActionX, rows_end + 6, WidthPx - 2 * ActionX, 48), PadNote);
    pad_note_->set_fore_colour(Lavender).set_font(arial(9.75f));
    footer_ =
        &add_label("footer", px(0, HeightPx - 34, WidthPx, RowStep), "Press any key to go back");
    footer_->set_fore_colour(LightYellow).set_font(arial(9.75f, false, true));
    footer_->set_alignment(Align::Centre);

    on_key_down = [this](const KeyEvent& e) { pressed_key_ = e.key_code; };
    on_key_up = [this](const KeyEvent& e) {
        if (pressed_key_ != 0 && e.key_code == pressed_key_) close();
    };
    on_click = [this] { close(); };
    for (const auto& c : controls())
        if (auto* l = dynamic_cast<Label*>(c.get())) l->on_click = [this] { close(); };
}

KeyHelp::~KeyHelp() = default;

void KeyHelp::close() {
    hide();
}

}  // namespace context
