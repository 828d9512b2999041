#pragma once
// Runs timed sequences: resumes each when its wait is over and destroys it when it ends or
// its owner goes away.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace vw {

class Component;
class Log;
class Time;

class Scheduler {
  public:
    Scheduler(Log& log, Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Takes the sequence and runs its first step at once.
    void start(Component& owner, std::string_view name, Sequence sequence);
    void stop(const Component& owner, std::string_view name);
    void stop_all(const Component& owner);
    bool running(const Component& owner, std::string_view name) const;
    std::size_t count() const { return live_; }

    // Frame phases.
    void run_due();
    void run_end_of_frame();

    // A scene was loaded: once its first frames have started what it starts, spare
    // sequence frames are made for what a run starts later.
    void scene_loaded() { frames_until_spares_ = kFramesUntilSpares; }

    // Called by the awaiters of a suspending sequence.
    void suspend(std::uint32_t slot, WaitRequest request);

  private:
    struct Slot {
        Sequence::Handle handle;
        Ref<Component> owner;
        const Component* owner_ptr = nullptr;  // identity for stop(), even once dead
        std::string name;
        WaitKind kind = WaitKind::next_frame;
        std::int64_t deadline_us = 0;
        std::int64_t frame = 0;  // frame in which it last suspended
        bool running = false;
        bool suspended_in_end_phase = false;
        bool cancelled = false;
    };

    void resume(std::uint32_t index);
    void finish(std::uint32_t index);
    void cancel(std::uint32_t index);
    bool owner_can_run(const Slot& s) const;
    void run_phase(bool end_of_frame);

    Log& log_;
    Time& time_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    bool in_end_phase_ = false;
    static constexpr int kFramesUntilSpares = 2;
    int frames_until_spares_ = kFramesUntilSpares;
};

}  // namespace vw
