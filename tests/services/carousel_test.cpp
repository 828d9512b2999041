// The promotion carousel: which titles get pages, where the strip goes, the endless loop,
// the buttons and drags, the close button of the full-screen form and the install button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/services/service_hub.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "services/cross_promo_item.hpp"
#include "services/scrol_rect_snap_loop.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

using test::TestWorld;

// One entry of the database's AppList. `child` becomes the entry's own ChildApp, which is separate
// from the database's ChildApp that turns the filter on.
struct App {
    std::string name, package;
    bool child = false;
};

// A carousel over `apps` on a 640 x 300 strip (pages 645 apart), this game being "com.own".
std::string scene(const std::vector<App>& apps, bool only_child = false, bool full_screen = false) {
    // Names and packages are pasted into the JSON as they are, so they must not contain quotes or
    // backslashes. The comma goes before each entry except the first, which keeps an empty list
    // valid.
    std::string list;
    for (const App& a : apps)
        list += std::string(list.empty() ? "" : ",") + R"({"AppName": ")" + a.name +
                R"(", "AppPackage": ")" + a.package + R"(", "ChildApp": )" +
                (a.child ? "true" : "false") + "}";
    return R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Data", "components": [{"type": "CrossPromotionDataBase", "currentAppPackageName": "com.own",
        "ChildApp": )" +
           std::string(only_child ? "true" : "false") + R"(,
        "Selected": {"asset": "resources/Services/art/dot_selected"},
        "Unselected": {"asset": "resources/Services/art/dot"}, "AppList": [)" +
           list + R"(]}]},
      {"name": "Carousel", "components": [
        {"type": "RectLayout", "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "size_delta": [640, 300]},
        {"type": "ScrolRectSnapLoop", "CrossPromoData": {"ref": "UI/Data"},
         "AdItem": {"template": "Services/CrossPromoPage"}, "Panel": {"ref": "UI/Carousel/Panel"},
         "IndicatorHolder": {"ref": "UI/Carousel/Dots"}, "indicator": {"template": "Services/PageIndicator"},
         "centre": {"ref": "UI/Carousel/Centre"}, "CloseBtn": {"ref": "UI/Carousel/CloseBtn"},
         "LerpSpeed": 10, "FullScreenAd": )" +
           std::string(full_screen ? "true" : "false") + R"(}],
       "children": [
        {"name": "Panel", "components": [{"type": "RectLayout", "anchor_min": [0.5, 0.5],
                                          "anchor_max": [0.5, 0.5], "size_delta": [640, 300]}]},
        {"name": "Centre", "components": [{"type": "RectLayout"}]},
        {"name": "Dots", "components": [{"type": "RectLayout"}]},
        {"name": "CloseBtn", "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]})";
}

// Five entries give four pages, because "com.own" is the running game. B and D are the child
// titles, so the filtered carousel has two pages.
const std::vector<App> kFour = {
    {"Own", "com.own"}, {"A", "com.a"}, {"B", "com.b", true}, {"C", "com.c"}, {"D", "com.d", true}};

// Loads a carousel and reads it back as plain numbers and names. A negative `start` leaves START
// unset, which is how a player without a remembered page begins.
struct Carousel {
    explicit Carousel(const std::string& json, int start = -1) {
        // START is written before the load, since the carousel picks its start page from it while
        // starting.
        if (start >= 0) world.prefs().set_int("START", start);
        EXPECT_TRUE(world.load(json)) << (world.errors().empty() ? "" : world.errors()[0]);
        world.step();
    }
    ScrolRectSnapLoop& loop() { return world.component<ScrolRectSnapLoop>("UI/Carousel"); }
    // The strip moves left to bring later pages to the centre: page i at its original place is
    // centred when this is -i * 645.
    float strip_x() { return loop().Panel->transform().local_position().x; }
    float page_x(int i) { return loop().Page.at(i)->transform().local_position().x; }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& p : loop().Page)
            out.push_back(p->game_object().get_component<CrossPromoItem>()->Appname->text);
        return out;
    }
    // Three seconds are enough for the strip to come to rest exactly on its page, which lets the
    // tests compare positions with == and not a tolerance.
    void settle() { world.step_seconds(3); }

    TestWorld world;
};

TEST(Carousel, OnlyTheOtherTitlesGetPagesAndChildModeKeepsOnlyChildTitles) {
    struct Case {
        std::vector<App> apps;
        bool only_child;
        std::vector<std::string> pages;
    };
    // The third case marks the running game as a child title and it is still left out. The last
    // two have no other title and end with no pages.
    const Case cases[] = {
        {kFour, false, {"A", "B", "C", "D"}},
        {kFour, true, {"B", "D"}},
        {{{"Own", "com.own", true}, {"B", "com.b", true}}, true, {"B"}},
        {{{"Own", "com.own"}}, false, {}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        Carousel k(scene(c.apps, c.only_child));
        EXPECT_EQ(k.names(), c.pages);
        EXPECT_EQ(k.loop().PageIndicators.size(), c.pages.size());
        EXPECT_EQ(k.loop()._pageLength, int(c.pages.size()));
    }
}

TEST(Carousel, WithoutPagesItDoesNothing) {
    Carousel k(scene({{"Own", "com.own"}}));
    k.settle();
    // Both buttons are pressed with no page to go to, and the missing START afterwards shows that
    // no page number was stored for them.
    k.loop().Next();
    k.loop().Pre();
    k.settle();
    EXPECT_FALSE(k.world.prefs().has_key("START"));
    EXPECT_EQ(k.strip_x(), 0);
    EXPECT_TRUE(k.world.logged_errors().empty());
}

TEST(Carousel, PagesSitSideBySideAndTheStripStartsOnTheRememberedPage) {
    Carousel k(scene(kFour), 2);
    ScrolRectSnapLoop& l = k.loop();
    EXPECT_EQ(l._pagewidth, 640);
    EXPECT_EQ(l._pageHeight, 300);
    // The distance is the page width plus a gap of 5, so pages 0 to 3 start at 0, 645, 1290 and
    // 1935.
    EXPECT_EQ(l._pageDistance, 645);
    EXPECT_EQ(l.loopValue, 1500);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(k.page_x(i), i * 645.0f);
    EXPECT_EQ(l.startPage, 2);
    k.settle();
    EXPECT_EQ(l.minButtonNum, 2);
    // Page 2 lies at 2 * 645 = 1290, so the strip rests at -1290.
    EXPECT_EQ(k.strip_x(), -1290);
    EXPECT_EQ(k.world.prefs().get_int("START"), 2);
    // The current page's dot is the selected picture at its natural size.
    for (int i = 0; i < 4; ++i) {
        RectLayout& dot = *l.PageIndicators[i];
        EXPECT_EQ(dot.game_object().get_component<Image>()->sprite.path,
                  i == 2 ? "resources/Services/art/dot_selected" : "resources/Services/art/dot");
        // The two pictures differ in width, 20 against 14, so this also catches a dot that changed
        // its picture but kept the old size.
        EXPECT_EQ(dot.size_delta.x, i == 2 ? 20 : 14);
    }
    // Only the page in the centre shows; the others are faded out, as outside a viewport.
    EXPECT_EQ(l.Page[2]->alpha, 1);
    EXPECT_EQ(l.Page[1]->alpha, 0);
}

TEST(Carousel, NextAndPreWrapAtTheEnds) {
    struct Case {
        int start;
        bool next;
        int expect;
    };
    // With four pages, Next from 3 gives 0 and Pre from 0 gives 3. The other two cases move by one
    // without wrapping.
    const Case cases[] = {{0, true, 1}, {3, true, 0}, {0, false, 3}, {2, false, 1}};
    for (const Case& c : cases) {
        Carousel k(scene(kFour), c.start);
        k.settle();
        ASSERT_EQ(k.loop().minButtonNum, c.start);
        if (c.next)
            k.loop().Next();
        else
            k.loop().Pre();
        // The number changes on the press, before the strip has moved. TargetNearestBtn has to be
        // false then, or the page still nearest the centre could take the choice back.
        EXPECT_EQ(k.loop().minButtonNum, c.expect);
        EXPECT_FALSE(k.loop().TargetNearestBtn);
        k.settle();
        EXPECT_EQ(k.loop().minButtonNum, c.expect);
        EXPECT_EQ(k.world.prefs().get_int("START"), c.expect);
    }
}

TEST(Carousel, TheStripLoopsEndlesslyPastTheLastPage) {
    Carousel k(scene(kFour), 3);
    // With page 3 centred, page 0 would be 3 * 645 = 1935 behind, more than the loopValue of 1500.
    // It is moved on by four pages to 2580.
    k.settle();
    // The first page, far behind, moved to the far end: after the last.
    EXPECT_EQ(k.page_x(0), 4 * 645.0f);
    k.loop().Next();
    k.settle();
    EXPECT_EQ(k.loop().minButtonNum, 0);
    // The strip goes from -1935 to -2580, a single page further, because page 0 now waits there.
    EXPECT_EQ(k.strip_x(), -4 * 645.0f) << "onwards, not back across every page";
    EXPECT_LT(std::fabs(k.loop().distance[0]), 1);
}

TEST(Carousel, ASinglePageNeverWraps) {
    Carousel k(scene({{"A", "com.a"}}));
    k.settle();
    // The distance between pages is 0 when there is only one, so looping moves the page by nothing
    // however far the strip is pulled.
    EXPECT_EQ(k.loop()._pageDistance, 0);
    k.loop().BeginDrag();
    Transform& strip = k.loop().Panel->transform();
    // 5000 is far beyond the loopValue, so this would trigger a move if a single page could loop.
    strip.set_local_position({-5000, 0, 0});
    k.world.step();
    EXPECT_EQ(k.page_x(0), 0) << "moved by no distance";
    EXPECT_EQ(k.strip_x(), -5000) << "not pulled while dragging";
    k.loop().EndDrag();
    k.loop().Next();
    EXPECT_EQ(k.loop().minButtonNum, 0);
    k.loop().Pre();
    EXPECT_EQ(k.loop().minButtonNum, 0);
    k.settle();
    EXPECT_EQ(k.strip_x(), 0);
}

TEST(Carousel, ADragPicksThePageNearestTheCentreAndLettingGoSnapsToIt) {
    Carousel k(scene(kFour));
    k.settle();
    ScrolRectSnapLoop& l = k.loop();
    // A page chosen by button is in force when the drag starts, so the test shows that BeginDrag
    // hands the choice over to the nearest page.
    l.GotoBtn(3);
    k.world.step();
    l.BeginDrag();
    EXPECT_TRUE(l.TargetNearestBtn);
    Transform& strip = l.Panel->transform();
    // At -700 page 1 is 55 from the centre, page 2 is 590 and page 0 is 700.
    strip.set_local_position({-700, 0, 0});
    k.world.step();
    EXPECT_EQ(l.minButtonNum, 1);
    EXPECT_EQ(k.strip_x(), -700);
    // Exactly between two pages: the higher one.
    strip.set_local_position({-645 - 322.5f, 0, 0});
    k.world.step();
    EXPECT_EQ(l.minButtonNum, 2);
    l.EndDrag();
    k.settle();
    EXPECT_EQ(k.strip_x(), -1290);

    // The pages are 0 to 3. A number outside them leaves the current page alone and logs one
    // error.
    l.GotoBtn(9);
    EXPECT_EQ(l.minButtonNum, 2) << "no such page";
    ASSERT_EQ(k.world.logged_errors().size(), 1u);
    EXPECT_NE(k.world.logged_errors()[0].find("GotoBtn: no page 9"), std::string::npos);
}

TEST(Carousel, TheCloseButtonShowsAfterTwoSecondsOnlyInTheFullScreenForm) {
    for (bool full : {true, false}) {
        Carousel k(scene(kFour, false, full));
        GameObject& close = *k.loop().CloseBtn;
        // The scene leaves the button active, so it is the carousel that hides it, in both forms.
        EXPECT_FALSE(close.active_self());
        k.world.step_seconds(1.9);
        EXPECT_FALSE(close.active_self());
        // 1.9 + 0.15 = 2.05 s brackets the two-second wait. In the ordinary form the button stays
        // hidden past it.
        k.world.step_seconds(0.15);
        EXPECT_EQ(close.active_self(), full);
        // Shown again: hidden again, and the timer starts over; the pages stay.
        ScrolRectSnapLoop& l = k.loop();
        l.game_object().set_active(false);
        l.game_object().set_active(true);
        EXPECT_FALSE(close.active_self());
        // Four pages and not eight: activating the carousel again restarts the timer without
        // building the pages a second time.
        EXPECT_EQ(l.Page.size(), 4u);
        k.world.step_seconds(2.05);
        EXPECT_EQ(close.active_self(), full);
    }
}

// The space, &, = and # in the package would otherwise break the address, add a parameter or cut
// the rest off. They become %20, %26, %3D and %23.
TEST(Carousel, AnInstallPressAdvancesAndOpensThatTitlesStorePageEscaped) {
    Carousel k(scene({{"Own", "com.own"}, {"Odd", "com.odd app&x=1#frag"}, {"B", "com.b"}}));
    k.settle();
    ASSERT_EQ(k.loop().minButtonNum, 0);
    // The running game has no page, so Page[0] is "Odd". The press moves on to page 1, yet the
    // link must be that of the page that was pressed.
    const std::string page = k.loop().Page[0]->game_object().path();
    ASSERT_TRUE(k.world.click(page + "/Install"));
    EXPECT_EQ(k.loop().minButtonNum, 1);
    const auto& links = ServiceHub::of(k.world.engine())->opened_links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], "https://store.example/store/apps/details?id=com.odd%20app%26x%3D1%23frag");
}

}  // namespace
}  // namespace vw
