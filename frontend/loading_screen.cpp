#include "frontend/loading_screen.h"

namespace frontend {

using platform::rgb;
using platform::ui::arial;
using platform::ui::tw;

LoadingScreen::LoadingScreen(platform::ui::App& app, context::GameContext& ctx,
                             context::Screens& screens)
    : Screen(app, ctx, screens, "loading screen", 7155, 2655) {
    set_back_colour(rgb(113, 113, 154));

    Image1 = &add_picture("background", tw(240, 120, 2385, 2385));
    const std::string logo = ctx_.paths.logo();
    if (!Image1->load(logo, &logo_error_) && logo_error_.empty())
        logo_error_ = "the logo " + logo + " could not be read";

    Label1 = &add_label("Label1", tw(2640, 120, 4335, 1455), "Bulwark");
    Label1->set_fore_colour(rgb(192, 192, 255)).set_font(arial(72, true, true));
    // The title at 72 points is wider than its label; it is set smaller until the whole
    // word fits rather than being cut off.
    for (float pt = 72; pt > 8 && app.fonts().text_width(Label1->caption(), Label1->font()) >
                                      Label1->form_rect().w;
         pt -= 0.75f)
        Label1->set_font(arial(pt - 0.75f, true, true));

    Label2 = &add_label("Label2", tw(3120, 1680, 2295, 375), "L  o  a  d  i  n  g");
    Label2->set_fore_colour(rgb(255, 255, 192)).set_font(arial(15.75f));

    LabL = &add_label("LabL", tw(3120, 2160, 3375, 375), "Form");
    LabL->set_fore_colour(rgb(255, 255, 192)).set_font(arial(15.75f));
}

LoadingScreen::~LoadingScreen() = default;

}  // namespace frontend
