#include "app/input_script.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/host.hpp"
#include "platform/core/field_json.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/button.hpp"
#include "vehicles/autopilot.hpp"

namespace vw {

using nlohmann::json;

enum class EventKind { axis, button, key, tilt, click, autopilot };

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
    Vec3 tilt{};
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = cat(path, ": cannot be read");
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

namespace {

bool read_event(const json& j, ScriptEvent& e, std::string& why) {
    if (!j.is_object()) return why = "an event must be an object", false;
    if (j.contains("frame")) {
        if (!j["frame"].is_number_integer() || j["frame"].get<std::int64_t>() < 0)
            return why = "\"frame\" must be a whole number from 0", false;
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
        if (!j.contains(key) || !j[key].is_number()) return false;
        out = j[key].get<float>();
        return true;
    };
    if (j.contains("axis")) {
        e.kind = EventKind::axis;
        if (!j["axis"].is_string()) return why = "\"axis\" must be an axis name", false;
        e.name = j["axis"].get<std::string>();
        if (!number("value", e.value))
            return why = "an axis event needs a numeric \"value\"", false;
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
    } else if (j.contains("autopilot")) {
        e.kind = EventKind::autopilot;
        // Only switching it on: a script that hands back control names the axes itself.
        if (!j["autopilot"].is_boolean() || !j["autopilot"].get<bool>())
            return why = "\"autopilot\" must be true", false;
    } else {
        return why = "an event needs one of axis, button, key, tilt or click", false;
    }
    return true;
}

}  // namespace

bool InputScript::parse(const std::string& text, const std::string& file, std::string& error) {
    file_ = file;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        error = cat(file, ": an input script is a JSON list of events");
        return false;
    }
    events_.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        ScriptEvent e;
        e.index = i;
        std::string why;
        if (!read_event(j[i], e, why)) {
            error = cat(file, ": event [", i, "]: ", why);
            return false;
        }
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
            Autopilot::engage(host.engine());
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
            return b->click();
        }
    }
    return true;
}

}  // namespace vw
