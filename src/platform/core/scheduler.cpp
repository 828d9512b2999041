/*
 * Holds each live coroutine in a numbered slot and resumes it when its recorded wait is over.
 * Starting a sequence takes its handle, writes the scheduler and slot number into the promise and
 * runs the first step at once. When a step awaits, the awaiter records the wait in that slot and
 * control returns to the scheduler. Two phases per frame then scan the slots, one for timed and
 * next-frame waits, one for end-of-frame waits. Finished slots go to a free list for reuse, so an
 * index outlives the sequence it once named.
 */
#include "platform/core/scheduler.hpp"

#include "platform/core/component.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/core/time.hpp"

namespace vw {

void Awaiter::await_suspend(Sequence::Handle h) noexcept {
    auto& p = h.promise();
    if (p.scheduler) p.scheduler->suspend(p.slot, request_);
}

Awaiter wait(double seconds) {
    // Adding 0.5 before the cast rounds non-negative durations to the nearest microsecond: 3.25 s
    // becomes 3250000.
    return Awaiter({WaitKind::scaled, static_cast<std::int64_t>(seconds * 1e6 + 0.5)});
}
Awaiter wait_realtime(double seconds) {
    return Awaiter({WaitKind::unscaled, static_cast<std::int64_t>(seconds * 1e6 + 0.5)});
}
Awaiter next_frame() {
    return Awaiter({WaitKind::next_frame, 0});
}
Awaiter end_of_frame() {
    return Awaiter({WaitKind::end_of_frame, 0});
}

namespace {
// Sequences alive at once that fit without growing the lists. A reused slot keeps its name's
// room, and the game's names are short enough for a string's own.
constexpr std::size_t kSlots = 128;
}  // namespace

Scheduler::Scheduler(Log& log, Time& time) : log_(log), time_(time) {
    slots_.reserve(kSlots);
    free_.reserve(kSlots);
}

Scheduler::~Scheduler() {
    for (Slot& s : slots_)
        if (s.handle) s.handle.destroy();
}

void Scheduler::start(Component& owner, std::string_view name, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Every slot may come back to the free list: finishing one never allocates.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    Slot& s = slots_[index];
    s.handle = h;
    s.owner = Ref<Component>(&owner);
    s.owner_ptr = &owner;
    s.name.assign(name);
    s.cancelled = false;
    s.running = false;
    // Must be set before the first resume, because the first co_await reads both to find where to
    // record its wait.
    h.promise().scheduler = this;
    h.promise().slot = index;
    ++live_;
    if (!owner_can_run(s)) {
        finish(index);  // a sequence started on an inactive object never runs
        return;
    }
    resume(index);
}

void Scheduler::suspend(std::uint32_t slot, WaitRequest request) {
    Slot& s = slots_[slot];
    s.kind = request.kind;
    // Remembering the frame keeps a wait from ending in the phase that recorded it, so even
    // wait(0) lasts until a later frame.
    s.frame = time_.frame_count();
    s.suspended_in_end_phase = in_end_phase_;
    if (request.kind == WaitKind::scaled) s.deadline_us = time_.time_us() + request.micros;
    if (request.kind == WaitKind::unscaled)
        s.deadline_us = time_.unscaled_time_us() + request.micros;
}

bool Scheduler::owner_can_run(const Slot& s) const {
    Component* c = s.owner.get();
    return c && c->game_object().active_in_hierarchy() && !c->game_object().destroyed();
}

void Scheduler::resume(std::uint32_t index) {
    // While this is set, stop() from inside the step only marks the slot; destroying a coroutine
    // that is executing is undefined behaviour.
    slots_[index].running = true;
    Sequence::Handle h = slots_[index].handle;
    h.resume();
    // The step may have started other sequences: slots_ may have moved.
    Slot& s = slots_[index];
    s.running = false;
    if (h.done()) {
        // An escaped exception is stored in the promise and the coroutine ends, so done() is true
        // here. It must be logged before finish(), which destroys the promise and clears the name.
        if (auto err = h.promise().error) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Component* c = s.owner.get();
            log_.error(cat("sequence \"", s.name, "\" of ",
                           c ? c->game_object().path() + "/" + c->type_name() : "a component",
                           " failed: ", what));
        }
        finish(index);
    } else if (s.cancelled || !owner_can_run(s)) {
        // The step suspended again, but during it the sequence was stopped or its owner was
        // destroyed or deactivated.
        finish(index);
    }
}

void Scheduler::finish(std::uint32_t index) {
    Slot& s = slots_[index];
    if (s.handle) s.handle.destroy();
    s.handle = nullptr;
    s.owner.reset();
    s.owner_ptr = nullptr;
    s.name.clear();
    free_.push_back(index);
    --live_;
}

void Scheduler::cancel(std::uint32_t index) {
    // A sequence cannot be destroyed while its own step is running: it ends when that
    // step suspends.
    if (slots_[index].running)
        slots_[index].cancelled = true;
    else
        finish(index);
}

void Scheduler::stop(const Component& owner, std::string_view name) {
    // Sequences sharing a name under one owner are all stopped, not just the first.
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].handle && slots_[i].owner_ptr == &owner && slots_[i].name == name &&
            !slots_[i].cancelled)
            cancel(i);
}

void Scheduler::stop_all(const Component& owner) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].handle && slots_[i].owner_ptr == &owner && !slots_[i].cancelled) cancel(i);
}

// True also while the sequence is inside its own step, but false once it is cancelled, even if its
// coroutine still exists.
bool Scheduler::running(const Component& owner, std::string_view name) const {
    for (const Slot& s : slots_)
        if (s.handle && s.owner_ptr == &owner && s.name == name && !s.cancelled) return true;
    return false;
}

void Scheduler::run_phase(bool end_phase) {
    const std::int64_t frame = time_.frame_count();
    const std::size_t n = slots_.size();  // sequences started in this phase wait their turn
    for (std::uint32_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (!s.handle || s.running) continue;
        // Checked before the wait kind, so a sequence whose owner is inactive at either phase is
        // ended, not paused.
        if (s.cancelled || !owner_can_run(s)) {
            finish(i);
            continue;
        }
        bool due = false;
        switch (s.kind) {
            case WaitKind::end_of_frame:
                // A wait made earlier in frame 10 ends in frame 10's end phase; one made during
                // that end phase holds until frame 11, so a loop on end_of_frame() steps once per
                // frame.
                due = end_phase && (s.frame < frame || !s.suspended_in_end_phase);
                break;
            case WaitKind::next_frame:
                due = !end_phase && s.frame < frame;
                break;
            case WaitKind::scaled:
                due = !end_phase && s.frame < frame && time_.time_us() >= s.deadline_us;
                break;
            case WaitKind::unscaled:
                due = !end_phase && s.frame < frame && time_.unscaled_time_us() >= s.deadline_us;
                break;
        }
        // The step may grow slots_ and leave s dangling, so s must not be used after this call.
        if (due) resume(i);
    }
}

void Scheduler::run_due() {
    run_phase(false);
}

void Scheduler::run_end_of_frame() {
    in_end_phase_ = true;
    run_phase(true);
    in_end_phase_ = false;
    // Counts down from 2 after a scene load: the second end phase makes the spares, then the
    // counter stays at 0 until the next load.
    if (frames_until_spares_ > 0 && --frames_until_spares_ == 0)
        Sequence::promise_type::keep_spare_frames();
}

}  // namespace vw
