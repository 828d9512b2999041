#include "app/input_script.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/host.hpp"
#include "app/record.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/field_json.hpp"
#include "platform/core/json_text.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw {

using nlohmann::json;

enum class EventKind {
    axis,
    button,
    key,
    tilt,
    click,
    autopilot,
    // What a recorded session adds: the window's devices exactly as they reported, so a
    // replay goes through the same smoothing, pointer and tilt code as the session did.
    clear_axis,
    clear,
    mouse,
    mouse_button,
    mouse_motion,
    wheel,
    pad_axis,
    pad_button,
    sensor,
    pointer,
    pointer_removed,
    release,
    focus,
    frame_time,
    clock,
    screen,
    end,
};

struct ScriptEvent {
    std::size_t index = 0;  // place in the file, for messages
    bool by_frame = false;
    std::int64_t frame = 0;
    std::int64_t t_us = 0;
    EventKind kind = EventKind::axis;
    std::string name;  // axis, button or key name; click path
    float value = 0;
    bool down = true;
    bool tap = true;  // a key without "down" is pressed and released
    Vec3 tilt{};      // also a mouse position, motion or wheel, or a pointer's place (x, y)
    int id = 0;       // mouse button or pointer
    std::int64_t frame_us = 0;
    bool optional = false;
    // click by operation
    std::string calls;
    json with;
    json where;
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

// A number a float can hold: 1e39 would become infinity in the game.
bool float_value(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool read_xy(const json& j, const char* key, Vec3& out, std::string& why) {
    // operator[] on a const object must only see keys that are there.
    if (!j.contains(key)) return why = cat("the event needs \"", key, "\": [x, y]"), false;
    const json& v = j[key];
    float x = 0, y = 0;
    if (!v.is_array() || v.size() != 2 || !float_value(v[0], x) || !float_value(v[1], y))
        return why = cat("\"", key, "\" must be [x, y]"), false;
    out = {x, y, 0};
    return true;
}

bool read_int(const json& j, const char* key, int lo, int hi, int& out, std::string& why) {
    if (!j.contains(key) || !j[key].is_number_integer() || j[key].get<std::int64_t>() < lo ||
        j[key].get<std::int64_t>() > hi)
        return why = cat("\"", key, "\" must be a whole number from ", lo, " to ", hi), false;
    out = static_cast<int>(j[key].get<std::int64_t>());
    return true;
}

bool read_down(const json& j, bool& out, std::string& why) {
    if (!j.contains("down") || !j["down"].is_boolean())
        return why = "the event needs \"down\": true or false", false;
    out = j["down"].get<bool>();
    return true;
}

// The device events of a recorded session. Returns false when `j` is none of them; true with
// `why` set when it is one but malformed.
bool read_device_event(const json& j, ScriptEvent& e, std::string& why) {
    auto name = [&](const char* key) {
        if (!j[key].is_string()) return why = cat("\"", key, "\" must be a name"), false;
        e.name = j[key].get<std::string>();
        return true;
    };
    auto value = [&] {
        if (!j.contains("value") || !float_value(j["value"], e.value))
            return why = "the event needs a numeric \"value\"", false;
        return true;
    };
    if (j.contains("clear_axis")) {
        e.kind = EventKind::clear_axis;
        name("clear_axis");
    } else if (j.contains("clear")) {
        e.kind = EventKind::clear;
    } else if (j.contains("release")) {
        e.kind = EventKind::release;
    } else if (j.contains("focus")) {
        e.kind = EventKind::focus;
        if (!j["focus"].is_boolean())
            why = "\"focus\" must be true or false";
        else
            e.down = j["focus"].get<bool>();
    } else if (j.contains("mouse")) {
        e.kind = EventKind::mouse;
        read_xy(j, "mouse", e.tilt, why);
    } else if (j.contains("mouse_button")) {
        e.kind = EventKind::mouse_button;
        read_int(j, "mouse_button", 0, 2, e.id, why) && read_down(j, e.down, why);
    } else if (j.contains("mouse_motion")) {
        e.kind = EventKind::mouse_motion;
        read_xy(j, "mouse_motion", e.tilt, why);
    } else if (j.contains("wheel")) {
        e.kind = EventKind::wheel;
        read_xy(j, "wheel", e.tilt, why);
    } else if (j.contains("pad_axis")) {
        e.kind = EventKind::pad_axis;
        name("pad_axis") && value();
    } else if (j.contains("pad_button")) {
        e.kind = EventKind::pad_button;
        name("pad_button") && read_down(j, e.down, why);
    } else if (j.contains("sensor")) {
        e.kind = EventKind::sensor;
        ApplyContext ctx;
        std::string inner;
        if (!apply_json(desc_of<Vec3>(), &e.tilt, j["sensor"], ctx, inner))
            why = "\"sensor\" must be [x, y, z]";
    } else if (j.contains("pointer")) {
        e.kind = EventKind::pointer;
        read_int(j, "pointer", 0, 64, e.id, why) && read_xy(j, "at", e.tilt, why) &&
            read_down(j, e.down, why);
    } else if (j.contains("pointer_removed")) {
        e.kind = EventKind::pointer_removed;
        read_int(j, "pointer_removed", 0, 64, e.id, why);
    } else if (j.contains("end")) {
        // The last line of a recording that was closed properly.
        e.kind = EventKind::end;
        if (!j["end"].is_boolean() || !j["end"].get<bool>()) why = "\"end\" must be true";
    } else if (j.contains("screen")) {
        // The window's size in the session: pointers are in its pixels.
        e.kind = EventKind::screen;
        if (read_xy(j, "screen", e.tilt, why) &&
            !(e.tilt.x >= 16 && e.tilt.y >= 16 && e.tilt.x <= 16384 && e.tilt.y <= 16384))
            why = "\"screen\" must be [width, height] from 16 to 16384";
    } else if (j.contains("clock")) {
        // Where the session's calendar started, so dated things (the daily reward) replay.
        e.kind = EventKind::clock;
        if (!j["clock"].is_number_integer() || j["clock"].get<std::int64_t>() < 0 ||
            j["clock"].get<std::int64_t>() > 32'503'680'000)
            why = "\"clock\" must be whole seconds since 1970, before the year 3000";
        else
            e.frame_us = j["clock"].get<std::int64_t>();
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
    auto number = [&](const char* key, float& out) {
        return j.contains(key) && float_value(j[key], out);
    };
    if (j.contains("axis")) {
        e.kind = EventKind::axis;
        if (!j["axis"].is_string()) return why = "\"axis\" must be an axis name", false;
        e.name = j["axis"].get<std::string>();
        if (!number("value", e.value))
            return why = "an axis event needs a numeric \"value\" within the range of a float",
                   false;
    } else if (j.contains("button")) {
        e.kind = EventKind::button;
        if (!j["button"].is_string()) return why = "\"button\" must be a button name", false;
        e.name = j["button"].get<std::string>();
        if (!j.contains("down") || !j["down"].is_boolean())
            return why = "a button event needs \"down\": true or false", false;
        e.down = j["down"].get<bool>();
    } else if (j.contains("key")) {
        e.kind = EventKind::key;
        if (!j["key"].is_string()) return why = "\"key\" must be a key name", false;
        e.name = j["key"].get<std::string>();
        if (j.contains("down")) {
            if (!j["down"].is_boolean()) return why = "\"down\" must be true or false", false;
            e.tap = false;
            e.down = j["down"].get<bool>();
        }
    } else if (j.contains("tilt")) {
        e.kind = EventKind::tilt;
        ApplyContext ctx;
        std::string inner;
        if (!apply_json(desc_of<Vec3>(), &e.tilt, j["tilt"], ctx, inner))
            return why = "\"tilt\" must be [x, y, z]", false;
    } else if (j.contains("click")) {
        e.kind = EventKind::click;
        const json& c = j["click"];
        if (c.is_string() && !c.get<std::string>().empty()) {
            e.name = c.get<std::string>();
        } else if (c.is_object() && c.contains("calls") && c["calls"].is_string()) {
            e.calls = c["calls"].get<std::string>();
            if (c.contains("with")) e.with = c["with"];
            if (c.contains("where")) {
                if (!c["where"].is_object())
                    return why = "\"where\" must map Type.field to a value", false;
                e.where = c["where"];
            }
        } else {
            return why = "\"click\" must be an object path or {\"calls\": \"Type.Operation\"}",
                   false;
        }
    } else if (read_device_event(j, e, why)) {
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
    if (!e.name.empty()) {
        GameObject* o = engine.find(e.name);
        Button* b = o ? o->get_component<Button>() : nullptr;
        if (!b || !b->clickable()) {
            why = cat("no active button at \"", e.name, "\"");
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
    Input& in = host.input();
    switch (e.kind) {
        case EventKind::axis:
            in.set_axis(e.name, e.value);
            return true;
        case EventKind::button:
            in.set_button(e.name, e.down);
            return true;
        case EventKind::key:
            if (e.tap)
                in.tap_key(e.name);
            else
                in.set_key(e.name, e.down);
            return true;
        case EventKind::tilt:
            in.set_acceleration(e.tilt);
            return true;
        case EventKind::autopilot:
            if (recorder_) recorder_->autopilot_engaged();
            Autopilot::engage(host.engine());
            return true;
        case EventKind::clear_axis:
            in.clear_axis(e.name);
            return true;
        case EventKind::clear:
            in.clear();
            return true;
        case EventKind::release:
            in.release_devices();
            return true;
        case EventKind::focus:
            // As the window reports it: the devices let go, then the game hears of it.
            in.set_focus(e.down);
            host.engine().application_pause(!e.down);
            return true;
        case EventKind::mouse:
            in.set_mouse_position({e.tilt.x, e.tilt.y});
            return true;
        case EventKind::mouse_button:
            in.set_mouse_button(e.id, e.down);
            return true;
        case EventKind::mouse_motion:
            in.add_mouse_motion({e.tilt.x, e.tilt.y});
            return true;
        case EventKind::wheel:
            in.add_mouse_wheel({e.tilt.x, e.tilt.y});
            return true;
        case EventKind::pad_axis:
            in.set_gamepad_axis(e.name, e.value);
            return true;
        case EventKind::pad_button:
            in.set_gamepad_button(e.name, e.down);
            return true;
        case EventKind::sensor:
            in.set_sensor_acceleration(e.tilt);
            return true;
        case EventKind::pointer:
            in.set_pointer(e.id, {e.tilt.x, e.tilt.y}, e.down);
            return true;
        case EventKind::pointer_removed:
            in.remove_pointer(e.id);
            return true;
        case EventKind::end:
            return true;
        case EventKind::screen:
            host.ui().set_screen_size(static_cast<int>(e.tilt.x), static_cast<int>(e.tilt.y));
            return true;
        case EventKind::frame_time:
            return true;  // read by the runner through frame_us()
        case EventKind::clock:
            host.engine().time().set_calendar_start(e.frame_us * Time::kMicros);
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
