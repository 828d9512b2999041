/*
 * Draws immediate-mode widgets by adding quads and text straight to one list, in call order, so
 * later calls lie over earlier ones. begin_frame empties the list and sets the window size, so it
 * has to run before the frame's first widget. A button reads the pointers during its own call and
 * returns the answer at once; no widget keeps a record of itself.
 */
#include "platform/ui/imgui.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/font.hpp"
#include "platform/ui/sprite_cache.hpp"
#include "platform/ui/text_layout.hpp"
#include "platform/ui/ui_space.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw {

namespace {

// Grey panels that the background colour tints, so black stays black and red reads red.
constexpr Color kBoxBase{0.5f, 0.5f, 0.5f, 0.7f};
constexpr Color kButtonBase{0.6f, 0.6f, 0.6f, 0.85f};
constexpr Color kButtonHeld{0.8f, 0.8f, 0.8f, 0.9f};
constexpr float kPadding = 2;

Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The rect with positive sizes, and whether each axis was mirrored.
UiRect positive(const UiRect& r, bool& flip_x, bool& flip_y) {
    // A width of -50 at x 200 becomes x 150 with width 50, flipped. A size of 0 counts as not
    // flipped.
    flip_x = r.w < 0;
    flip_y = r.h < 0;
    return {flip_x ? r.x + r.w : r.x, flip_y ? r.y + r.h : r.y, std::abs(r.w), std::abs(r.h)};
}

UiRect positive(const UiRect& r) {
    bool fx, fy;
    return positive(r, fx, fy);
}

}  // namespace

Imgui* Imgui::of(Engine& engine) {
    UiSystem* ui = engine.system<UiSystem>();
    return ui ? &ui->gui() : nullptr;
}

void Imgui::begin_frame(int w, int h) {
    list_.clear();
    list_.width = w;
    list_.height = h;
}

bool Imgui::pointer_in(const UiRect& r, bool pressed_now) const {
    for (const Input::Pointer& p : input_.pointers())
        if ((pressed_now ? p.pressed : p.down) && contains(r, p.position)) return true;
    return false;
}

void Imgui::text(const UiRect& r, std::string_view s, HAlign h, VAlign v) {
    if (s.empty()) return;
    const FontAtlas* atlas = fonts_.atlas({}, font_size);
    // Without a readable font the text is skipped, while boxes and buttons still draw their
    // panels.
    if (!atlas) return;
    TextStyle st;
    st.h = h;
    st.v = v;
    st.color = content_color * color;
    // The padding comes off both sides: a rect 100 wide leaves 96 for the text.
    UiRect inner{r.x + kPadding, r.y + kPadding, r.w - 2 * kPadding, r.h - 2 * kPadding};
    draw_text(list_, *atlas, s, inner, st);
}

void Imgui::label(const UiRect& r, std::string_view s) {
    text(positive(r), s, HAlign::left, VAlign::top);
}

void Imgui::box(const UiRect& r, std::string_view s) {
    UiRect p = positive(r);
    list_.add_quad(p, {0, 0, 1, 1}, kBoxBase * background_color * color, nullptr);
    text(p, s, HAlign::center, VAlign::top);
}

bool Imgui::button(const UiRect& r, std::string_view s) {
    UiRect p = positive(r);
    list_.add_quad(p, {0, 0, 1, 1},
                   (pointer_in(p, false) ? kButtonHeld : kButtonBase) * background_color * color,
                   nullptr);
    text(p, s, HAlign::center, VAlign::middle);
    // The colour follows p.down and the result p.pressed, so a held pointer keeps the button light
    // without triggering it again.
    return pointer_in(p, true);
}

void Imgui::draw_texture(const UiRect& r, const Asset& sprite) {
    draw_texture(r, sprites_.get(sprite));
}

void Imgui::draw_texture(const UiRect& r, const UiImage* image) {
    if (!image) return;
    bool fx, fy;
    UiRect p = positive(r, fx, fy);
    // The mirroring is done in the texture coordinates: starting at 1 with a size of -1 runs from
    // 1 back to 0, while the rect keeps positive sizes.
    list_.add_quad(p, {fx ? 1.0f : 0.0f, fy ? 1.0f : 0.0f, fx ? -1.0f : 1.0f, fy ? -1.0f : 1.0f},
                   color, image);
}

}  // namespace vw
