/*
 * Paints a warning bar through the shared GUI while saving fails, sized from the window, then
 * hands the GUI back with the style it came with.
 */
#include "platform/ui/save_notice.hpp"

#include <algorithm>

#include "platform/store/preferences.hpp"
#include "platform/ui/imgui.hpp"

namespace vw {

bool draw_save_notice(Imgui& gui, const Preferences& prefs) {
    if (!prefs.saving_failed()) return false;
    // The GUI keeps its colours and font size for the components that draw next frame.
    const Color color = gui.color, background = gui.background_color, content = gui.content_color;
    const int font_size = gui.font_size;
    gui.color = {1, 1, 1, 1};
    gui.background_color = {0.55f, 0.08f, 0.06f, 0.92f};
    gui.content_color = {1, 1, 1, 1};
    // A window 1080 pixels high gives 1080 / 40 = 27, so the box is 27 * 3.2 = 86.4 high; below
    // 600 pixels the size stays at 14.
    gui.font_size = std::max(14, gui.height() / 40);
    const float w = std::min(gui.width() * 0.6f, 760.0f), h = gui.font_size * 3.2f;
    const float x = (gui.width() - w) / 2, y = gui.font_size * 0.6f;
    gui.box({x, y, w, h});
    gui.label({x + gui.font_size * 0.6f, y + gui.font_size * 0.45f, w - gui.font_size * 1.2f, h},
              kSaveNoticeText);
    gui.color = color;
    gui.background_color = background;
    gui.content_color = content;
    gui.font_size = font_size;
    return true;
}

}  // namespace vw
