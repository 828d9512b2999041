// The pilot's readouts in the immediate-mode GUI: the development readout with its throttle
// bars and control-scheme button, and the dashboard with throttle, altitude, the climb-rate
// arrow and the altitude bar over its scale. Texts are formatted on the stack: the GUI is
// drawn every frame and must not allocate.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "modes/chopper_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/imgui.hpp"

namespace vw {

namespace {
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kYellow{1, 0.92f, 0.016f, 1};

struct Line {
    char text[64];
    std::string_view view() const { return text; }
};

// "Name" followed by the value rounded up to a whole number.
Line whole(const char* name, float value) {
    Line l;
    std::snprintf(l.text, sizeof l.text, "%s%d", name, static_cast<int>(std::ceil(value)));
    return l;
}

// At least three digits before the point, one after ("007.5", "-012.0").
Line padded(float value) {
    Line l;
    std::snprintf(l.text, sizeof l.text, "%s%05.1f", value < 0 ? "-" : "", std::abs(value));
    return l;
}

Line one_decimal(float value) {
    Line l;
    std::snprintf(l.text, sizeof l.text, "%.1f", value);
    return l;
}
}  // namespace

void ChopperController::on_gui() {
    Imgui* gui = Imgui::of(engine());
    // Only for the pilot: not over the garage, where the showroom switches its preview off,
    // nor after the run has ended and taken the controls.
    if (!gui || !canControl) return;
    const float w = static_cast<float>(gui->width());
    const float h = static_cast<float>(gui->height());
    if (demoGUI) debug_readout(w);
    if (dashBoard) dashboard(w, h, engine().time().delta_time());
}

void ChopperController::debug_readout(float width) {
    Imgui& gui = *Imgui::of(engine());
    const float x = width - 400 - guiWidth;
    gui.background_color = kBlack;
    gui.box({width - 410 - guiWidth, 10, 400, 180});
    gui.label({x, 10, 400, 150}, whole("Altitude : ", altitude).view());
    gui.label({x, 30, 400, 150}, whole("Air Speed : ", airSpeed).view());
    gui.label({x, 50, 400, 150}, whole("Gyroscope Degree: ", gyro).view());
    gui.label({x, 70, 400, 150}, whole("Pitch Degree: ", pitchAngle).view());
    gui.label({x, 90, 400, 150}, whole("Yaw Torque : ", YawTorque * yawSpeed).view());
    gui.label({x, 110, 400, 150}, whole("Roll Torque: ", RollTorque * rollInput).view());
    // Bars that grow upwards from y 165: positive throttle blue, negative red.
    gui.background_color = kBlue;
    gui.button({width - 30 - guiWidth, 165, 10, std::clamp(motorInput * -100, -100.0f, 0.0f)});
    gui.background_color = kRed;
    gui.button({width - 45 - guiWidth, 165, 10, std::clamp(motorInput * 100, -100.0f, 0.0f)});
    // The caption changes; which scheme the flight should use is still open.
    if (gui.button({25, 25, 200, 50},
                   invertedControls ? "Preferred Controls" : "Inverted Controls"))
        invertedControls = !invertedControls;
}

void ChopperController::dashboard(float width, float height, float dt) {
    Imgui& gui = *Imgui::of(engine());
    if (!altitudeIndicator || !altitudeScale || !arrowIndicator) {
        engine().log().error(game_object().path() +
                             ": ChopperController: one of the dashboard images (altitudeIndicator, "
                             "altitudeScale, arrowIndicator) is missing");
        return;
    }
    const float climb = rigid ? rigid->velocity().y : 0.0f;
    altitudeSpeedIndicator =
        lerp(altitudeSpeedIndicator, std::clamp(climb * -10 + 350, -550.0f, 550.0f), dt);

    gui.background_color = kWhite;
    gui.label({200, 350, 50, 50}, one_decimal(motorInput).view());
    gui.button({190, 350, 45, 30});
    gui.label({width - 250, 350, 50, 50}, padded(altitude).view());
    gui.button({width - 260, 350, 70, 30});
    gui.draw_texture({width - 210, altitudeSpeedIndicator, 25, 25}, arrowIndicator);

    gui.background_color = kYellow;
    // A bar that grows upwards with height, at most 400 pixels.
    gui.draw_texture({width - 180, height - 350, 10, std::clamp(altitude * -2, -400.0f, 0.0f)},
                     altitudeIndicator);
    gui.draw_texture({width - 185, height - 675, 20, 350}, altitudeScale);
}

}  // namespace vw
