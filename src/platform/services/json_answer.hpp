#pragma once
// The answers the social service hands the game (Graph results, share results, the local
// account file), read by the JSON library within the bounds of outside text: a size cap
// here and the nesting limit every JSON the game reads has (json_text.hpp).
//
// A JsonValue is a read-only view into one parsed answer, and it never throws: a member of
// something that is not an object is absent, the text of something that is not a string is
// empty. An answer of the wrong shape is then an answer with nothing in it, never a crash.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vw {

class JsonValue {
  public:
    JsonValue();  // null

    bool is_null() const;
    bool is_bool() const;
    bool is_number() const;
    bool is_string() const;
    bool is_array() const;
    bool is_object() const;

    bool as_bool() const;                  // false for anything but true
    double as_number() const;              // 0 for anything but a number
    const std::string& as_string() const;  // empty for anything but a string
    // List elements in order; empty for anything but a list.
    std::vector<JsonValue> items() const;
    // Object members in the order of their names; empty for anything but an object.
    std::vector<std::pair<std::string, JsonValue>> members() const;
    // The member `key` of an object (the last one when the text repeats it); absent when
    // there is none or this is not an object.
    std::optional<JsonValue> get(std::string_view key) const;

  private:
    friend bool parse_json(std::string_view, JsonValue&, std::string&, std::size_t);
    JsonValue(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* node);

    std::shared_ptr<const nlohmann::json> document_;  // keeps the node alive
    const nlohmann::json* node_;
};

// Far beyond any answer the game asks for.
inline constexpr std::size_t kMaxAnswerBytes = 1u << 20;

// Parses one JSON value. False with `error` saying what is wrong and where (or that the text
// is over `max_bytes`, nests too deep, or holds a number no double can); `out` is then null.
bool parse_json(std::string_view text, JsonValue& out, std::string& error,
                std::size_t max_bytes = kMaxAnswerBytes);

}  // namespace vw
