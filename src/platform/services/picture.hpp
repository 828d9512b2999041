#pragma once
// Pictures that come from a service (a profile picture) made usable by the user interface:
// cut to an area, and kept as a PNG file that an Image can show as its sprite.
#include <string>

#include "platform/core/values.hpp"
#include "platform/services/social.hpp"

namespace vw {

// The area (x, y, w, h) of `p`, rows from the top; parts outside `p` are transparent.
Picture crop_picture(const Picture& p, int x, int y, int w, int h);

// Reads a PNG into memory; false with `error` naming the file.
bool read_picture(const std::string& file, Picture& out, std::string& error);

// `p` scaled to w x h (nearest pixel).
Picture scale_picture(const Picture& p, int w, int h);

// Writes `p` into `dir` under a name made from its content (the same picture is one file,
// a changed picture a new one, so a sprite cache never shows a stale one) and returns the
// sprite for it. False with `error` when it cannot be written.
bool picture_sprite(const Picture& p, const std::string& dir, Asset& out, std::string& error);

}  // namespace vw
