/*
 * Connects a component to the engine services behind it. Switching it on or off delivers the
 * matching hook, and sequences go to the scheduler under the component and a name. Delayed calls
 * take the same path: invoke starts a sequence that waits, then uses call() to look the operation
 * up in the component's type and run it. The engine must have attached the component first, since
 * object_ and type_ are null until then.
 */
#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/core/time.hpp"

namespace vw {

const std::string& Component::type_name() const {
    return type_->name;
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Under an inactive object only the flag changes; activate_tree tests that flag before it
    // delivers on_enable.
    if (!alive() || !object_->active_in_hierarchy()) return;
    if (enabled)
        engine().deliver_enable(*this);
    else
        engine().deliver_disable(*this);
}

void Component::start_sequence(std::string_view name, Sequence sequence) {
    engine().scheduler().start(*this, name, std::move(sequence));
}
void Component::stop_sequences(std::string_view name) {
    engine().scheduler().stop(*this, name);
}
void Component::stop_all_sequences() {
    engine().scheduler().stop_all(*this);
}
bool Component::is_running(std::string_view name) const {
    return engine().scheduler().running(*this, name);
}

namespace {
// The prefix keeps delayed calls apart from sequences started under the operation's own name, so
// cancel_invoke leaves those running.
std::string invoke_name(std::string_view op) {
    return cat("invoke:", op);
}

// The added half rounds instead of truncating: 0.03 held as a float gives 29999.9993, which would
// become 29999 but comes out as 30000.
std::int64_t micros(double seconds) {
    return static_cast<std::int64_t>(seconds * 1e6 + 0.5);
}

// Each repeat is due `rate` after the previous one was due, not after the frame it ran in:
// waiting `rate` from the frame drifts whenever the rate is not a whole number of frames
// (0.03 s at 50 frames a second would call every 0.04 s).
Sequence invoke_sequence(Component* self, std::string op, double delay, double rate) {
    const Time& time = self->engine().time();
    std::int64_t due = time.time_us() + micros(delay);
    co_await wait(delay);
    self->call(op);
    while (rate > 0) {
        due += micros(rate);
        // At 50 frames a second with delay and rate both 0.03, the first call is due at 30000 and
        // runs at 40000; the next is due at 60000, so this waits 0.02 s.
        co_await wait(static_cast<double>(due - time.time_us()) * 1e-6);
        self->call(op);
    }
}
}  // namespace

void Component::invoke(std::string_view name, float delay) {
    // A rate of -1 skips the repeat loop. The name is copied into a string because the sequence
    // outlives the view passed in.
    start_sequence(invoke_name(name), invoke_sequence(this, std::string(name), delay, -1));
}

void Component::invoke_repeating(std::string_view name, float delay, float rate) {
    if (rate <= 0) {
        engine().log().error(cat(game_object().path(), "/", type_name(), ": invoke_repeating \"",
                                 name, "\" needs a rate above 0, got ", rate));
        return;
    }
    start_sequence(invoke_name(name), invoke_sequence(this, std::string(name), delay, rate));
}

void Component::cancel_invoke(std::string_view name) {
    stop_sequences(invoke_name(name));
}
bool Component::is_invoking(std::string_view name) const {
    return is_running(invoke_name(name));
}

bool Component::call(std::string_view name) {
    return call(name, OpArg::none());
}

bool Component::call(std::string_view name, const OpArg& arg) {
    const OpInfo* op = type_->op(name);
    if (!op) {
        engine().log().error(
            cat(game_object().path(), ": ", type_name(), " has no operation \"", name, "\""));
        return false;
    }
    op->call(type_->self(this), arg);
    return true;
}

}  // namespace vw
