// The social service's reading of outside answers: what it accepts, a view that does not
// trust the answer's shape, and clear refusals of malformed, truncated, too deep and too
// large answers.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/json_answer.hpp"

namespace vw {
namespace {

TEST(JsonAnswer, ReadsTheAnswersTheGameGets) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(parse_json(
        R"( {"data": [{"name": "Sam", "id": "1002"}, {"name": "Zo\u00eb \ud83d\ude97\n"}],
             "summary": {"total_count": 2, "ok": true, "next": null, "ratio": -1.5e2},
             "dup": 1, "dup": 2} )",
        v, error))
        << error;
    const std::optional<JsonValue> data = v.get("data");
    ASSERT_TRUE(data && data->is_array());
    const std::vector<JsonValue> friends = data->items();
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0].get("name")->as_string(), "Sam");
    EXPECT_EQ(friends[1].get("name")->as_string(), "Zo\xC3\xAB \xF0\x9F\x9A\x97\n");
    const std::optional<JsonValue> summary = v.get("summary");
    EXPECT_EQ(summary->get("total_count")->as_number(), 2);
    EXPECT_TRUE(summary->get("ok")->as_bool());
    EXPECT_TRUE(summary->get("next")->is_null());
    EXPECT_EQ(summary->get("ratio")->as_number(), -150);
    EXPECT_EQ(v.get("dup")->as_number(), 2) << "the last of a repeated member";
    EXPECT_EQ(summary->members().size(), 4u);

    // The wrong shape reads as nothing, never as an exception.
    EXPECT_FALSE(summary->get("missing"));
    EXPECT_FALSE(data->get("name")) << "a list has no members";
    EXPECT_FALSE(friends[0].get("name")->get("x")) << "a text has no members";
    EXPECT_EQ(data->as_string(), "") << "a list has no text";
    EXPECT_EQ(friends[0].get("name")->as_number(), 0);
    // Types are not converted into each other: the number 2 does not read as true, just as the
    // text "Sam" reads as the number 0.
    EXPECT_FALSE(summary->get("total_count")->as_bool());
    EXPECT_TRUE(summary->items().empty());
    EXPECT_TRUE(data->members().empty());
}

TEST(JsonAnswer, AViewOutlivesTheValueItCameFrom) {
    std::optional<JsonValue> name;
    {
        JsonValue v;
        std::string error;
        ASSERT_TRUE(parse_json(R"({"me": {"first_name": "Sam"}})", v, error)) << error;
        name = v.get("me")->get("first_name");
        // Overwriting v and then leaving the block takes away the parsed answer, and the temporary
        // view of "me" is gone already, so name has to keep what it reads from alive by itself.
        v = JsonValue();
    }
    ASSERT_TRUE(name);
    EXPECT_EQ(name->as_string(), "Sam");
}

TEST(JsonAnswer, RefusesBadTextAndSaysWhereAndWhy) {
    struct Case {
        const char* text;
        const char* error;  // a part of the message
    };
    const Case cases[] = {
        {"", "line 1, column 1"},
        {R"({"data": [{"name": "Sam"}, {"name": )", "line 1, column 37"},
        {"{\"data\": [1,\n 2,]}", "line 2, column 4"},
        {R"({"data": [1 2]})", "line 1, column 13"},
        {R"({"a" 1})", "malformed JSON"},
        {R"({a: 1})", "malformed JSON"},
        {R"("abc)", "malformed JSON"},
        {"\"a\x01\"", "malformed JSON"},
        {R"("\q")", "malformed JSON"},
        {R"("\ud800")", "malformed JSON"},
        {"\"\xC3\"", "malformed JSON"},  // cut-off UTF-8
        {"tru", "malformed JSON"},
        {"01", "malformed JSON"},
        {"{} {}", "malformed JSON"},
        {"1e999", "number overflow"},
        {R"({"data": [{"n": -1e400}]})", "number overflow"},
    };
    for (const Case& c : cases) {
        JsonValue v;
        std::string error;
        // Filling v with a good answer first gives the null check below its meaning: the refusal
        // has to empty v, not merely leave it alone.
        ASSERT_TRUE(parse_json("{\"stale\": 1}", v, error));
        EXPECT_FALSE(parse_json(c.text, v, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(v.is_null()) << "a refused answer leaves nothing half-read: " << c.text;
    }
}

TEST(JsonAnswer, BoundsNestingAndSize) {
    JsonValue v;
    std::string error;
    // Two bytes of JSON and 62 blanks make exactly 64 bytes, which is still allowed; the 65 of the
    // next check are the first size refused.
    EXPECT_TRUE(parse_json(std::string(64, ' ').replace(0, 2, "{}"), v, error, 64)) << error;
    EXPECT_FALSE(parse_json(std::string(65, ' ').replace(0, 2, "{}"), v, error, 64));
    EXPECT_EQ(error, "answer of 65 bytes is over the limit of 64");
    EXPECT_FALSE(parse_json(std::string(kMaxAnswerBytes + 1, ' '), v, error));

    // Sixty-four lists inside each other are still accepted, so the depth limit includes its own
    // value.
    EXPECT_TRUE(parse_json(std::string(64, '[') + std::string(64, ']'), v, error)) << error;
    // Nesting that would exhaust the stack of a recursive reader.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // These 400,000 bytes have to be refused for their depth, as the message shows, so the default
    // size limit must stay above that.
    EXPECT_FALSE(parse_json(deep, v, error));
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
}

}  // namespace
}  // namespace vw
