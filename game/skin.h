#pragma once
#include "engine/world.h"
#include "platform/core/image.h"

namespace game {

// Cuts a skin bitmap into the field's pictures: tiles, tanks, appearance and explosion
// frames, the bonus, shots, the impact, and the field colour from the pixel (421, 83), the
// bottom-right one of the classic 422 x 84 layout. A skin 196 pixels tall also holds each
// player's own tanks below that layout; a shorter one (every skin made before) gives none.
// Every piece is exactly its rectangle of the layout; parts of a rectangle outside a bitmap
// smaller than 422 x 84 come out black, as does the field colour then.
engine::FieldPictures cut_skin(const platform::Image& skin);

}  // namespace game
