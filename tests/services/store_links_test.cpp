// Links to the store: every value escaped, and the buttons that open them.
#include <gtest/gtest.h>

#include "platform/services/service_hub.hpp"
#include "services/store_links.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

// The strings pin percent-encoding of every reserved character in an id. Left raw, "&" in
// "x&id=evil" would begin a second id parameter, "#" would cut the rest off as a fragment, and the
// spaces would break the address.
TEST(StoreLinks, EveryIdStaysOneValueOfItsLink) {
    StoreSettings s{"https://store.example", "com.zorvent.voltway", "Zorvent Games"};
    struct Case {
        const char* id;
        const char* link;
    };
    const Case cases[] = {
        {"com.zorvent.voltway", "https://store.example/store/apps/details?id=com.zorvent.voltway"},
        {"a b", "https://store.example/store/apps/details?id=a%20b"},
        {"x&id=evil", "https://store.example/store/apps/details?id=x%26id%3Devil"},
        {"x#frag", "https://store.example/store/apps/details?id=x%23frag"},
        {"../../admin?", "https://store.example/store/apps/details?id=..%2F..%2Fadmin%3F"},
    };
    for (const Case& c : cases) EXPECT_EQ(details_link(s, c.id), c.link);
    // The developer's name goes through the same escaping: the space in "Zorvent Games" becomes
    // %20.
    EXPECT_EQ(developer_link(s), "https://store.example/store/apps/developer?id=Zorvent%20Games");
}

// Clicks run through the real button wiring, and the hub's list of opened links, in click order,
// is the evidence.
TEST(StoreLinks, TheRateMoreAndTitleButtonsOpenTheirPages) {
    test::TestWorld w;
    // Crane's text holds a space on purpose, so its link shows the escaping reaches this path too.
    // Broken makes the same call without with_text, which leaves the handler no package id.
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "Services/LikeButtons"},
      {"name": "Promo", "components": [{"type": "ZorventCrossPromotion"}], "children": [
        {"name": "Crane", "components": [{"type": "Image"}, {"type": "Button", "on_click": [
          {"target": {"ref": "Promo"}, "calls": "ZorventCrossPromotion.CrosspromotionGame",
           "with_text": "com.zorvent.harbour crane"}]}]},
        {"name": "Broken", "components": [{"type": "Image"}, {"type": "Button", "on_click": [
          {"target": {"ref": "Promo"}, "calls": "ZorventCrossPromotion.CrosspromotionGame"}]}]}]}]})"));
    w.step();
    ASSERT_TRUE(w.click("LikeButtons/Rate"));
    ASSERT_TRUE(w.click("LikeButtons/More"));
    ASSERT_TRUE(w.click("Promo/Crane"));
    EXPECT_EQ(ServiceHub::of(w.engine())->opened_links(),
              (std::vector<std::string>{
                  "https://store.example/store/apps/details?id=com.zorvent.voltway",
                  "https://store.example/store/apps/developer?id=Zorvent%20Games",
                  "https://store.example/store/apps/details?id=com.zorvent.harbour%20crane"}));
    // Checked before Broken is clicked, so the single error counted afterwards can only come from
    // that click.
    EXPECT_TRUE(w.logged_errors().empty());
    w.click("Promo/Broken");
    ASSERT_EQ(w.logged_errors().size(), 1u);
    EXPECT_EQ(w.logged_errors()[0], "Promo/ZorventCrossPromotion: the button gives no package id");

    // Without a store address there is no link, and the error says who asked.
    ServicesConfig c = ServiceHub::of(w.engine())->config();
    // This edits a copy, so nothing changes until set_config hands it back. Clearing the log then
    // keeps the earlier error out of the next count.
    c.store.address.clear();
    ServiceHub::of(w.engine())->set_config(c);
    w.clear_log();
    w.click("LikeButtons/Rate");
    ASSERT_EQ(w.logged_errors().size(), 1u);
    EXPECT_EQ(w.logged_errors()[0],
              "LikeButtons/LikeGame: no store address in the services' settings");
    // Still the three links from above: neither the Broken click nor the Rate click without an
    // address opened one.
    EXPECT_EQ(ServiceHub::of(w.engine())->opened_links().size(), 3u);
}

}  // namespace
}  // namespace vw
