#pragma once
// What the layout code of a screen names all the time, in one place: a screen's .cpp says
// `using namespace context::layout;` instead of a block of using-declarations of its own.
#include "context/screen_colours.h"
#include "platform/core/colour.h"
#include "platform/core/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/geometry.h"

namespace context::layout {

using namespace context::screen_colours;
using platform::Colour;
using platform::FontSpec;
using platform::Image;
using platform::rgb;
using platform::ui::Align;
using platform::ui::arial;
using platform::ui::font;
using platform::ui::KeyEvent;
using platform::ui::Label;
using platform::ui::MouseEvent;
using platform::ui::MouseHandler;
using platform::ui::Picture;
using platform::ui::px;
using platform::ui::Shape;
using platform::ui::ShapeKind;
using platform::ui::tw;
using platform::ui::TwipRect;

}  // namespace context::layout
