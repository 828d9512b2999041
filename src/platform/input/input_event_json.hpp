#pragma once
// Input events as JSON objects, the form input scripts and recorded sessions hold them in
// (see input_event.hpp). Recordings are what players attach to bug reports: the keys stay
// as they are, so that every recording made so far replays.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/input_event.hpp"

namespace vw {

// What reading an object as an input event found.
enum class InputEventRead {
    other,      // none of the input events' keys: some other kind of event
    ok,         // `out` holds the event
    malformed,  // an input event, but wrong; `why` names the field
};

// Reads `j` (an object) as an input event.
InputEventRead read_input_event(const nlohmann::json& j, InputEvent& out, std::string& why);

// Writes `e`'s keys into `out` (an object), beside whatever it holds already.
void write_input_event(const InputEvent& e, nlohmann::json& out);

// Exactly `n` numbers that a float can hold (1e39 would become infinity in the game).
bool json_floats(const nlohmann::json& v, std::size_t n, float* out);

// The keys of the events scripts write by hand: one of them in an object makes it an input
// event even when it names other kinds of event too.
bool names_scripted_control(const nlohmann::json& j);

}  // namespace vw
