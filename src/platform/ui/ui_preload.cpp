// What the interface of a newly loaded scene will show, read before it shows: every
// picture of every image and button, and every text's font at the size its canvas draws it,
// hidden panels included. A panel that opens late in a run (the win board, a label of a
// size not seen yet) then costs no decoding inside that frame, and the caches are full by
// the end of the load instead of growing through the run.
#include <cmath>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw {

namespace {

// The outermost canvas above `o` (or on it), which sets the scale its text is drawn at.
const Canvas* root_canvas(const GameObject& o) {
    const Canvas* root = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (const Canvas* c = UiLayout::find<Canvas>(t->game_object(), false)) root = c;
    return root;
}

}  // namespace

void UiSystem::preload_if_new_scene() {
    const int scene = engine_.active_scene().id();
    if (scene == preloaded_scene_ && width_ == preloaded_size_[0] && height_ == preloaded_size_[1])
        return;
    preloaded_scene_ = scene;
    preloaded_size_[0] = width_;
    preloaded_size_[1] = height_;

    std::vector<Image*> images;
    engine_.find_objects_of_type<Image>(images, true);
    for (Image* image : images)
        if (image->sprite) sprites_.get(image->sprite);
    std::vector<Button*> buttons;
    engine_.find_objects_of_type<Button>(buttons, true);
    for (Button* button : buttons)
        if (button->pressed_sprite) sprites_.get(button->pressed_sprite);
    std::vector<Text*> texts;
    engine_.find_objects_of_type<Text>(texts, true);
    for (Text* text : texts)
        if (const Canvas* canvas = root_canvas(text->game_object()))
            fonts_.atlas(text->font, static_cast<int>(std::lround(
                                         text->font_size * canvas->scale_for(width_, height_))));
}

}  // namespace vw
