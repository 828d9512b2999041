#include "app/input_script.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/host.hpp"
#include "app/record.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/field_json.hpp"
#include "platform/core/json_text.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/input/input_event_json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw {

using nlohmann::json;

// What a script event does: feed the input, or one of the things only scripts and
// recordings do.
enum class EventKind {
    input,
    click,
    autopilot,
    // What a recorded session adds besides its input.
    screen,
    clock,
    frame_time,
    end,
};

struct ScriptEvent {
    std::size_t index = 0;  // place in the file, for messages
    bool by_frame = false;
    std::int64_t frame = 0;
    std::int64_t t_us = 0;
    EventKind kind = EventKind::input;
    InputEvent input{};
    bool optional = false;
    // click, by object path or by operation
    std::string path;
    std::string calls;
    json with;
    json where;
    int screen_width = 0, screen_height = 0;  // pixels
    std::int64_t clock_s = 0;                 // the calendar's start, seconds since 1970
    std::int64_t frame_us = 0;                // the frame's real duration
};

InputScript::InputScript() = default;
InputScript::~InputScript() = default;
InputScript::InputScript(InputScript&&) noexcept = default;
InputScript& InputScript::operator=(InputScript&&) noexcept = default;

bool InputScript::finished() const {
    return next_ >= events_.size();
}
std::size_t InputScript::size() const {
    return events_.size();
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!read_text_file(path, kMaxScriptBytes, text, why)) {
        error = cat(path, ": ", why);
        return false;
    }
    return parse(text, path, error);
}

namespace {

// The last frame a script may name: its start in microseconds (the sort key) fits in 64 bits,
// as the 10^12 seconds a "t" may say do.
constexpr std::int64_t kMaxFrame = 50'000'000'000'000;

bool read_click(const json& c, ScriptEvent& e, std::string& why) {
    e.kind = EventKind::click;
    if (c.is_string() && !c.get<std::string>().empty()) {
        e.path = c.get<std::string>();
        return true;
    }
    if (!c.is_object() || !c.contains("calls") || !c["calls"].is_string())
        return why = "\"click\" must be an object path or {\"calls\": \"Type.Operation\"}", false;
    e.calls = c["calls"].get<std::string>();
    if (c.contains("with")) e.with = c["with"];
    if (c.contains("where")) {
        if (!c["where"].is_object()) return why = "\"where\" must map Type.field to a value", false;
        e.where = c["where"];
    }
    return true;
}

// The events a recorded session adds besides its input. Returns false when `j` is none of
// them; true with `why` set when it is one but malformed.
bool read_session_event(const json& j, ScriptEvent& e, std::string& why) {
    if (j.contains("end")) {
        // The last line of a recording that was closed properly.
        e.kind = EventKind::end;
        if (!j["end"].is_boolean() || !j["end"].get<bool>()) why = "\"end\" must be true";
    } else if (j.contains("screen")) {
        // The window's size in the session: pointers are in its pixels.
        e.kind = EventKind::screen;
        float size[2] = {};
        if (!json_floats(j["screen"], 2, size))
            why = "\"screen\" must be [x, y]";
        else if (!(size[0] >= 16 && size[1] >= 16 && size[0] <= 16384 && size[1] <= 16384))
            why = "\"screen\" must be [width, height] from 16 to 16384";
        else {
            e.screen_width = static_cast<int>(size[0]);
            e.screen_height = static_cast<int>(size[1]);
        }
    } else if (j.contains("clock")) {
        // Where the session's calendar started, so dated things (the daily reward) replay.
        e.kind = EventKind::clock;
        if (!j["clock"].is_number_integer() || j["clock"].get<std::int64_t>() < 0 ||
            j["clock"].get<std::int64_t>() > 32'503'680'000)
            why = "\"clock\" must be whole seconds since 1970, before the year 3000";
        else
            e.clock_s = j["clock"].get<std::int64_t>();
    } else if (j.contains("frame_us")) {
        // How long the recorded frame took in real time; a window's frames are not all 1/50 s.
        e.kind = EventKind::frame_time;
        if (!e.by_frame) return why = "\"frame_us\" needs \"frame\"", true;
        if (!j["frame_us"].is_number_integer() || j["frame_us"].get<std::int64_t>() < 0 ||
            j["frame_us"].get<std::int64_t>() > 10'000'000)
            why = "\"frame_us\" must be a whole number of microseconds up to 10 s";
        else
            e.frame_us = j["frame_us"].get<std::int64_t>();
    } else {
        return false;
    }
    return true;
}

bool read_event(const json& j, ScriptEvent& e, std::string& why) {
    if (!j.is_object()) return why = "an event must be an object", false;
    if (j.contains("frame")) {
        // An unsigned number past the signed range reads as negative here, and is refused.
        if (!j["frame"].is_number_integer() || j["frame"].get<std::int64_t>() < 0 ||
            j["frame"].get<std::int64_t>() > kMaxFrame)
            return why = cat("\"frame\" must be a whole number from 0 to ", kMaxFrame), false;
        e.by_frame = true;
        e.frame = j["frame"].get<std::int64_t>();
    } else if (j.contains("t")) {
        // Bounded so that the microseconds it becomes fit in 64 bits.
        if (!j["t"].is_number() || !(j["t"].get<double>() >= 0 && j["t"].get<double>() <= 1e12))
            return why = "\"t\" must be a number of seconds from 0", false;
        e.t_us = static_cast<std::int64_t>(j["t"].get<double>() * 1e6 + 0.5);
    } else {
        return why = "an event needs \"t\" or \"frame\"", false;
    }
    if (j.contains("optional")) {
        // A misspelt value would quietly make the event required.
        if (!j["optional"].is_boolean()) return why = "\"optional\" must be true or false", false;
        e.optional = j["optional"].get<bool>();
    }
    // A click written beside the window's devices' keys is a click, as it always was.
    const InputEventRead input = j.contains("click") && !names_scripted_control(j)
                                     ? InputEventRead::other
                                     : read_input_event(j, e.input, why);
    if (input == InputEventRead::malformed) return false;
    if (input == InputEventRead::ok) {
        e.kind = EventKind::input;
    } else if (j.contains("click")) {
        if (!read_click(j["click"], e, why)) return false;
    } else if (read_session_event(j, e, why)) {
        if (!why.empty()) return false;
    } else if (j.contains("autopilot")) {
        e.kind = EventKind::autopilot;
        // Only switching it on: a script that hands back control names the axes itself.
        if (!j["autopilot"].is_boolean() || !j["autopilot"].get<bool>())
            return why = "\"autopilot\" must be true", false;
    } else {
        return why =
                   "an event needs one of axis, button, key, tilt or click (or autopilot, or a "
                   "recorded device event)",
               false;
    }
    return true;
}

}  // namespace

bool InputScript::parse(const std::string& text, const std::string& file, std::string& error) {
    file_ = file;
    cut_short_ = false;
    if (text.size() > kMaxScriptBytes) {
        error = cat(file, ": is ", text.size(), " bytes, more than the ", kMaxScriptBytes,
                    " the game reads from a file of its kind");
        return false;
    }
    json j;
    std::string why;
    bool ok = parse_json_text(text, j, why);
    if (!ok && text.find_first_not_of(" \t\r\n") != std::string::npos &&
        text[text.find_first_not_of(" \t\r\n")] == '[' && !why.starts_with("nested")) {
        // A recording whose session crashed: every whole event line ends in ",\n"; what
        // follows the last one was cut off mid-write.
        const std::size_t cut = text.rfind(",\n");
        std::string ignored;
        if (cut != std::string::npos && parse_json_text(text.substr(0, cut) + "\n]", j, ignored))
            ok = cut_short_ = true;
    }
    if (!ok) {
        error = cat(file, ": the input script is not valid: ", why,
                    " (an input script is a JSON list of events)");
        return false;
    }
    if (!j.is_array()) {
        error = cat(file, ": an input script is a JSON list of events");
        return false;
    }
    events_.clear();
    frame_us_.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        ScriptEvent e;
        e.index = i;
        std::string why;
        if (!read_event(j[i], e, why)) {
            error = cat(file, ": event [", i, "]: ", why);
            return false;
        }
        if (e.kind == EventKind::frame_time) frame_us_[e.frame] = e.frame_us;
        events_.push_back(std::move(e));
    }
    // Stable: events at the same moment keep their order in the file.
    std::stable_sort(
        events_.begin(), events_.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
            std::int64_t ka = a.by_frame ? (a.frame - 1) * Host::kHeadlessFrameUs : a.t_us;
            std::int64_t kb = b.by_frame ? (b.frame - 1) * Host::kHeadlessFrameUs : b.t_us;
            return ka < kb;
        });
    next_ = 0;
    failed_ = false;
    return true;
}

std::int64_t InputScript::frame_us(std::int64_t frame, std::int64_t otherwise) const {
    auto it = frame_us_.find(frame);
    return it == frame_us_.end() ? otherwise : it->second;
}

bool InputScript::feed(Host& host) {
    Engine& engine = host.engine();
    // Before frame N runs, the clock shows the time at which frame N begins.
    const std::int64_t next_frame = engine.time().frame_count() + 1;
    const std::int64_t now = engine.time().unscaled_time_us();
    while (next_ < events_.size()) {
        const ScriptEvent& e = events_[next_];
        bool due = e.by_frame ? e.frame <= next_frame : e.t_us <= now;
        if (!due) break;
        ++next_;
        if (!apply(host, e)) failed_ = true;
    }
    return !failed_;
}

// Fields and bound numbers are floats: 123.4 in a script is 123.40000152587890625 in the
// game, so numbers compare relative to their size.
static bool same_number(double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

static bool json_matches(const json& want, const json& have) {
    if (want.is_number() && have.is_number())
        return same_number(want.get<double>(), have.get<double>());
    return want == have;
}

Button* InputScript::find_button(Host& host, const ScriptEvent& e, std::string& why) {
    Engine& engine = host.engine();
    if (!e.path.empty()) {
        GameObject* o = engine.find(e.path);
        Button* b = o ? o->get_component<Button>() : nullptr;
        if (!b || !b->clickable()) {
            why = cat("no active button at \"", e.path, "\"");
            return nullptr;
        }
        return b;
    }
    std::vector<Button*> buttons;
    engine.find_objects_of_type<Button>(buttons);
    for (Button* b : buttons) {
        if (!b->clickable()) continue;
        bool bound = false;
        for (const ButtonBinding& bind : b->on_click) {
            if (bind.calls != e.calls) continue;
            if (!e.with.is_null()) {
                GameObject* wo = bind.with_object.get();
                bool same =
                    (e.with.is_number() && same_number(e.with.get<double>(), bind.with_number)) ||
                    (e.with.is_string() && (e.with.get<std::string>() == bind.with_text ||
                                            (wo && wo->name() == e.with.get<std::string>())));
                if (!same) continue;
            }
            bound = true;
            break;
        }
        if (!bound) continue;
        bool fits = true;
        for (auto& [key, want] : e.where.items()) {
            std::size_t dot = key.find('.');
            const TypeInfo* t =
                dot == std::string::npos ? nullptr : registry().find(key.substr(0, dot));
            Component* c = t ? b->game_object().get_component(*t) : nullptr;
            const FieldInfo* f = c ? t->field(key.substr(dot + 1)) : nullptr;
            if (!f || !json_matches(
                          want, field_to_json(*f->type, field_address(*c, *f), engine.layers()))) {
                fits = false;
                break;
            }
        }
        if (fits) return b;
    }
    why = cat("no active button calls ", e.calls,
              e.with.is_null() ? "" : cat(" with ", e.with.dump()),
              e.where.is_null() ? "" : cat(" where ", e.where.dump()));
    return nullptr;
}

bool InputScript::apply(Host& host, const ScriptEvent& e) {
    switch (e.kind) {
        case EventKind::input:
            host.input().feed(e.input);
            // As the window reports it: the devices let go, then the game hears of it.
            if (e.input.kind == InputEvent::Kind::focus)
                host.engine().application_pause(!e.input.down);
            return true;
        case EventKind::autopilot:
            if (recorder_) recorder_->autopilot_engaged();
            Autopilot::engage(host.engine());
            return true;
        case EventKind::end:
            return true;
        case EventKind::screen:
            host.ui().set_screen_size(e.screen_width, e.screen_height);
            return true;
        case EventKind::frame_time:
            return true;  // read by the runner through frame_us()
        case EventKind::clock:
            host.engine().time().set_calendar_start(e.clock_s * Time::kMicros);
            return true;
        case EventKind::click: {
            std::string why;
            Button* b = find_button(host, e, why);
            if (!b) {
                if (e.optional) {
                    host.engine().log().info(
                        cat(file_, ": event [", e.index, "] (optional): ", why));
                    return true;
                }
                host.engine().log().error(cat(file_, ": event [", e.index, "]: ", why));
                return false;
            }
            if (recorder_) recorder_->clicked(*b);
            return b->click();
        }
    }
    return true;
}

}  // namespace vw
