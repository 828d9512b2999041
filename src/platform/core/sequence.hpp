#pragma once
// Timed sequences: C++20 coroutines run by the engine's scheduler.
//
//   Sequence GameOver(bool crashed) {
//       hide_display();
//       co_await wait(3.25f);   // scaled seconds
//       show_total();
//   }
//   start_sequence("GameOver", GameOver(false));
//
// A sequence is owned by the scheduler once started; its frame is destroyed when it
// finishes, is stopped by name, or its component's object is deactivated or destroyed, so
// its code never runs on a dead component. Awaitables are made by the factory functions
// below (never co_await a braced temporary: g++ 12 miscompiles that).
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace vw {

class Scheduler;

enum class WaitKind : std::uint8_t { scaled, unscaled, next_frame, end_of_frame };

class Sequence {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames are recycled: gear changes, crashes and pick-ups start sequences during a run.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        // Tops the recycled frames of the common sizes up to a few spare ones, for when
        // allocating is allowed (a scene has just started), so that more sequences at once
        // than ever before still find a frame. Nothing in the sanitised build.
        static void keep_spare_frames();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    ~Sequence() { reset(); }

    // Hands the coroutine over (to the scheduler).
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// What a suspended sequence waits for; filled in by the awaiters.
struct WaitRequest {
    WaitKind kind = WaitKind::next_frame;
    std::int64_t micros = 0;  // for scaled/unscaled waits: the duration
};

class Awaiter {
  public:
    explicit Awaiter(WaitRequest request) : request_(request) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}

  private:
    WaitRequest request_;
};

// Scaled seconds (stops while the time scale is 0).
Awaiter wait(double seconds);
// Real seconds, unaffected by the time scale.
Awaiter wait_realtime(double seconds);
// Resumes in the next frame's sequence phase.
Awaiter next_frame();
// Resumes after rendering, at the end of the current frame.
Awaiter end_of_frame();

}  // namespace vw
