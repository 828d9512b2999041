/*
 * Wraps a parsed JSON tree in small read-only handles. A JsonValue points at one node and shares
 * ownership of the whole document, so a value taken from deep inside outlives the handle it came
 * from. Reading a value as the wrong type gives false, zero or something empty instead of
 * throwing.
 */
#include "platform/services/json_answer.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/json_text.hpp"
#include "platform/core/text.hpp"

namespace vw {

using nlohmann::json;

namespace {

// Lives as long as the program, so a default JsonValue can point here without owning a document,
// and the methods can follow node_ without a null test.
const json& null_json() {
    static const json null_value;
    return null_value;
}

}  // namespace

JsonValue::JsonValue() : node_(&null_json()) {}

JsonValue::JsonValue(std::shared_ptr<const json> document, const json* node)
    : document_(std::move(document)), node_(node) {}

bool JsonValue::is_null() const {
    return node_->is_null();
}
bool JsonValue::is_bool() const {
    return node_->is_boolean();
}
bool JsonValue::is_number() const {
    return node_->is_number();
}
bool JsonValue::is_string() const {
    return node_->is_string();
}
bool JsonValue::is_array() const {
    return node_->is_array();
}
bool JsonValue::is_object() const {
    return node_->is_object();
}

bool JsonValue::as_bool() const {
    return node_->is_boolean() && node_->get<bool>();
}

double JsonValue::as_number() const {
    return node_->is_number() ? node_->get<double>() : 0.0;
}

// The reference points into the document, so it holds only while some JsonValue still shares that
// document.
const std::string& JsonValue::as_string() const {
    static const std::string empty;
    return node_->is_string() ? node_->get_ref<const std::string&>() : empty;
}

std::vector<JsonValue> JsonValue::items() const {
    std::vector<JsonValue> out;
    if (!node_->is_array()) return out;
    out.reserve(node_->size());
    for (const json& e : *node_) out.push_back(JsonValue(document_, &e));
    return out;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::members() const {
    std::vector<std::pair<std::string, JsonValue>> out;
    if (!node_->is_object()) return out;
    out.reserve(node_->size());
    // The library's default object type sorts by key, so members do not keep the order of the
    // text.
    for (auto it = node_->begin(); it != node_->end(); ++it)
        out.emplace_back(it.key(), JsonValue(document_, &it.value()));
    return out;
}

// A missing key gives nullopt, while a key whose value is null gives a JsonValue that is_null().
std::optional<JsonValue> JsonValue::get(std::string_view key) const {
    if (!node_->is_object()) return std::nullopt;
    const auto it = node_->find(key);
    if (it == node_->end()) return std::nullopt;
    return JsonValue(document_, &*it);
}

bool parse_json(std::string_view text, JsonValue& out, std::string& error, std::size_t max_bytes) {
    // Reset first, so a failed parse leaves null and not an earlier answer.
    out = JsonValue();
    if (text.size() > max_bytes) {
        error = cat("answer of ", text.size(), " bytes is over the limit of ", max_bytes);
        return false;
    }
    auto document = std::make_shared<json>();
    // The library refuses a number no double can hold (1e999) rather than reading infinity.
    if (!parse_json_text(text, *document, error)) return false;
    // Taken before the move empties `document`; the tree itself stays where it is.
    const json* root = document.get();
    out = JsonValue(std::move(document), root);
    error.clear();
    return true;
}

}  // namespace vw
