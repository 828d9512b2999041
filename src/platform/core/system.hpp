#pragma once
// An engine module that takes part in the frame: input, physics, rendering, audio and the
// preferences store plug in here, so the core knows none of their libraries.
namespace vw {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void begin_frame() {}               // input
    virtual void physics_step(float /*dt*/) {}  // after every component's fixed_update
    virtual void render() {}                    // after late_update and on_gui
    virtual void end_frame() {}                 // after destruction and scene switches
    virtual void application_pause(bool /*paused*/) {}
    virtual void scene_unloading() {}  // before a scene's objects are destroyed
};

}  // namespace vw
