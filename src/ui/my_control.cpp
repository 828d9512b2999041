/*
 * Moves its object by writing straight to the transform, one step per call, so the caller sets the
 * pace; start registers the component as the instance that Instance hands out.
 */
#include "ui/my_control.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/singleton.hpp"
#include "state/scene_mode.hpp"

namespace vw {

VW_COMPONENT(MyControl) {
    t.field("XRange", &MyControl::XRange).unit("m").range(0, 100);
    t.field("MoveSpeed", &MyControl::MoveSpeed).unit("m/s").range(0, 100);
    t.op("LeftRightSwitchingKeyBoard", &MyControl::LeftRightSwitchingKeyBoard);
    t.op("Move", &MyControl::Move);
}

MyControl* MyControl::Instance(Engine& engine) {
    return SceneSingleton<MyControl>::remembered(engine);
}

void MyControl::start() {
    SceneSingleton<MyControl>::set(engine(), this);
}

void MyControl::LeftRightSwitchingKeyBoard(float axis) {
    const SceneMode* scene = scene_mode(engine());
    if (!scene || scene->game_type() != GameType::highwayMode) return;
    const float step = MoveSpeed * engine().time().delta_time();
    const float x = transform().position().x;
    float side = 0;
    // The band is tested before the step and only on the side being steered to: with XRange 4, an
    // object at x 4.01 ignores a positive axis but can still come back.
    if (axis > 0 && x < XRange)
        side = step;
    else if (axis < 0 && x > -XRange)
        side = -step;
    else
        return;
    // The step is built on the object's own axes and turned to its heading; at MoveSpeed 1 a 0.02
    // s frame gives 0.02 sideways and 0.1 forward.
    transform().translate(transform().transform_direction({side, 0, step * 5}));
}

void MyControl::Move(float speed) {
    transform().translate(transform().forward() * speed);
}

}  // namespace vw
