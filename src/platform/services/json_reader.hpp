#pragma once
// The social SDK's reader for the answers it hands the game (Graph results, share results):
// a small JSON tree. Answers come from outside the game, so the reader bounds what it
// accepts: a size limit and a nesting limit, each with a clear error instead of a crash.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/json_text.hpp"

namespace vw {

class JsonValue {
  public:
    enum class Type { null, boolean, number, string, array, object };
    using Member = std::pair<std::string, JsonValue>;

    Type type() const { return type_; }
    bool is_null() const { return type_ == Type::null; }
    bool is_string() const { return type_ == Type::string; }
    bool is_array() const { return type_ == Type::array; }
    bool is_object() const { return type_ == Type::object; }

    bool as_bool() const { return boolean_; }
    double as_number() const { return number_; }
    // The text of a string; empty for anything else.
    const std::string& as_string() const { return text_; }
    // Array elements; empty for anything else.
    const std::vector<JsonValue>& items() const { return items_; }
    // Object members in the order of the text; empty for anything else.
    const std::vector<Member>& members() const { return members_; }
    // The member `key` of an object (the last one when repeated); null when absent.
    const JsonValue* get(std::string_view key) const;

    static JsonValue make_null() { return {}; }
    static JsonValue make_bool(bool b);
    static JsonValue make_number(double d);
    static JsonValue make_string(std::string s);
    static JsonValue make_array(std::vector<JsonValue> items);
    static JsonValue make_object(std::vector<Member> members);

  private:
    Type type_ = Type::null;
    bool boolean_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<Member> members_;
};

struct JsonLimits {
    std::size_t max_bytes = 1u << 20;  // 1 MiB: far beyond any answer the game asks for
    int max_depth = kMaxJsonDepth;     // arrays and objects inside each other
};

// Parses one JSON value (with surrounding white space). False with `error` naming the
// byte offset and what was wrong; `out` is then null.
bool parse_json(std::string_view text, JsonValue& out, std::string& error,
                const JsonLimits& limits = {});

}  // namespace vw
