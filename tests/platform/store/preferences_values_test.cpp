// What a key reads as: absent defaults, every kind of value the game stores, presence, and a
// key changing type. The same cases are read back from disk after a reopen, so a value that
// only looks right in memory (a string of digits turned into an int, a 0 dropped as if absent)
// is caught.
#include <climits>
#include <memory>
#include <string>

#include "platform/store/preferences.hpp"
#include "store_fixture.hpp"

namespace vw {
namespace {

using test::CapturedLog;
using test::TempDir;
using Value = Preferences::Value;

struct Case {
    const char* key;
    Value value;
};

const Case kCases[] = {
    {"PlayerCoins", 0},  // zero is a value: has_key must still say yes
    {"OwnedCarIndex12", 1},
    {"TownHighScoe", INT32_MAX},
    {"START", INT32_MIN},
    {"day", -1},
    {"SceneIndex", std::string("Town_Highway")},
    {"LastRewarded", std::string("638412345678901234")},  // digits stay text
    {"Empty", std::string()},                             // "" is a value too
    {"Unicode", std::string("Dünenfahrt \xe2\x9c\x93")},
    {"with 'quotes' and spaces", std::string(1000, 'x')},
    {"", 7},  // the empty key is a key like any other
};

void expect_holds(const Preferences& p, const Case& c) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(p.has_key(c.key));
    if (const auto* n = std::get_if<std::int32_t>(&c.value)) {
        EXPECT_EQ(p.get_int(c.key), *n);
        EXPECT_EQ(p.get_string(c.key), "");  // read as the type it does not hold
        EXPECT_EQ(p.get_string_view(c.key), "");
    } else {
        EXPECT_EQ(p.get_string(c.key), std::get<std::string>(c.value));
        EXPECT_EQ(p.get_string_view(c.key), std::get<std::string>(c.value));
        EXPECT_EQ(p.get_int(c.key), 0);
    }
}

TEST(StoreValues, AbsentKeysReadAsDefaultsAndReadingCreatesNothing) {
    CapturedLog log;
    Preferences p(log.log);
    EXPECT_EQ(p.get_int("PlayerCoins"), 0);
    EXPECT_EQ(p.get_int("CarIndex"), 0);
    EXPECT_EQ(p.get_string("SceneIndex"), "");
    EXPECT_EQ(p.get_string_view("SceneIndex"), "");
    EXPECT_FALSE(p.has_key("PlayerCoins"));
    EXPECT_FALSE(p.has_key("SceneIndex"));
    EXPECT_TRUE(p.entries().empty());
    p.commit_frame();
    EXPECT_EQ(p.commits_queued(), 0u);
}

TEST(StoreValues, EveryKindOfValueReadsBackInMemoryAndAfterReopen) {
    TempDir dir;
    CapturedLog log;
    std::vector<std::pair<std::string, Value>> expected;
    {
        Preferences p(log.log);
        ASSERT_TRUE(p.open(dir.file("profile.db")));
        for (const Case& c : kCases) {
            if (const auto* n = std::get_if<std::int32_t>(&c.value)) {
                p.set_int(c.key, *n);
            } else {
                p.set_string(c.key, std::get<std::string>(c.value));
            }
            expected.emplace_back(c.key, c.value);
        }
        for (const Case& c : kCases) expect_holds(p, c);
        // No commit_frame() or flush(): closing saves the frame in progress.
    }
    std::sort(expected.begin(), expected.end());
    Preferences again(log.log);
    ASSERT_TRUE(again.open(dir.file("profile.db")));
    for (const Case& c : kCases) expect_holds(again, c);
    EXPECT_EQ(again.entries(), expected);
    EXPECT_TRUE(log.errors.empty());
}

TEST(StoreValues, WritingTheOtherTypeReplacesTheValue) {
    TempDir dir;
    CapturedLog log;
    {
        Preferences p(log.log);
        ASSERT_TRUE(p.open(dir.file("profile.db")));
        p.set_int("A", 5);
        p.set_string("B", "text");
        p.commit_frame();
        p.flush();

        p.set_string("A", "5");
        p.set_int("B", 9);
        EXPECT_EQ(p.get_int("A"), 0);
        EXPECT_EQ(p.get_string("A"), "5");
        EXPECT_EQ(p.get_int("B"), 9);
        EXPECT_EQ(p.get_string("B"), "");
        // The same digits in the other type are a change, not an unchanged write.
        p.commit_frame();
        EXPECT_EQ(p.commits_queued(), 2u);
    }
    Preferences again(log.log);
    ASSERT_TRUE(again.open(dir.file("profile.db")));
    const std::vector<std::pair<std::string, Value>> expected = {{"A", std::string("5")}, {"B", 9}};
    EXPECT_EQ(again.entries(), expected);
}

}  // namespace
}  // namespace vw
