// The game screen: layout, loading, level set-up, skins and the items that pause, advance,
// restart or leave a level. The shop and the bonus are in game_screen_shop.cpp.
#include "game/game_screen.h"

#include <ctime>
#include <iostream>

#include "context/settings.h"
#include "engine/grid.h"
#include "game/skin.h"
#include "platform/core/files.h"
#include "platform/sdl/image_io.h"

namespace game {

using platform::Colour;
using platform::ui::arial;
using UiLabel = platform::ui::Label;
using platform::ui::MouseEvent;
using platform::ui::px;

namespace {

// Text colours of the panel (0x00BBGGRR).
constexpr Colour Red = 0x000000FF;
constexpr Colour CaptionColour = 0x0080FFFF;
constexpr Colour ValueColour = 0x00FFC0C0;
constexpr Colour BuyColour = 0x008080FF;
constexpr Colour ArrowColour = 0x00FFFFC0;
constexpr Colour ItemTextColour = 0x00FFC0FF;
constexpr Colour ItemColour = 0x00FF8080;
constexpr Colour BoxColour = 0x00FFC0C0;
constexpr Colour BoxCaptionColour = 0x00800000;
constexpr Colour DecorColour = 0x00A06060;

const platform::FontSpec GameOverFont = arial(72);
const platform::FontSpec MessageFont = arial(12);

// Dark text on a light field, light text on a dark one, so that "Game Over" can be read on
// every skin.
Colour TextColourOn(Colour back) {
    const int luma = 299 * platform::red_of(back) + 587 * platform::green_of(back) +
                     114 * platform::blue_of(back);
    return luma >= 128000 ? platform::ui::system_colours::WindowText : platform::colours::White;
}

}  // namespace

GameScreen::GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : GameScreen(
          app, ctx, screens,
          std::make_unique<platform::Pcg32Random>(static_cast<std::uint64_t>(std::time(nullptr)))) {
}

GameScreen::GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
                       std::unique_ptr<platform::Random> random)
    : GameScreen(app, ctx, screens, *random) {
    own_random_ = std::move(random);
}

GameScreen::GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
                       platform::Random& random)
    : Screen(app, ctx, screens, "game screen"), random_(random) {
    Build();
    battle_ = std::make_unique<engine::Battle>(app.clock(), random_, *this, &Pic1->canvas(),
                                               &app.sound());
    on_load = [this] { Form_Load(); };
    on_activate = [this] { Form_Activate(); };
    on_key_down = [this](const platform::ui::KeyEvent& e) {
        if (battle().Form_KeyDown(BoundKeys(), e.key_code) == engine::KeyAction::Pause)
            TogglePause();
    };
    on_key_up = [this](const platform::ui::KeyEvent& e) {
        battle().Form_KeyUp(BoundKeys(), e.key_code);
    };
}

GameScreen::~GameScreen() = default;

void GameScreen::Build() {
    set_caption("Bulwark");
    set_back_colour(platform::colours::Black);

    Image1 = &add_picture("background", px(0, 0, 800, 600));
    Image1->on_mouse_down = [this](const MouseEvent& e) { Image1_MouseDown(e.button, e.x, e.y); };
    Image1->on_mouse_move = [this](const MouseEvent& e) { Image1_MouseMove(e.button, e.x, e.y); };

    Pic1 = &add_surface("Pic1", px(0, 5, 702, 590), true);
    Pic1->set_inner_size(700, 588);
    auto& canvas = Pic1->canvas();
    canvas.set_font(GameOverFont);
    canvas.set_fore_colour(platform::ui::system_colours::WindowText);

    auto text = [this](const char* name, int x, int y, const char* caption, Colour colour,
                       platform::FontSpec font) -> UiLabel& {
        UiLabel& l = add_label(name, px(x, y), caption);
        l.set_fore_colour(colour).set_font(font);
        return l;
    };
    const auto pt12 = arial(12);
    const auto pt12b = arial(12, true);

    // Each player's block: name, spare lives, cash, the shop row.
    for (int r = 0; r < 2; ++r) {
        const int y = r * 136;
        UiLabel& name =
            text(r == 0 ? "Label1" : "Label2", 712, y, r == 0 ? "Player1" : "Player2", Red, pt12);
        UiLabel& life =
            text(r == 0 ? "Label4" : "Label6", 704, y + 24, "Life:", CaptionColour, pt12);
        UiLabel& lives = text(r == 0 ? "LabL1" : "LabL2", 752, y + 24, "2", ValueColour, pt12b);
        UiLabel& cash =
            text(r == 0 ? "Label3" : "Label5", 704, y + 48, "Cash:", CaptionColour, pt12);
        (r == 0 ? Label1 : Label2) = &name;
        (r == 0 ? Label4 : Label6) = &life;
        (r == 0 ? LabL1 : LabL2) = &lives;
        (r == 0 ? Label3 : Label5) = &cash;
        const auto i = static_cast<std::size_t>(r);
        LabC[i] = &text("LabC", 752, y + 48, "0", ValueColour, pt12b);
        LabBy[i] = &text("LabBy", 704, y + 72, "Buy", BuyColour, pt12);
        LabP[i] = &text("LabP", 736, y + 72, "<<", ArrowColour, pt12);
        LabN[i] = &text("LabN", 768, y + 72, ">>", ArrowColour, pt12);
        LabW[i] = &add_label("LabW", px(712, y + 96, 73, 33));
        LabW[i]
            ->set_fore_colour(ItemTextColour)
            .set_font(platform::ui::font("MS Sans Serif", 8.25f));
        LabW[i]->tag = "1";
        for (UiLabel* l : {LabC[i], LabBy[i], LabP[i], LabN[i], LabW[i]}) l->index = r;
        LabBy[i]->on_click = [this, r] { LabBy_Click(r); };
        LabP[i]->on_click = [this, r] { LabP_Click(r); };
        LabN[i]->on_click = [this, r] { LabN_Click(r); };
        // The second click of a double click steps once more.
        LabP[i]->on_dbl_click = [this, r] { LabP_Click(r); };
        LabN[i]->on_dbl_click = [this, r] { LabN_Click(r); };
    }

    Label7 = &text("Label7", 712, 280, "Destroyed", CaptionColour, pt12);
    Label11 = &text("Label11", 712, 304, "Tanks:", CaptionColour, pt12);
    LabNTanks = &text("LabNTanks", 768, 304, "0", ValueColour, pt12b);
    Label8 = &text("Label8", 712, 336, "Time:", Red, pt12b);
    Label9 = &text("Label9", 712, 368, "Stop:", CaptionColour, pt12);
    LabStp = &text("LabStp", 768, 368, "0", ValueColour, pt12b);
    Label10 = &text("Label10", 712, 400, "Base:", CaptionColour, pt12);
    LabB = &text("LabB", 768, 400, "0", ValueColour, pt12b);
    Label12 = &text("Label12", 712, 472, "Level:", CaptionColour, pt12);
    LabLev = &text("LabLev", 768, 472, "1", ValueColour, pt12b);

    // The items of the right-hand panel, each in a thin frame.
    const struct {
        const char* caption;
        int y;
    } items[] = {{"Pause", 432}, {"Next", 496}, {"Restart", 528}, {"Exit", 568}};
    for (int i = 0; i < 4; ++i) {
        UiLabel& l = text("Lab", 720, items[i].y, items[i].caption, ItemColour, arial(14.25f));
        Lab[static_cast<std::size_t>(i)] = &l;
        const auto r = platform::ui::to_pixels(l.bounds());
        add_shape("Shape1", px(712, r.y - 3, 80, r.h + 6)).set_border(ItemColour);
    }
    // Separators between the players, the counters and the items.
    for (int y : {130, 272, 330, 426})
        add_line("Line1", px(704, y).left, px(704, y).top, px(796, y).left, px(796, y).top)
            .set_colour(DecorColour);

    // The confirmation box over the field.
    Pic3 = &add_surface("Pic3", px(272, 272, 289, 81), true);
    Pic3->canvas().set_back_colour(BoxColour);
    Pic3->canvas().clear();
    Pic3->set_border_colour(BoxCaptionColour);
    Pic3->on_mouse_move = [this](const MouseEvent&) { Pic3_MouseMove(); };
    Label13 = &add_label("Label13", px(88, 8), "Are you sure?", Pic3);
    Label13->set_fore_colour(BoxCaptionColour).set_font(pt12b);
    Lab[4] = &add_label("Lab", px(48, 40), "Yes", Pic3);
    Lab[5] = &add_label("Lab", px(176, 40), "No", Pic3);
    for (int i = 4; i < 6; ++i) {
        UiLabel& l = *Lab[static_cast<std::size_t>(i)];
        l.set_fore_colour(ItemColour).set_font(pt12);
        const auto r = platform::ui::to_pixels(l.bounds());
        add_shape("Shape2", px(r.x - 8, r.y - 3, r.w + 16, r.h + 6),
                  platform::ui::ShapeKind::Rectangle, Pic3)
            .set_border(ItemColour);
    }
    Pic3->set_visible(false);

    for (int i = 0; i < 6; ++i) {
        UiLabel& l = *Lab[static_cast<std::size_t>(i)];
        l.index = i;
        l.on_click = [this, i] { Lab_Click(i); };
        l.on_mouse_move = [this, i](const MouseEvent&) { Lab_MouseMove(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { Lab_MouseDown(i); };
        l.on_mouse_up = [this, i](const MouseEvent&) { Lab_MouseUp(i); };
    }

    Timer1 = &add_timer("Timer1", 50);
    Timer1->on_timer = [this] { Timer1_Timer(); };
}

engine::Battle& GameScreen::battle() {
    return *battle_;
}

void GameScreen::DrawB() {
    battle_->DrawB();
}

// ---- loading

void GameScreen::Form_Load() {
    engine::Battle& b = battle();
    const context::Paths& paths = ctx_.paths;
    std::string error;
    if (!Image1->load(paths.background(1), &error))
        std::cerr << (error.empty() ? paths.background(1) + " could not be read" : error) << "\n";

    b.SetN(4);
    b.MaxTank = 10;
    b.Lev = 1;
    b.SizeField();
    b.Snd = {paths.sound("bomb.wav"), paths.sound("tnkdes.wav"), paths.sound("bonus.wav")};
    colours_.capture({Lab.begin(), Lab.end()});
    b.SetNTnk(0);
    b.Sound = true;
    b.Lev = 1;
    b.GameOver = false;
    b.Difc = 1;

    std::string problem;
    upgrades_ = ReadUpgrades(paths.upgrades_file(), &problem);
    if (!problem.empty()) std::cerr << problem << "\n";
    ShowUpgrade(*LabW[0], 1);
    LabW[1]->set_caption(LabW[0]->caption());
    LabW[1]->tag = LabW[0]->tag;

    app().sound().set_file(b.Snd[0]);
    b.FortTime = 30;
    b.StopTime = 30;
    Pic1->canvas().set_scale(0, 0, engine::GridW, engine::GridH);
    ChooseSkin();
}

void GameScreen::ChooseSkin() {
    const context::Paths& paths = ctx_.paths;
    std::string name;
    if (auto in = platform::ListInput::open(paths.skin_choice_file())) in->next_field(name);
    std::string path = paths.default_skin();
    ctx_.skin_name.clear();
    if (!name.empty() && platform::files::exists(paths.skin(name))) {
        ctx_.skin_name = name;
        path = paths.skin(name);
    }
    if (load_skin(path) || path == paths.default_skin()) return;
    std::cerr << "The skin \"" << name << "\" cannot be used; the default skin is loaded.\n";
    ctx_.skin_name.clear();
    load_skin(paths.default_skin());
}

bool GameScreen::load_skin(const std::string& FileName) {
    std::string error;
    const auto skin = platform::load_picture(FileName, &error);
    if (!skin) {
        std::cerr << (error.empty() ? "The skin " + FileName + " could not be read." : error)
                  << "\n";
        return false;
    }
    engine::Battle& b = battle();
    b.Pics = CutSkin(*skin);
    ctx_.tiles = b.Pics.Tiles;
    Pic1->canvas().set_back_colour(b.Pics.BackColour);
    Pic1->canvas().set_fore_colour(TextColourOn(b.Pics.BackColour));
    return true;
}

void GameScreen::Form_Activate() {
    move(ctx_.screen_position.left, ctx_.screen_position.top);
}

// ---- level set-up

bool GameScreen::load_level(bool NGame, int Level, const std::string& FileName) {
    engine::Battle& b = battle();
    std::string error;
    const auto record = FileName.empty()
                            ? engine::read_level(ctx_.paths.levels_file(), Level, &error)
                            : engine::read_map(FileName, &error);
    if (!record) {
        ShowLoadError(error);
        return false;
    }
    b.LoadLevel(NGame, *record);
    level_ready_ = true;
    Lab[1]->set_enabled(false);
    LabLev->set_caption(std::to_string(Level));
    LabStp->set_caption("0");
    LabB->set_caption("0");

    const bool two = b.NTnk() != 0;
    LabL2->set_visible(two);
    LabC[1]->set_visible(two);
    LabW[1]->set_visible(two);
    LabC[0]->set_caption(std::to_string(b.Tnk(0).Cash));
    LabC[1]->set_caption(std::to_string(b.Tnk(-1).Cash));
    for (int r = 0; r < 2; ++r) {
        ShowUpgrade(*LabW[static_cast<std::size_t>(r)], 1);
        LabBy[static_cast<std::size_t>(r)]->set_enabled(CanAfford(r));
    }
    b.DrawTanks(0);
    return true;
}

// The field says why the level is missing, and the tick stays off until a level loads.
void GameScreen::ShowLoadError(const std::string& error) {
    std::cerr << error << "\n";
    level_ready_ = false;
    Timer1->set_enabled(false);

    auto& canvas = Pic1->canvas();
    canvas.clear();
    canvas.set_font(MessageFont);
    auto& fonts = app().fonts();
    const int width = canvas.width_px() - 2 * 14;
    std::vector<std::string> lines{"The level cannot be played:"};
    std::string line;
    std::size_t start = 0;
    while (start <= error.size()) {
        std::size_t end = error.find(' ', start);
        if (end == std::string::npos) end = error.size();
        const std::string word = error.substr(start, end - start);
        const std::string wider = line.empty() ? word : line + " " + word;
        if (!line.empty() && fonts.text_width(wider, MessageFont) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = wider;
        }
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    const float step = static_cast<float>(fonts.line_height(MessageFont)) / 28.0f;
    float y = 0.5f;
    for (const std::string& l : lines) {
        canvas.set_point(0.5f, y, canvas.back_colour());
        canvas.print_text(l);
        y += step;
    }
    canvas.set_font(GameOverFont);
}

// ---- the tick and the keys

void GameScreen::Timer1_Timer() {
    if (!level_ready_) {
        Timer1->set_enabled(false);
        return;
    }
    battle_->Timer1_Timer();
}

engine::KeyTable GameScreen::BoundKeys() const {
    engine::KeyTable keys{};
    for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = ctx_.keys[k];
    return keys;
}

// ---- engine::BattleScreen

void GameScreen::SetCaption(Label label, const std::string& text) {
    switch (label) {
        case Label::Lives1:
            LabL1->set_caption(text);
            break;
        case Label::Lives2:
            LabL2->set_caption(text);
            break;
        case Label::Fort:
            LabB->set_caption(text);
            break;
        case Label::Freeze:
            LabStp->set_caption(text);
            break;
        case Label::Destroyed:
            LabNTanks->set_caption(text);
            break;
    }
}

bool GameScreen::NextEnabled() const {
    return Lab[1]->enabled();
}

void GameScreen::EnableNext() {
    Lab[1]->set_enabled(true);
}

void GameScreen::StopTimer() {
    Timer1->set_enabled(false);
}

// ---- the items Pause, Next, Restart, Exit, Yes, No

void GameScreen::Lab_Click(int index) {
    switch (index) {
        case 0:
            TogglePause();
            break;
        case 1:
            NextLevel();
            break;
        case 2:
            RestartLevel();
            break;
        case 3:
            Timer1->set_enabled(false);
            if (battle_->GameOver) {
                Lab_Click(4);
            } else {
                app().beep();
                Pic3->set_visible(true);
            }
            break;
        case 4:
            Pic3->set_visible(false);
            screens_.show_menu();
            hide();
            break;
        case 5:
            Pic3->set_visible(false);
            Timer1->set_enabled(true);
            break;
        default:
            break;
    }
}

void GameScreen::Lab_MouseMove(int index) {
    colours_.hover(index);
}

void GameScreen::Lab_MouseDown(int index) {
    colours_.press(index);
}

void GameScreen::Lab_MouseUp(int index) {
    colours_.restore(index);
}

void GameScreen::Image1_MouseDown(int, float x, float y) {
    drag_.mouse_down(x, y);
}

void GameScreen::Image1_MouseMove(int button, float x, float y) {
    colours_.reset_hovered(0, 3);
    drag_.drag_all(button, x, y);
}

void GameScreen::Pic3_MouseMove() {
    colours_.reset_hovered(4, 5);
}

void GameScreen::TogglePause() {
    Pic1->set_focus();
    engine::Battle& b = battle();
    if (b.GameOver) return;
    const engine::Time now = b.clock().now();
    if (Timer1->enabled()) {
        Timer1->set_enabled(false);
        b.PauseStart = now;
        return;
    }
    Timer1->set_enabled(true);
    // The timed effects go on with the time they had left.
    const engine::Time d = now - b.PauseStart;
    b.FortStart += d;
    b.StopStart += d;
    for (int s = b.NTnk(); s <= b.N(); ++s) b.ShieldStart(s) += d;
}

void GameScreen::NextLevel() {
    engine::Battle& b = battle();
    b.Lev += 1;
    for (int s = b.NTnk(); s <= 0; ++s) b.Tnk(s).Cash += 15;
    LabC[0]->set_caption(std::to_string(b.Tnk(0).Cash));
    LabC[1]->set_caption(std::to_string(b.Tnk(-1).Cash));
    if (b.Lev > ctx_.level_count) b.Lev = ctx_.level_count;
    if (b.CLev < b.Lev) b.CLev = b.Lev;

    ctx_.settings[context::setting::HighestLevel] = static_cast<std::int16_t>(b.CLev);
    std::string error;
    if (!context::write_settings_record(ctx_.paths.settings_file(), ctx_.settings, &error))
        std::cerr << "The level reached was not saved: " << error << "\n";
    GoToLevel(false, b.Lev, "");
}

void GameScreen::RestartLevel() {
    const int level = battle_->Lev;
    GoToLevel(true, level, level != 0 ? std::string() : ctx_.custom_map);
}

void GameScreen::GoToLevel(bool NGame, int Level, const std::string& FileName) {
    if (screens_.level_intro != nullptr) {
        screens_.level_intro->show_level(battle_->Lev);
        Timer1->set_enabled(false);
        hide();
        load_level(NGame, Level, FileName);
        return;
    }
    // No intro screen: straight back into play.
    Timer1->set_enabled(false);
    const bool loaded = load_level(NGame, Level, FileName);
    show();
    Pic1->set_focus();
    if (loaded) Timer1->set_enabled(true);
}

}  // namespace game
