#pragma once
// The immediate-mode GUI: components draw with it from on_gui(), every frame, in window
// pixels from the top left, over all canvases. Nothing is kept from one frame to the next
// but the colours and font size, which hold until changed.
//
//   void ChopperController::on_gui() {
//       Imgui& gui = *Imgui::of(engine());
//       gui.background_color = {0, 0, 0, 1};
//       gui.box({gui.width() - 410.0f, 10, 400, 180});
//       if (gui.button({25, 25, 200, 50}, "Inverted Controls"))
//           invertedControls = !invertedControls;
//   }
//
// A rect with a negative width or height extends left or up from (x, y); a texture drawn so
// is mirrored. The GUI does not take presses away from canvas buttons under it: both see them.
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/text_layout.hpp"

namespace vw {

class Engine;
class FontCache;
class Input;
class SpriteCache;

class Imgui {
  public:
    Imgui(FontCache& fonts, SpriteCache& sprites, const Input& input)
        : fonts_(fonts), sprites_(sprites), input_(input) {}

    // The one of the engine's UI; null in an engine without one.
    static Imgui* of(Engine& engine);

    int width() const { return list_.width; }
    int height() const { return list_.height; }

    Color color{1, 1, 1, 1};             // tints everything drawn
    Color background_color{1, 1, 1, 1};  // tints boxes and buttons
    Color content_color{1, 1, 1, 1};     // tints text
    int font_size = 14;                  // pixels

    // Text from the rect's top left, wrapped to its width.
    void label(const UiRect& r, std::string_view text);
    // A panel, with its text at the top.
    void box(const UiRect& r, std::string_view text = {});
    // True in the frame a pointer goes down over it.
    bool button(const UiRect& r, std::string_view text = {});
    // The picture stretched over the rect; nothing without one.
    void draw_texture(const UiRect& r, const Asset& sprite);
    void draw_texture(const UiRect& r, const UiImage* image);

    // ---- the UI's side
    // A new frame for a w x h window: empties the list.
    void begin_frame(int w, int h);
    const UiDrawList& draw_list() const { return list_; }

  private:
    void text(const UiRect& r, std::string_view s, HAlign h, VAlign v);
    bool pointer_in(const UiRect& r, bool pressed_now) const;

    FontCache& fonts_;
    SpriteCache& sprites_;
    const Input& input_;
    UiDrawList list_;
};

}  // namespace vw
