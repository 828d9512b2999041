// The services' settings: the shipped file reads, and a wrong one names the setting.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/services_config.hpp"

namespace vw {
namespace {

// Loads the shipped settings file and checks that the values the services need are filled in. The
// second test parses a small good text, then breaks it one setting at a time and expects an error
// that names the file and the path of the setting. That error comes back through a string
// argument, next to a false result.
TEST(ServicesConfig, TheShippedSettingsRead) {
    ServicesConfig c;
    std::string error;
    ASSERT_TRUE(load_services_config(std::string(VOLTWAY_DATA_DIR) + "/services.json", c, error))
        << error;
    EXPECT_FALSE(c.ads.app_key.empty());
    EXPECT_FALSE(c.ads.splash_placement.empty());
    EXPECT_FALSE(c.store.address.empty());
    EXPECT_FALSE(c.store.package_id.empty());
    EXPECT_FALSE(c.social.share.link.empty());
    EXPECT_EQ(c.leaderboard.boards.size(), 5u);
    EXPECT_FALSE(c.achievements.list.empty());
}

TEST(ServicesConfig, AWrongSettingIsNamed) {
    // The cases and the erase below look for exact pieces of this text, so a change to its wording
    // or spacing has to be repeated there.
    const std::string good = R"({
      "ads": {"app_key": "k", "banner_placement": "b", "medium_rect_placement": "m",
              "splash_placement": "s", "interstitial_title": "", "rewarded_title": "",
              "promotion_title": "", "splash_title": "", "banner_text": "",
              "medium_rect_text": "", "close_label": ""},
      "store": {"address": "https://s.example", "package_id": "p", "developer_id": "d"},
      "social": {"account_file": "a.json", "share_link": "https://s.example/x",
                 "share_title": "", "share_description": ""},
      "leaderboard": {"title": "t", "boards": [{"title": "Town", "profile_key": "TownHighScoe"}]},
      "achievements": {"list": [{"title": "Ten", "profile_key": "TotalHighwayPlays", "goal": 10}]}})";
    struct Case {
        std::string from, to, error;
    };
    // Each replacement keeps the text valid JSON, so it is the setting that fails and not the
    // parser. In the last row, for example, the list becomes 3 and the old array moves to a key
    // named x. The goal rows show that both 0 and the fraction 2.5 are refused.
    const Case cases[] = {
        {"\"app_key\": \"k\", ", "", "f.json: ads.app_key: missing"},
        {"\"package_id\": \"p\"", "\"package_id\": 7", "f.json: store.package_id: expected a text"},
        {"\"share_title\": \"\",", "\"share_title\": \"\", \"answer_seconds\": -1,",
         "f.json: social.answer_seconds: expected seconds"},
        {"\"profile_key\": \"TownHighScoe\"", "\"key\": \"x\"",
         "f.json: leaderboard.boards[0]: expected {\"title\": text, \"profile_key\": text}"},
        {"\"store\": {", "\"shop\": {", "f.json: store: missing"},
        {"\"goal\": 10", "\"goal\": 0", "f.json: achievements.list[0]: expected {\"title\""},
        {"\"goal\": 10", "\"goal\": 2.5", "f.json: achievements.list[0]: expected {\"title\""},
        {"\"list\": [", "\"list\": 3, \"x\": [", "f.json: achievements.list: expected a list"},
    };
    ServicesConfig c;
    std::string error;
    ASSERT_TRUE(parse_services_config(good, "f.json", c, error)) << error;
    ASSERT_EQ(c.achievements.list.size(), 1u);
    EXPECT_EQ(c.achievements.list[0].goal, 10);
    EXPECT_EQ(c.achievements.title, "ACHIEVEMENTS");  // the default when none is given
    // Achievements are optional.
    std::string without = good;
    // Erasing to the end also takes the brace that closes the whole object, so one is put back.
    without.erase(without.find(",\n      \"achievements\""), std::string::npos);
    without += "}";
    ServicesConfig none;
    ASSERT_TRUE(parse_services_config(without, "f.json", none, error)) << error;
    EXPECT_TRUE(none.achievements.list.empty());
    for (const Case& k : cases) {
        std::string text = good;
        // Only the first match is replaced. A from text that does not occur in good makes
        // replace() throw, so a stale case can't pass unnoticed.
        text.replace(text.find(k.from), k.from.size(), k.to);
        ServicesConfig out;
        EXPECT_FALSE(parse_services_config(text, "f.json", out, error));
        // Only the start of the message is compared, as long as the expected text, which lets the
        // goal rows stop after "title".
        EXPECT_EQ(error.substr(0, k.error.size()), k.error) << error;
    }
    EXPECT_FALSE(parse_services_config("[1]", "f.json", c, error));
    EXPECT_EQ(error, "f.json: not a JSON object");
}

}  // namespace
}  // namespace vw
