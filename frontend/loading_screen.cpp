#include "frontend/loading_screen.h"

#include "context/screen_layout.h"

namespace frontend {

using namespace context::layout;

LoadingScreen::LoadingScreen(platform::ui::App& app, context::GameContext& ctx,
                             context::Screens& screens)
    : Screen(app, ctx, screens, "loading screen", 7155, 2655) {
    set_back_colour(rgb(113, 113, 154));

    logo_ = &add_picture("logo", tw(240, 120, 2385, 2385));
    logo_error_ = context::load_picture(*logo_, ctx_.paths.logo(), "the logo ");

    title_ = &add_label("title", tw(2640, 120, 4335, 1455), "Bulwark");
    title_->set_fore_colour(Lavender).set_font(arial(72, true, true));
    // The title at 72 points is wider than its label; it is set smaller until the whole
    // word fits rather than being cut off.
    context::shrink_to_fit(*title_, app.fonts());

    loading_caption_ = &add_label("loading", tw(3120, 1680, 2295, 375), "L  o  a  d  i  n  g");
    loading_caption_->set_fore_colour(LightYellow).set_font(arial(15.75f));

    status_ = &add_label("status", tw(3120, 2160, 3375, 375), "Form");
    status_->set_fore_colour(LightYellow).set_font(arial(15.75f));
}

LoadingScreen::~LoadingScreen() = default;

}  // namespace frontend
