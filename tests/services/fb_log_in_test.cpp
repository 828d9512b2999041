// Social login and sharing: the name and picture after a login (or at start when already
// logged in), cancelled logins, the friends list, logout, the share event, and game time
// while the network's screens cover the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/local_social.hpp"
#include "platform/services/picture.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "services/fb_log_in.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

using test::TestWorld;

// A game with the social panel and an account set up in advance. Log lines are kept in two lists,
// `errors` for the error level and `lines` for the rest, so a test can check that something was
// logged and not as an error.
struct SocialGame {
    // The shipped social panel, with the account's session as given.
    explicit SocialGame(bool logged_in = false,
                        std::vector<std::string> friends = {"Sam", "Priya", "Jonas"}) {
        // The sink is set before the scene loads, so the lines of the start-up are caught too. It
        // holds `this`, so the fixture must stay where it was built.
        world.log().set_sink([this](LogLevel level, std::string_view l) {
            (level == LogLevel::error ? errors : lines).emplace_back(l);
        });
        social = dynamic_cast<LocalSocial*>(&ServiceHub::of(world.engine())->social());
        // The account is copied, changed and set back before the load, because the panel looks at
        // the session when it starts.
        SocialAccount a = social->account();
        a.logged_in = logged_in;
        a.friends.clear();
        // The ids are left empty, which is why the raw friends answer checked below has "id":"" in
        // its entries.
        for (auto& f : friends) a.friends.push_back({"", f});
        social->set_account(a);
        EXPECT_TRUE(world.load(R"({"objects": [{"template": "Services/SocialPanel"}]})"));
        // 0.6 s lets the answers to the start-up requests arrive, so tests can read the name and
        // picture at once.
        world.step_seconds(0.6);
    }
    FBLogIn& login() { return world.component<FBLogIn>("SocialPanel"); }
    std::string name() { return login().FB_userName->text; }
    const Asset& picture() { return login().FB_useerDp->sprite; }
    // Reads the listed names in order from the texts under GetFriendsPos, so entries added twice
    // appear twice.
    std::vector<std::string> friends() {
        std::vector<std::string> out;
        for (Transform* t : login().GetFriendsPos->transform().children())
            out.push_back(t->game_object().get_component<Text>()->text);
        return out;
    }
    // Matches a whole line, not a part of one, and looks only at lines that are not errors.
    bool logged(const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Presses a button of the panel and waits for the network.
    void press(const std::string& button) {
        // A failed ASSERT in a helper leaves only the helper. The test goes on after it, so later
        // checks may fail as a consequence.
        ASSERT_TRUE(world.click("SocialPanel/" + button)) << button;
        world.step_seconds(0.6);
    }

    TestWorld world;
    LocalSocial* social = nullptr;
    std::vector<std::string> lines, errors;
};

TEST(FBLogIn, APlayerLoggedInAtStartSeesTheirNameAndPictureWithoutPressingLogin) {
    SocialGame g(true);
    EXPECT_TRUE(g.logged("Facebook is Login!"));
    EXPECT_EQ(g.name(), "Alex");
    ASSERT_TRUE(g.picture());
    EXPECT_TRUE(g.logged("Profile Pic"));
    // The picture is the 128 x 128 area of the answer.
    Picture p;
    std::string error;
    // The file behind the sprite is read back, which shows that a real picture was stored and lets
    // its size be checked.
    ASSERT_TRUE(read_picture(g.picture().path, p, error)) << error;
    EXPECT_EQ(p.width, 128);
    EXPECT_EQ(p.height, 128);
    EXPECT_EQ(g.social->app_events().at(0).name, "fb_mobile_activate_app");
    EXPECT_TRUE(g.errors.empty());

    // The second game starts logged out and is the counterpart: the same start-up leaves both the
    // name and the picture empty.
    SocialGame out;
    EXPECT_TRUE(out.logged("Facebook is not Logged in!"));
    EXPECT_EQ(out.name(), "");
    EXPECT_FALSE(out.picture());
}

TEST(FBLogIn, ACancelledOrFailedLoginChangesNothingAndAnAcceptedOneShowsThePlayer) {
    for (auto answer : {LocalSocial::LoginAnswer::cancel, LocalSocial::LoginAnswer::fail,
                        LocalSocial::LoginAnswer::accept}) {
        SocialGame g;
        g.press("Login");
        // The request stays open until answer_login, so the three outcomes start from the same
        // waiting state.
        ASSERT_TRUE(g.social->login_dialog_showing());
        g.social->answer_login(answer);
        g.world.step_seconds(0.6);
        const bool in = answer == LocalSocial::LoginAnswer::accept;
        EXPECT_EQ(g.name(), in ? "Alex" : "");
        EXPECT_EQ(bool(g.picture()), in);
        // A failed login is an ordinary log line and not an error, which is why `errors` is empty
        // for all three answers.
        EXPECT_EQ(g.logged("login failed: the network is unavailable"),
                  answer == LocalSocial::LoginAnswer::fail);
        EXPECT_TRUE(g.errors.empty());
    }
}

TEST(FBLogIn, TheNetworksScreensStopGameTimeAndGiveItBackEvenAfterAPause) {
    SocialGame g;
    g.world.engine().time().set_time_scale(0);  // the game was paused
    g.press("Login");
    EXPECT_EQ(g.world.engine().time().time_scale(), 0);
    g.social->answer_login(LocalSocial::LoginAnswer::cancel);
    g.world.step();
    // The scale comes back as 1 although it was 0 before the login: closing the network's screen
    // sets normal speed and does not restore the earlier value.
    EXPECT_EQ(g.world.engine().time().time_scale(), 1);

    g.press("Share");
    ASSERT_TRUE(g.social->share_dialog_showing());
    EXPECT_EQ(g.world.engine().time().time_scale(), 0);
    // The dialog's own button is pressed here, where other tests call answer_share, so the path
    // through the screen is covered too.
    ASSERT_TRUE(g.world.click("ShareDialog/Canvas/Panel/Accept"));
    g.world.step();
    EXPECT_EQ(g.world.engine().time().time_scale(), 1);
}

TEST(FBLogIn, EveryPressOfFriendsListsEveryFriendAgainAndAnEmptyListAddsNothing) {
    SocialGame g(true);
    g.press("Friends");
    EXPECT_EQ(g.friends(), (std::vector<std::string>{"Sam", "Priya", "Jonas"}));
    g.press("Friends");
    // The second press appends to the first list without clearing it, so three friends become six
    // entries.
    EXPECT_EQ(g.friends(),
              (std::vector<std::string>{"Sam", "Priya", "Jonas", "Sam", "Priya", "Jonas"}));
    EXPECT_TRUE(g.logged(R"(the raw{"data":[{"id":"","name":"Sam"},{"id":"","name":"Priya"},)"
                         R"({"id":"","name":"Jonas"}],"summary":{"total_count":3}})"));

    // A logged-in player without friends gets a valid but empty list, a different path from the
    // logged-out player below, who gets an error.
    SocialGame lonely(true, {});
    lonely.press("Friends");
    EXPECT_TRUE(lonely.friends().empty());
    SocialGame out;  // not logged in: an error answer, nothing listed
    out.press("Friends");
    EXPECT_TRUE(out.friends().empty());
}

TEST(FBLogIn, AFriendsAnswerOfTheWrongShapeAddsNothingAndSaysWhy) {
    struct Case {
        const char* raw;
        std::vector<std::string> listed;
        const char* error;  // part of the logged error, "" for none
    };
    // Bad entries inside a good list are skipped without an error, so Sam and Zoë remain out of
    // five. A missing or wrongly shaped list gives one error. The cut-off answer has 24
    // characters, so its fault is reported at column 25, just past the end; the empty one fails at
    // column 1.
    const Case cases[] = {
        {R"({"data":[{"name":"Sam"},{"nom":"x"},{"name":5},7,{"name":"Zoë"}]})",
         {"Sam", "Zoë"},
         ""},
        {R"({"data":{"name":"Sam"}})", {}, "friends answer has no \"data\" list"},
        {R"({"summary":{}})", {}, "friends answer has no \"data\" list"},
        {R"({"data":[{"name":"Sam"},)", {}, "friends answer: malformed JSON at line 1, column 25"},
        {"", {}, "friends answer: malformed JSON at line 1, column 1"},
    };
    for (const Case& c : cases) {
        SocialGame g(true);
        SocialResult r;
        r.raw_result = c.raw;
        // The callback is called directly with a made-up result, since the local network would not
        // produce these broken answers.
        g.login().OnFriends(r);
        EXPECT_EQ(g.friends(), c.listed) << c.raw;
        if (*c.error) {
            ASSERT_EQ(g.errors.size(), 1u) << c.raw;
            EXPECT_NE(g.errors[0].find(c.error), std::string::npos) << g.errors[0];
            // The error also has to name the object and the component, so that it can be traced to
            // its place in the scene.
            EXPECT_NE(g.errors[0].find("SocialPanel/FBLogIn"), std::string::npos) << g.errors[0];
        } else {
            EXPECT_TRUE(g.errors.empty()) << c.raw;
        }
    }
}

TEST(FBLogIn, LoggingOutClearsTheNameAndThePicture) {
    SocialGame g(true);
    // Makes sure there was a name to clear; without it the empty name after the logout would prove
    // nothing.
    ASSERT_EQ(g.name(), "Alex");
    g.press("Logout");
    EXPECT_TRUE(g.logged("Logging Out"));
    EXPECT_TRUE(g.logged("Logout Successful"));
    // The session itself must be over, not just the two fields on the panel emptied.
    EXPECT_FALSE(g.social->is_logged_in());
    EXPECT_EQ(g.name(), "");
    EXPECT_FALSE(g.picture());
}

TEST(FBLogIn, EveryShareLogsOneSpentCreditsEventOfTwoForTheSharedLink) {
    struct Case {
        LocalSocial::ShareAnswer answer;
        bool error;
    };
    // The event is logged for a post, a cancel and a failure alike. Only the failure adds an
    // error, unlike a failed login, which logs an ordinary line.
    for (Case c : {Case{LocalSocial::ShareAnswer::post, false},
                   Case{LocalSocial::ShareAnswer::cancel, false},
                   Case{LocalSocial::ShareAnswer::fail, true}}) {
        SocialGame g;
        // Events from the start-up are already in the list, so the test compares with the count
        // before the press. The growth of exactly one also rules out a double event.
        const std::size_t before = g.social->app_events().size();
        g.press("Share");
        g.social->answer_share(c.answer);
        g.world.step();
        ASSERT_EQ(g.social->app_events().size(), before + 1);
        const AppEventRecord& e = g.social->app_events().back();
        EXPECT_EQ(e.name, "fb_mobile_spent_credits");
        EXPECT_EQ(e.value_to_sum, 2);
        ASSERT_EQ(e.params.size(), 1u);
        EXPECT_EQ(e.params[0].name, "fb_content_id");
        EXPECT_EQ(e.params[0].value, "sharelink");
        EXPECT_TRUE(g.logged("ShareCallback"));
        EXPECT_EQ(g.errors.size(), c.error ? 1u : 0u);
    }
}

}  // namespace
}  // namespace vw
