/*
 * Builds the frame's draw list from the scene's UI. The layout pass calls DrawVisitor for parents
 * before children, and it appends quads in that order, so later elements cover earlier ones.
 * Images, texts and sliders are drawn from their components, with colours faded by the opacity
 * inherited through the node. The immediate-mode GUI's list goes on last and so lies over the
 * canvases.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/image_fill.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/save_notice.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_layout.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw {

namespace {

Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// The largest rect of the picture's shape that fits, centred.
UiRect fit(const UiRect& r, const UiImage& img) {
    // Keeps the divisions below away from zero; an empty picture or box returns the box as it is.
    if (img.width <= 0 || img.height <= 0 || r.w <= 0 || r.h <= 0) return r;
    float aspect = static_cast<float>(img.width) / img.height;
    // A 200 x 100 picture in a 100 x 100 box has aspect 2, so w = min(100, 200) = 100, h = 50, and
    // it moves down by 25.
    float w = std::min(r.w, r.h * aspect), h = w / aspect;
    return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

// Relies on TextAlign listing three columns per row: lower_center is 7, so 7 % 3 = 1 is center and
// 7 / 3 = 2 is bottom in v_align(). Reordering the enum breaks both.
HAlign h_align(TextAlign a) {
    int i = static_cast<int>(a) % 3;
    return i == 0 ? HAlign::left : i == 1 ? HAlign::center : HAlign::right;
}

VAlign v_align(TextAlign a) {
    int i = static_cast<int>(a) / 3;
    return i == 0 ? VAlign::top : i == 1 ? VAlign::middle : VAlign::bottom;
}

}  // namespace

class UiSystem::DrawVisitor final : public UiVisitor {
  public:
    explicit DrawVisitor(UiSystem& ui) : ui_(ui) {}

    void visit(const UiNode& n) override {
        if (n.alpha <= 0) return;
        for (const auto& c : n.object->components()) {
            if (!c->alive() || !c->enabled()) continue;
            // Types are compared exactly, so a class derived from Image, Text or Slider is not
            // drawn here.
            const TypeInfo* t = &c->type();
            if (t == &type_of<Image>())
                draw(n, static_cast<const Image&>(*c));
            else if (t == &type_of<Text>())
                draw(n, static_cast<const Text&>(*c));
            else if (t == &type_of<Slider>())
                draw(n, static_cast<const Slider&>(*c));
        }
    }

  private:
    void draw(const UiNode& n, const Image& image) {
        const UiImage* picture = ui_.sprites_.get(image.sprite);
        Color c = faded(image.color, n.alpha);
        // HitVisitor sets this link during begin_frame(), so the button's tint and pressed picture
        // appear only once that pass has run.
        if (const Button* b = image.shows_state_of.get()) {
            c = c * b->state_color();
            if (b->pressed() && b->pressed_sprite) picture = ui_.sprites_.get(b->pressed_sprite);
        }
        if (c.a <= 0) return;
        UiRect r = image.preserve_aspect && picture ? fit(n.screen, *picture) : n.screen;
        add_filled(ui_.list_, r, {0, 0, 1, 1}, c, picture, image.fill_method, image.fill_amount,
                   image.fill_reverse);
    }

    void draw(const UiNode& n, const Text& text) {
        if (text.text.empty() || text.color.a * n.alpha <= 0) return;
        // The atlas follows the canvas's scale; an element's own scale (an animation) only
        // stretches the glyphs, so a growing label does not make an atlas per frame.
        int pixels = static_cast<int>(std::lround(text.font_size * n.canvas_scale));
        const FontAtlas* atlas = ui_.fonts_.atlas(text.font, pixels);
        if (!atlas) return;
        TextStyle st;
        st.h = h_align(text.alignment);
        st.v = v_align(text.alignment);
        st.wrap = text.wrap;
        st.line_spacing = text.line_spacing;
        // Divides the canvas's share out again: canvas scale 2 and own scale 1.5 give 3 / 2 = 1.5
        // on top of the atlas. The absolute value keeps glyphs upright under a negative scale.
        st.scale = n.canvas_scale > 0 ? std::abs(n.space.scale.y) / n.canvas_scale : 1;
        st.color = faded(text.color, n.alpha);
        draw_text(ui_.list_, *atlas, text.text, n.screen, st);
    }

    void draw(const UiNode& n, const Slider& s) {
        if (s.fill_rect) return;  // its own pictures show it
        ui_.list_.add_quad(n.screen, {0, 0, 1, 1}, faded(s.background_color, n.alpha), nullptr);
        bool vertical = s.direction == SliderDirection::bottom_to_top ||
                        s.direction == SliderDirection::top_to_bottom;
        bool reverse = s.direction == SliderDirection::right_to_left ||
                       s.direction == SliderDirection::top_to_bottom;
        // Uses normalized() rather than the raw value, so the bar stays inside its rect, and an
        // empty range draws as 0.
        add_filled(ui_.list_, n.screen, {0, 0, 1, 1}, faded(s.fill_color, n.alpha), nullptr,
                   vertical ? ImageFill::vertical : ImageFill::horizontal, s.normalized(), reverse);
    }

    UiSystem& ui_;
};

void UiSystem::render() {
    // Comes first so that the caches are filled before the draw pass asks them for pictures and
    // atlases.
    preload_if_new_scene();
    list_.clear();
    list_.width = width_;
    list_.height = height_;
    DrawVisitor v(*this);
    layout_.run(engine_, width_, height_, v);
    // Must come before the append, which is what carries the notice into this frame's list.
    draw_save_notice(gui_, engine_.prefs());
    list_.append(gui_.draw_list());
}

}  // namespace vw
