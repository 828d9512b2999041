/*
 * Breaks UTF-8 text into lines and turns them into glyph quads. One walker, for_each_line(),
 * serves both measuring and drawing, so the two agree on where lines break. draw_text() measures
 * first because vertical alignment needs the whole height, then walks the lines again to place
 * each glyph. Lines are byte ranges into the caller's text, so nothing is copied.
 */
#include "platform/ui/text_layout.hpp"

#include <cmath>

namespace vw {

// Needs i < s.size() on entry, and moves i by at least one byte, so callers' loops end.
char32_t next_codepoint(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte: E2 82 AC has extra = 2 and mask 0x0F, giving 2,
    // then 0x82, then 0x20AC.
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so a '\n' after a cut-off sequence still breaks the
        // line.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

namespace {

struct Line {
    std::size_t begin, end;  // bytes drawn
    // Lies past `end` when a '\n' or the space at the break is swallowed, and equals it when a
    // word is split.
    std::size_t next;        // where the next line starts
    float width;
    bool last;
};

Line next_line(const FontAtlas& atlas, std::string_view s, std::size_t begin, float max_width,
               float scale) {
    float w = 0, width_at_space = 0;
    std::size_t i = begin, space = std::string_view::npos;
    while (i < s.size()) {
        std::size_t at = i;
        char32_t c = next_codepoint(s, i);
        if (c == '\n') return {begin, at, i, w, false};
        float adv = atlas.glyph(c).advance * scale;
        // Spaces may hang over the edge without causing a break. The at > begin test grants each
        // line one character even in a box narrower than it; otherwise the walk would never
        // advance.
        if (max_width > 0 && c != ' ' && w + adv > max_width && at > begin) {
            if (space != std::string_view::npos)
                return {begin, space, space + 1, width_at_space, false};
            return {begin, at, at, w, false};  // one word wider than the box: break inside it
        }
        // Remembers the width before the space, so a line broken here aligns without it.
        if (c == ' ') space = at, width_at_space = w;
        w += adv;
    }
    return {begin, s.size(), s.size(), w, true};
}

template <class Each>
int for_each_line(const FontAtlas& atlas, std::string_view s, float max_width, float scale,
                  Each each) {
    // Empty text has no lines, but "a\n" has two, the second empty.
    if (s.empty()) return 0;
    int n = 0;
    for (std::size_t pos = 0;;) {
        Line l = next_line(atlas, s, pos, max_width, scale);
        each(l, n++);
        if (l.last) return n;
        pos = l.next;
    }
}

}  // namespace

Vec2 measure_text(const FontAtlas& atlas, std::string_view s, const TextStyle& st,
                  float max_width) {
    float widest = 0;
    int lines = for_each_line(atlas, s, st.wrap ? max_width : 0, st.scale,
                              [&](const Line& l, int) { widest = std::max(widest, l.width); });
    float step = atlas.line_height * st.scale * st.line_spacing;
    // Spacing applies between lines only: three lines of height 20 at spacing 1.5 need 2 * 30 + 20
    // = 80.
    return {widest, lines > 0 ? step * (lines - 1) + atlas.line_height * st.scale : 0};
}

void draw_text(UiDrawList& out, const FontAtlas& atlas, std::string_view s, const UiRect& box,
               const TextStyle& st) {
    float max_width = st.wrap ? box.w : 0;
    Vec2 size = measure_text(atlas, s, st, max_width);
    if (size.y == 0) return;
    float step = atlas.line_height * st.scale * st.line_spacing;
    float top = st.v == VAlign::top      ? box.y
                : st.v == VAlign::middle ? box.y + (box.h - size.y) / 2
                                         : box.y + box.h - size.y;
    // Whole pixels keep glyphs of unscaled text crisp.
    bool snap = st.scale == 1;
    for_each_line(atlas, s, max_width, st.scale, [&](const Line& l, int index) {
        float x = st.h == HAlign::left     ? box.x
                  : st.h == HAlign::center ? box.x + (box.w - l.width) / 2
                                           : box.x + box.w - l.width;
        float baseline = top + index * step + atlas.ascent * st.scale;
        if (snap) x = std::round(x), baseline = std::round(baseline);
        for (std::size_t i = l.begin; i < l.end;) {
            const Glyph& g = atlas.glyph(next_codepoint(s, i));
            // A glyph without width adds no quad but still advances the pen.
            if (g.x1 > g.x0)
                out.add_quad({x + g.x0 * st.scale, baseline + g.y0 * st.scale,
                              (g.x1 - g.x0) * st.scale, (g.y1 - g.y0) * st.scale},
                             {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0}, st.color, &atlas.image);
            x += g.advance * st.scale;
        }
    });
}

}  // namespace vw
