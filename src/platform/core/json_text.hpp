#pragma once
// Reading JSON that comes from outside the code (scenes, templates, input scripts, settings,
// account files): one nesting limit for all of it, a size cap per kind of file, and errors
// that say where the text is wrong. Everything that walks or prints a parsed value does so
// recursively, so the limit is what keeps a hostile file from overflowing the stack.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vw {

// Arrays and objects inside each other. The deepest shipped scene nests 16.
inline constexpr int kMaxJsonDepth = 64;

// Size caps: far beyond what the game ships or records, well short of what would take the
// memory of a machine once parsed (a parsed value takes about 17 times its text).
inline constexpr std::size_t kMaxSceneBytes = 8u << 20;    // a scene or template file
inline constexpr std::size_t kMaxScriptBytes = 32u << 20;  // an input script or recording

// Parses `text`. False with `error` saying what is wrong and where: "malformed JSON at line 3,
// column 14: ...", or "nested deeper than 64 levels (the limit for data read by the game) at
// line 1, column 65".
bool parse_json_text(std::string_view text, nlohmann::json& out, std::string& error);

// Reads the whole of `path` unless it holds more than `max_bytes`. False with `error`
// ("cannot be read", "is a folder, not a file", "is 9000000 bytes, more than the 8388608 ...").
bool read_text_file(const std::string& path, std::size_t max_bytes, std::string& out,
                    std::string& error);

// Where byte `offset` of `text` is, as "line L, column C" (both from 1).
std::string text_position(std::string_view text, std::size_t offset);

}  // namespace vw
