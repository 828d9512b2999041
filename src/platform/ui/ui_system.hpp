#pragma once
// The user interface's part in the frame.
//
//   begin_frame (after input): lays the canvases out, then hands this frame's pointer
//     presses and releases to buttons and other pointer handlers, so a click runs its
//     operations before the frame's updates see the state it leaves.
//   render (after on_gui): lays out again, for what the frame moved, and fills the draw
//     list: canvases by sort order, then the immediate-mode GUI over them.
//
// Headless runs do all of it; only the renderer, which draws the list, is missing. The
// renderer reads draw_list() after render() and tells the UI the window's size.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/system.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/font.hpp"
#include "platform/ui/image_ids.hpp"
#include "platform/ui/imgui.hpp"
#include "platform/ui/sprite_cache.hpp"
#include "platform/ui/ui_layout.hpp"

namespace vw {

class Component;
class Engine;
class GameObject;
class PointerHandler;
struct TypeInfo;

class UiSystem : public EngineSystem {
  public:
    UiSystem(Engine& engine, Input& input);
    ~UiSystem() override;

    // The window's drawable size in pixels, the same pixels pointers are given in. Headless
    // (and until the renderer says otherwise) 1280x720.
    void set_screen_size(int w, int h);
    int screen_width() const { return width_; }
    int screen_height() const { return height_; }

    // What to draw over this frame's picture, in pixels from the top left.
    const UiDrawList& draw_list() const { return list_; }
    Imgui& gui() { return gui_; }
    SpriteCache& sprites() { return sprites_; }
    FontCache& fonts() { return fonts_; }

    void begin_frame() override;
    void render() override;

    // The topmost element that catches pointers at `position` (pixels) this frame, or null:
    // what a press there would land on, handler or not.
    GameObject* top_at(Vec2 position) const;

  private:
    class HitVisitor;
    class DrawVisitor;
    struct Hit {
        Ref<GameObject> object;
        UiRect screen;
    };
    struct Press {
        int pointer;
        Ref<Component> handler;
    };

    // On the first frame of a scene (or of a window size): see ui_preload.cpp.
    void preload_if_new_scene();
    void dispatch_pointers();
    Component* handler_at(Vec2 position) const;
    PointerHandler* as_handler(Component& c) const;
    void release(std::size_t press, Vec2 position);
    void release_pointer(const Input::Pointer& p);

    Engine& engine_;
    Input& input_;
    int width_ = 1280, height_ = 720;
    UiImageIds ids_;
    SpriteCache sprites_;
    FontCache fonts_;
    Imgui gui_;
    UiLayout layout_;
    UiDrawList list_;
    std::vector<Hit> hits_;  // pointer targets in draw order: the last one is on top
    std::vector<Press> presses_;
    mutable std::unordered_map<const TypeInfo*, bool> handler_types_;
    int preloaded_scene_ = -1;
    int preloaded_size_[2] = {0, 0};
};

}  // namespace vw
