#include "ui/fps_display.hpp"

#include <cstdio>

#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/text.hpp"

namespace vw {

VW_COMPONENT(FPSDisplay) {
    t.field("updateInterval", &FPSDisplay::updateInterval).unit("s").range(0.01, 60);
    t.field("accum", &FPSDisplay::accum).state();
    t.field("frames", &FPSDisplay::frames).state();
    t.field("timeleft", &FPSDisplay::timeleft).state();
    t.field("fps", &FPSDisplay::fps).state();
    t.field("label", &FPSDisplay::label);
}

void FPSDisplay::start() {
    timeleft = updateInterval;
}

void FPSDisplay::update() {
    const bool on = engine().prefs().get_int(kShowFpsKey) == 1;
    if (Text* text = label.get())
        if (text->game_object().active_self() != on) text->game_object().set_active(on);
    // Real time, not game time: scaled frame time is 0 during a pause, and the meter would
    // divide by it. While the game runs the two give the same rate.
    count_frame(engine().time().unscaled_delta_time());
}

void FPSDisplay::count_frame(float seconds) {
    if (seconds <= 0) return;
    timeleft -= seconds;
    accum += 1.0f / seconds;
    ++frames;
    // Within a microsecond counts as reached: float sums of 1/50 s land a hair off 0.
    if (timeleft > 1e-6f) return;
    fps = accum / static_cast<float>(frames);
    if (Text* text = label.get()) {
        char line[32];
        std::snprintf(line, sizeof line, "%.2f FPS", static_cast<double>(fps));
        text->text = line;  // the string keeps its buffer, so this is no allocation
    }
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

}  // namespace vw
