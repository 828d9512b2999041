#pragma once
// Lays text out in a box and adds its glyphs to a draw list: lines break at '\n' and, when
// wrapping, between words that would overflow the box; lines then align inside the box.
// Text that does not fit runs over the box rather than disappearing. No memory is kept:
// a frame of unchanged text allocates nothing.
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/font.hpp"

namespace vw {

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

struct TextStyle {
    HAlign h = HAlign::left;
    VAlign v = VAlign::top;
    bool wrap = true;
    float line_spacing = 1;
    float scale = 1;  // glyphs drawn this many times the atlas size
    Color color{1, 1, 1, 1};
};

// `box` in pixels from the top left.
void draw_text(UiDrawList& out, const FontAtlas& atlas, std::string_view utf8, const UiRect& box,
               const TextStyle& style);

// Width and height in pixels that the text needs, unwrapped unless `max_width` > 0.
Vec2 measure_text(const FontAtlas& atlas, std::string_view utf8, const TextStyle& style,
                  float max_width = 0);

// The next character of UTF-8 text at `i`, moving `i` past it; broken bytes read as U+FFFD.
char32_t next_codepoint(std::string_view s, std::size_t& i);

}  // namespace vw
