#pragma once
// The part of a rect that an image's fill amount reveals, as quads with matching texture
// coordinates.
#include "platform/ui/draw_list.hpp"
#include "platform/ui/image.hpp"

namespace vw {

// `r` in pixels from the top left; `uv` the texture coordinates of the whole rect.
void add_filled(UiDrawList& out, const UiRect& r, const UiRect& uv, Color c, const UiImage* image,
                ImageFill method, float amount, bool reverse);

}  // namespace vw
