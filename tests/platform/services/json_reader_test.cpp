// The social service's reader for outside answers: what it accepts, and clear refusals of
// malformed, truncated, too deep and too large answers.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/json_reader.hpp"

namespace vw {
namespace {

TEST(JsonReader, ReadsTheAnswersTheGameGets) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(parse_json(
        R"( {"data": [{"name": "Sam", "id": "1002"}, {"name": "Zo\u00eb \ud83d\ude97\n"}],
             "summary": {"total_count": 2, "ok": true, "next": null, "ratio": -1.5e2}} )",
        v, error))
        << error;
    // Here get returns a pointer, null for a missing member, instead of a value. The test leaves v
    // untouched for as long as data and summary are in use.
    const JsonValue* data = v.get("data");
    ASSERT_TRUE(data && data->is_array());
    ASSERT_EQ(data->items().size(), 2u);
    EXPECT_EQ(data->items()[0].get("name")->as_string(), "Sam");
    EXPECT_EQ(data->items()[1].get("name")->as_string(), "Zo\xC3\xAB \xF0\x9F\x9A\x97\n");
    const JsonValue* summary = v.get("summary");
    EXPECT_EQ(summary->get("total_count")->as_number(), 2);
    EXPECT_TRUE(summary->get("ok")->as_bool());
    EXPECT_TRUE(summary->get("next")->is_null());
    EXPECT_EQ(summary->get("ratio")->as_number(), -150);
    EXPECT_EQ(summary->get("missing"), nullptr);
    EXPECT_EQ(data->get("name"), nullptr) << "a list has no members";
    EXPECT_EQ(v.get("data")->as_string(), "") << "a list has no text";
}

// Each text breaks one rule of the grammar, and the message has to name that rule; where a
// position is listed too, it has to match as well.
TEST(JsonReader, RefusesBadTextAndSaysWhereAndWhy) {
    struct Case {
        const char* text;
        const char* error;  // a part of the message
    };
    // Positions count bytes from 0. In {"data": [1, 2,] the closing bracket is the 16th character,
    // hence byte 15; in {"data": [1 2]} the 2 is the 13th, hence byte 12. "01" is refused late:
    // the 0 is a complete number, and the 1 behind it is the text that should not be there.
    const Case cases[] = {
        {"", "at byte 0: unexpected end of text"},
        {R"({"data": [{"name": "Sam"}, {"name": )", "unexpected end of text"},
        {R"({"data": [1, 2,])", "at byte 15: unexpected character"},
        {R"({"data": [1 2]})", "at byte 12: expected ',' or ']'"},
        {R"({"a" 1})", "expected ':'"},
        {R"({a: 1})", "expected a member name"},
        {R"("abc)", "unexpected end of text in a string"},
        {"\"a\x01\"", "control character in a string"},
        {R"("\q")", "unknown escape"},
        {R"("\u12zz")", "bad digit in a \\u escape"},
        {R"("\u12")", "short \\u escape"},
        {R"("\ud800")", "lone high surrogate"},
        {R"("\udc00")", "lone low surrogate"},
        {"tru", "unknown word"},
        {"01", "text after the end of the value"},
        {"1e999", "number out of range"},
        {"-", "unexpected end of text"},
        {"{} {}", "text after the end of the value"},
    };
    for (const Case& c : cases) {
        // v starts out holding a text, so the null check below fails if a refusal leaves the old
        // value in place.
        JsonValue v = JsonValue::make_string("stale");
        std::string error;
        EXPECT_FALSE(parse_json(c.text, v, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(v.is_null()) << "a refused answer leaves nothing half-read: " << c.text;
    }
}

TEST(JsonReader, BoundsNestingAndSize) {
    JsonLimits limits;
    // The depth checks use at most 18 bytes, well under the 64 allowed, so the size limit cannot
    // be what refuses the ninth level.
    limits.max_depth = 8;
    limits.max_bytes = 64;
    JsonValue v;
    std::string error;
    EXPECT_TRUE(parse_json(std::string(8, '[') + std::string(8, ']'), v, error, limits)) << error;
    EXPECT_FALSE(parse_json(std::string(9, '[') + std::string(9, ']'), v, error, limits));
    EXPECT_NE(error.find("nested deeper than 8 levels"), std::string::npos) << error;
    // Blanks count towards the size: "{}" padded to 64 bytes just fits, and one blank more is
    // refused before the harmless content matters.
    EXPECT_TRUE(parse_json(std::string(64, ' ').replace(0, 2, "{}"), v, error, limits)) << error;
    EXPECT_FALSE(parse_json(std::string(65, ' ').replace(0, 2, "{}"), v, error, limits));
    EXPECT_EQ(error, "answer of 65 bytes is over the limit of 64");

    // The defaults, against nesting that would exhaust the stack of a naive reader.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // With no limits passed the defaults apply. The message must name the nesting, so the default
    // size limit has to let these 400,000 bytes through.
    EXPECT_FALSE(parse_json(deep, v, error));
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos);
}

}  // namespace
}  // namespace vw
