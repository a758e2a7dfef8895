#include "frontend/first_game_box.h"

#include <string>

#include "context/high_scores.h"
#include "context/screen_layout.h"
#include "context/settings.h"
#include "platform/core/keycodes.h"

namespace frontend {

using namespace context::layout;

namespace {

constexpr int WidthPx = 480;
constexpr int HeightPx = 200;
constexpr int Easy = 1;

}  // namespace

bool is_first_time(int highest_level, int difficulty) {
    return highest_level <= 1 && difficulty != Easy;
}

FirstGameBox::FirstGameBox(platform::ui::App& app, context::GameContext& ctx,
                           context::Screens& screens)
    : Screen(app, ctx, screens, "first game", platform::ui::twips_from_px(WidthPx),
             platform::ui::twips_from_px(HeightPx)) {
    set_caption("Bulwark");
    add_dialog_face();
    heading_ = &add_label("heading", px(24, 14), "Your first game?");
    heading_->set_fore_colour(LightYellow).set_font(arial(15.75f, true));
    const std::string kept = context::difficulty_name(context::difficulty_in_use(ctx, screens));
    text_ = &add_label("text", px(24, 50, WidthPx - 48, 80));
    text_->set_fore_colour(Lavender);
    context::fit_text(*text_, app.fonts(),
                      "On Easy every enemy tank is slow and falls to one hit, and so does yours. "
                      "On " +
                          kept +
                          " some are fast, some take two hits, some cross water. Options can "
                          "change it later.",
                      arial(12));
    const struct {
        Answer answer;
        const char* name;
        std::string caption;
        int left;
    } answers[] = {{Answer::Easy, "easy", "Play on Easy", 40},
                   {Answer::Keep, "keep", "Keep " + kept, 256}};
    for (const auto& a : answers) {
        Label& l = add_framed_item(a.name, px(a.left, 140, 184, 36), a.caption, arial(14.25f));
        const Answer which = a.answer;
        l.on_click = [this, which] { take(which); };
        l.on_mouse_move = [this, which](const MouseEvent&) { light(which); };
        l.on_mouse_down = [this, which](const MouseEvent&) {
            colours_.press(static_cast<int>(which), platform::colours::Red);
        };
        answers_[static_cast<int>(a.answer)] = &l;
    }
    colours_.capture({answers_[0], answers_[1]});
    on_mouse_down = [this](const MouseEvent& e) { drag_.mouse_down(e.x, e.y); };
    on_mouse_move = [this](const MouseEvent& e) { drag_.drag_form(*this, e.button, e.x, e.y); };
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code); };
    light(Answer::Easy);
}

FirstGameBox::~FirstGameBox() = default;

void FirstGameBox::light(Answer a) {
    colours_.move_highlight(static_cast<int>(lit_), static_cast<int>(a));
    lit_ = a;
}

void FirstGameBox::on_key(int key_code) {
    namespace vk = platform::vk;
    if (show_key_help_on_f1(key_code)) return;
    switch (key_code) {
        case vk::Left:
        case vk::Right:
        case vk::Up:
        case vk::Down:
        case vk::Tab:
            light(lit_ == Answer::Easy ? Answer::Keep : Answer::Easy);
            break;
        case vk::Return:
        case vk::Space:
            take(lit_);
            break;
        case vk::Escape:
            take(Answer::Keep);
            break;
        default:
            break;
    }
}

void FirstGameBox::take(Answer a) {
    if (a == Answer::Easy) {
        ctx_.settings[context::setting::Difficulty] = Easy;
        if (screens_.game != nullptr) screens_.game->battle().set_difficulty(Easy);
    }
    unload();
}

}  // namespace frontend
