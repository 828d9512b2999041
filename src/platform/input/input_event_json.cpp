/*
 * Turns input events into JSON objects and back through one table that pairs JSON keys with kinds.
 * Reading walks the table to the first key the object holds, then fills a fresh event with the
 * fields that kind needs; the caller gets it only if they all pass, and otherwise gets the reason
 * in `why`. Writing goes the other way, from kind to key, and adds the same fields to the caller's
 * object. A change to one direction needs the same change in the other, or recordings stop
 * replaying.
 */
#include "platform/input/input_event_json.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/core/text.hpp"

namespace vw {

using nlohmann::json;
using Kind = InputEvent::Kind;

namespace {

// The highest pointer id accepted when reading, itself included: 64 passes, 65 is malformed.
constexpr int kMaxPointerId = 64;

// The key that names each kind, in the order they are looked for: an object holding two of
// them is the first. A key is a tap unless the event says "down".
constexpr std::pair<const char*, Kind> kKeys[] = {
    {"axis", Kind::axis},
    {"button", Kind::button},
    {"key", Kind::key},
    {"tilt", Kind::tilt},
    {"clear_axis", Kind::clear_axis},
    {"clear", Kind::clear},
    {"release", Kind::release},
    {"focus", Kind::focus},
    {"mouse", Kind::mouse_position},
    {"mouse_button", Kind::mouse_button},
    {"mouse_motion", Kind::mouse_motion},
    {"wheel", Kind::mouse_wheel},
    {"pad_axis", Kind::pad_axis},
    {"pad_button", Kind::pad_button},
    {"sensor", Kind::sensor},
    {"pointer", Kind::pointer},
    {"pointer_removed", Kind::pointer_removed},
};

// The table has no row for tap_key, because a tap shares "key" with Kind::key; without the first
// test a tap would get the empty string.
const char* key_of(Kind kind) {
    if (kind == Kind::tap_key) return "key";
    for (const auto& [key, k] : kKeys)
        if (k == kind) return key;
    // Reached only by a kind with no row in the table. A new kind needs a row there, or it would
    // be written under an empty key.
    return "";
}

// A number a float can hold: 1e39 would become infinity in the game.
bool float_value(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The range is tested on the double, before narrowing, and `out` is left alone on failure.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// The field readers set `why` and return false when the field is missing or wrong.
// operator[] on a const object must only see keys that are there.
bool read_name(const json& j, const char* key, std::string& out, std::string& why) {
    // The comma sets `why` first and then makes false the result; the other readers use the same
    // form. The key needs no contains() test, since read_input_event() has just found it.
    if (!j[key].is_string()) return why = cat("\"", key, "\" must be a name"), false;
    out = j[key].get<std::string>();
    return true;
}

bool read_value(const json& j, float& out, std::string& why) {
    // Unlike the key that names the kind, "value" may be absent, so contains() has to come before
    // operator[].
    if (!j.contains("value") || !float_value(j["value"], out))
        return why = "the event needs a numeric \"value\"", false;
    return true;
}

bool read_xy(const json& j, const char* key, Vec2& out, std::string& why) {
    if (!j.contains(key)) return why = cat("the event needs \"", key, "\": [x, y]"), false;
    // json_floats() fills two consecutive floats starting at x, so Vec2 must keep y directly after
    // x; read_g() relies on the same for the three floats of a Vec3.
    if (!json_floats(j[key], 2, &out.x)) return why = cat("\"", key, "\" must be [x, y]"), false;
    return true;
}

bool read_g(const json& j, const char* key, Vec3& out, std::string& why) {
    if (!json_floats(j[key], 3, &out.x)) return why = cat("\"", key, "\" must be [x, y, z]"), false;
    return true;
}

bool read_id(const json& j, const char* key, int hi, int& out, std::string& why) {
    // The range is tested at 64 bits, before narrowing to int: 4294967296 would otherwise turn
    // into id 0. A number written as 1.0 is not an integer here and is refused.
    if (!j.contains(key) || !j[key].is_number_integer() || j[key].get<std::int64_t>() < 0 ||
        j[key].get<std::int64_t>() > hi)
        return why = cat("\"", key, "\" must be a whole number from 0 to ", hi), false;
    out = static_cast<int>(j[key].get<std::int64_t>());
    return true;
}

bool read_down(const json& j, bool& out, std::string& why) {
    if (!j.contains("down") || !j["down"].is_boolean())
        return why = "the event needs \"down\": true or false", false;
    out = j["down"].get<bool>();
    return true;
}

bool read_fields(const json& j, InputEvent& e, std::string& why) {
    switch (e.kind) {
        // The events scripts write by hand say more about what is wrong with them.
        case Kind::axis:
            if (!j["axis"].is_string()) return why = "\"axis\" must be an axis name", false;
            e.name = j["axis"].get<std::string>();
            if (!j.contains("value") || !float_value(j["value"], e.value))
                return why = "an axis event needs a numeric \"value\" within the range of a float",
                       false;
            return true;
        case Kind::button:
            if (!j["button"].is_string()) return why = "\"button\" must be a button name", false;
            e.name = j["button"].get<std::string>();
            if (!j.contains("down") || !j["down"].is_boolean())
                return why = "a button event needs \"down\": true or false", false;
            e.down = j["down"].get<bool>();
            return true;
        case Kind::key:
        case Kind::tap_key:
            if (!j["key"].is_string()) return why = "\"key\" must be a key name", false;
            e.name = j["key"].get<std::string>();
            // The table only ever gives Kind::key, so this is where a tap is told from a press:
            // {"key": "W"} becomes tap_key, while {"key": "W", "down": false} stays a key event, a
            // release.
            if (!j.contains("down")) {
                e.kind = Kind::tap_key;
                return true;
            }
            if (!j["down"].is_boolean()) return why = "\"down\" must be true or false", false;
            e.down = j["down"].get<bool>();
            return true;
        case Kind::tilt:
            return read_g(j, "tilt", e.g, why);
        case Kind::clear_axis:
            return read_name(j, "clear_axis", e.name, why);
        case Kind::clear:
        // The key being there is the whole event; its value is not read.
        case Kind::release:
            return true;
        case Kind::focus:
            if (!j["focus"].is_boolean()) return why = "\"focus\" must be true or false", false;
            e.down = j["focus"].get<bool>();
            return true;
        case Kind::mouse_position:
            return read_xy(j, "mouse", e.pixels, why);
        case Kind::mouse_button:
            // && stops at the first field that fails, so `why` describes that one and is not
            // overwritten by a later one.
            return read_id(j, "mouse_button", 2, e.id, why) && read_down(j, e.down, why);
        case Kind::mouse_motion:
            return read_xy(j, "mouse_motion", e.pixels, why);
        case Kind::mouse_wheel:
            return read_xy(j, "wheel", e.wheel_ticks, why);
        case Kind::pad_axis:
            return read_name(j, "pad_axis", e.name, why) && read_value(j, e.value, why);
        case Kind::pad_button:
            return read_name(j, "pad_button", e.name, why) && read_down(j, e.down, why);
        case Kind::sensor:
            return read_g(j, "sensor", e.g, why);
        case Kind::pointer:
            return read_id(j, "pointer", kMaxPointerId, e.id, why) &&
                   read_xy(j, "at", e.pixels, why) && read_down(j, e.down, why);
        case Kind::pointer_removed:
            return read_id(j, "pointer_removed", kMaxPointerId, e.id, why);
    }
    return true;
}

json xy(Vec2 v) {
    return json::array({v.x, v.y});
}

}  // namespace

// The length must match exactly. Numbers before a bad one are already stored when this returns
// false: [1, "a"] leaves 1 in out[0], so callers must not use `out` after a failure.
bool json_floats(const json& v, std::size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!float_value(v[i], out[i])) return false;
    return true;
}

// These are the first four rows of kKeys, which is why read_input_event() settles on one of them
// whatever else the object names. The two must stay in step: moving a row such as "mouse" above
// them would break that.
bool names_scripted_control(const json& j) {
    return j.contains("axis") || j.contains("button") || j.contains("key") || j.contains("tilt");
}

InputEventRead read_input_event(const json& j, InputEvent& out, std::string& why) {
    for (const auto& [key, kind] : kKeys) {
        if (!j.contains(key)) continue;
        // Built apart from `out`, so a malformed event leaves the caller's event as it was, even
        // if some fields had been read.
        InputEvent e{.kind = kind};
        if (!read_fields(j, e, why)) return InputEventRead::malformed;
        out = std::move(e);
        return InputEventRead::ok;
    }
    return InputEventRead::other;
}

// Keys already in `out` stay unless the event uses the same name, in which case they are
// overwritten; a caller's own "t" or "frame" is not touched.
void write_input_event(const InputEvent& e, json& out) {
    const char* key = key_of(e.kind);
    switch (e.kind) {
        case Kind::axis:
        case Kind::pad_axis:
            out[key] = e.name, out["value"] = e.value;
            break;
        case Kind::button:
        // "down" is written for a key even when false: without it the event would read back as a
        // tap.
        case Kind::key:
        case Kind::pad_button:
            out[key] = e.name, out["down"] = e.down;
            break;
        case Kind::clear_axis:
        case Kind::tap_key:
            out[key] = e.name;
            break;
        case Kind::tilt:
        case Kind::sensor:
            out[key] = json::array({e.g.x, e.g.y, e.g.z});
            break;
        case Kind::clear:
        case Kind::release:
            out[key] = true;
            break;
        case Kind::focus:
            out[key] = e.down;
            break;
        case Kind::mouse_position:
        case Kind::mouse_motion:
            out[key] = xy(e.pixels);
            break;
        case Kind::mouse_wheel:
            out[key] = xy(e.wheel_ticks);
            break;
        case Kind::mouse_button:
            out[key] = e.id, out["down"] = e.down;
            break;
        case Kind::pointer:
            out[key] = e.id, out["at"] = xy(e.pixels), out["down"] = e.down;
            break;
        case Kind::pointer_removed:
            out[key] = e.id;
            break;
    }
}

}  // namespace vw
