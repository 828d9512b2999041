// The built-in social service: the account's answers to the Graph requests, the login and
// share dialogs that hide the game, the session that lasts across launches, and app events
// written to their log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/services/local_social.hpp"
#include "platform/services/service_hub.hpp"
#include "support/temp_dir.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

namespace fs = std::filesystem;
using test::TestWorld;

// Runs the social service inside a test world and checks what comes back through its callbacks.
// SocialWorld loads an empty scene, takes the service from the engine's hub and, once init() has
// run, collects the shown and hidden signals in hides. Answers arrive on later steps, so a test
// asks, steps the world and then reads the optional that its callback filled. Passing a state
// directory puts the profile there, which lets a second SocialWorld find the session that the
// first one left.
struct SocialWorld {
    explicit SocialWorld(const std::string& state_dir = "") : world(options(state_dir)) {
        world.load(R"({"objects": []})");
        hub = ServiceHub::of(world.engine());
        social = dynamic_cast<LocalSocial*>(&hub->social());
    }
    // Static because it runs in the initializer of world, before the members of SocialWorld exist.
    // An empty state_dir leaves profile_path as quiet_options() set it.
    static HostOptions options(const std::string& state_dir) {
        HostOptions o = TestWorld::quiet_options();
        if (!state_dir.empty()) o.profile_path = state_dir + "/profile.db";
        return o;
    }
    void init() {
        social->init([] {}, [this](bool shown) { hides.push_back(shown); });
        world.step_seconds(0.3);
    }
    // Asks and waits for the answer.
    SocialResult get(const std::string& path) {
        // The optional tells "no answer yet" apart from an empty answer. The callback writes to
        // this local by reference, so the answer has to land within the 0.3 seconds stepped below,
        // before got goes out of scope.
        std::optional<SocialResult> got;
        social->graph_get(path, [&](const SocialResult& r) { got = r; });
        EXPECT_FALSE(got) << "answered inside the call";
        world.step_seconds(0.3);
        EXPECT_TRUE(got) << path;
        // EXPECT_TRUE does not stop the test, so a missing answer falls back to an empty result
        // instead of reading an empty optional.
        return got.value_or(SocialResult{});
    }

    TestWorld world;
    // Both pointers are borrowed from the engine inside world and are never deleted here.
    ServiceHub* hub = nullptr;
    LocalSocial* social = nullptr;
    // One entry per signal, in order: false when the game is hidden, true when it is shown again,
    // so a finished dialog leaves {false, true}.
    std::vector<bool> hides;
};

TEST(LocalSocial, AnswersTheThreeGraphRequestsFromTheAccount) {
    SocialWorld w;
    w.init();
    EXPECT_EQ(w.get("/me?fields=first_name").error, "not logged in: an access token is needed");
    // This is a copy, so a change to it reaches the service only through set_account(). It is kept
    // and used again below with a bad picture path, still logged in.
    SocialAccount a = w.social->account();
    a.logged_in = true;
    w.social->set_account(a);

    SocialResult name = w.get("/me?fields=first_name");
    ASSERT_FALSE(name.has_error()) << name.error;
    EXPECT_EQ(name.raw_result, R"({"first_name":"Alex"})");
    EXPECT_EQ(name.result.get("first_name")->as_string(), "Alex");

    SocialResult pic = w.get("/me/picture?type=square&height=128&width=128");
    ASSERT_TRUE(pic.texture) << pic.error;
    EXPECT_EQ(pic.texture->width, 128);
    EXPECT_EQ(pic.texture->height, 128);
    // Four bytes per pixel with no row padding: 128 * 128 * 4 = 65536.
    EXPECT_EQ(pic.texture->rgba.size(), 128u * 128 * 4);
    EXPECT_EQ(w.get("/me/picture?width=40&height=9999").texture->height, 1024) << "bounded";

    // The raw text is compared whole, so the order of the fields counts too, and total_count has
    // to agree with the three entries listed.
    SocialResult friends = w.get("/me/friends");
    EXPECT_EQ(friends.raw_result,
              R"({"data":[{"id":"1002","name":"Sam"},{"id":"1003","name":"Priya"},)"
              R"({"id":"1004","name":"Jonas"}],"summary":{"total_count":3}})");
    EXPECT_EQ(w.get("/me/feed").error, "unknown path \"/me/feed\"");

    // The account names its picture without an extension; the error below shows that .png is added
    // when the file is looked up. The request still gets an answer, with an error and no texture.
    a.picture = "resources/Services/art/no_such_picture";
    w.social->set_account(a);
    SocialResult missing = w.get("/me/picture?width=10&height=10");
    EXPECT_FALSE(missing.texture);
    EXPECT_NE(missing.error.find("no_such_picture.png: not a readable picture"), std::string::npos)
        << missing.error;
}

TEST(LocalSocial, TheLoginDialogHidesTheGameAndCanBeAcceptedCancelledOrFail) {
    struct Case {
        LocalSocial::LoginAnswer answer;
        bool logged_in, cancelled, error;
    };
    const Case cases[] = {
        {LocalSocial::LoginAnswer::accept, true, false, false},
        {LocalSocial::LoginAnswer::cancel, false, true, false},
        {LocalSocial::LoginAnswer::fail, false, false, true},
    };
    for (const Case& c : cases) {
        // A fresh world for each row, so that hides, the session and the permissions start empty
        // and one answer can't leak into the next.
        SocialWorld w;
        w.init();
        std::optional<SocialResult> got;
        w.social->log_in_with_read_permissions({"public_profile", "user_friends"},
                                               [&](const SocialResult& r) { got = r; });
        w.world.step();
        EXPECT_TRUE(w.social->login_dialog_showing());
        EXPECT_EQ(w.hides, std::vector<bool>{false}) << "the game is hidden";
        GameObject* dialog = w.world.find("LoginDialog");
        ASSERT_TRUE(dialog);
        // Accept and cancel go through the real buttons, which also checks that they are wired up.
        // The failure is given straight to the service.
        if (c.answer == LocalSocial::LoginAnswer::accept)
            ASSERT_TRUE(w.world.click("LoginDialog/Canvas/Panel/Accept"));
        else if (c.answer == LocalSocial::LoginAnswer::cancel)
            ASSERT_TRUE(w.world.click("LoginDialog/Canvas/Panel/Cancel"));
        else
            w.social->answer_login(c.answer);
        w.world.step();
        ASSERT_TRUE(got);
        EXPECT_EQ((std::vector<bool>{false, true}), w.hides) << "shown again before the answer";
        // The pointer was taken while the dialog was open and is still used here: closing switches
        // the object off and does not destroy it.
        EXPECT_FALSE(dialog->active_self());
        EXPECT_EQ(w.social->is_logged_in(), c.logged_in);
        EXPECT_EQ(got->cancelled, c.cancelled);
        EXPECT_EQ(got->has_error(), c.error);
        // Permissions are granted only on accept, and then both that were asked for; a cancelled
        // or failed login leaves none.
        EXPECT_EQ(w.social->granted_permissions().size(), c.logged_in ? 2u : 0u);
    }
}

TEST(LocalSocial, AShareCanBePostedCancelledOrFail) {
    struct Case {
        LocalSocial::ShareAnswer answer;
        bool network_down;
        bool cancelled, error;
    };
    const Case cases[] = {
        {LocalSocial::ShareAnswer::post, false, false, false},
        {LocalSocial::ShareAnswer::cancel, false, true, false},
        {LocalSocial::ShareAnswer::fail, false, false, true},
        {LocalSocial::ShareAnswer::post, true, false, true},
    };
    for (const Case& c : cases) {
        SocialWorld w;
        w.init();
        SocialAccount a = w.social->account();
        // With this set, even a post that the player confirms ends in an error and not as
        // cancelled, which is the fourth row.
        a.share_fails = c.network_down;
        w.social->set_account(a);
        std::optional<SocialResult> got;
        w.social->share_link({"https://store.example/x?id=a", "Title", "Words"},
                             [&](const SocialResult& r) { got = r; });
        w.world.step();
        ASSERT_TRUE(w.social->share_dialog_showing());
        GameObject* link = w.world.find("ShareDialog/Canvas/Panel/Link");
        ASSERT_TRUE(link);
        w.social->answer_share(c.answer);
        w.world.step();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->cancelled, c.cancelled);
        EXPECT_EQ(got->has_error(), c.error) << got->error;
        // The game has to be shown again after every outcome, the failed ones included.
        EXPECT_EQ(w.hides, (std::vector<bool>{false, true}));
    }
    // Not a web link: refused without a dialog.
    SocialWorld w;
    w.init();
    std::optional<SocialResult> got;
    // The refusal comes through the callback like other answers, so a caller has one place to
    // handle errors.
    w.social->share_link({"javascript:alert(1)", "", ""}, [&](const SocialResult& r) { got = r; });
    w.world.step_seconds(0.3);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, "not a web link: \"javascript:alert(1)\"");
    EXPECT_FALSE(w.social->share_dialog_showing());
}

TEST(LocalSocial, TheSessionAndTheAppEventsAreKeptNextToTheProfile) {
    const test::TempDir tmp("vw-social");
    const fs::path dir = tmp.path();
    {
        // Each scope is one launch: leaving it destroys the world before the next one opens the
        // same profile.db.
        SocialWorld w(dir.string());
        w.init();
        EXPECT_FALSE(w.social->is_logged_in());
        w.social->log_in_with_read_permissions({"public_profile"}, [](const SocialResult&) {});
        w.world.step();
        w.social->answer_login(LocalSocial::LoginAnswer::accept);
        w.world.step();
        w.social->log_app_event("fb_mobile_spent_credits", 2, {{"fb_content_id", "share \"x\""}});
    }
    {
        SocialWorld w(dir.string());
        // Read before init(), so the stored session must already be known once the service exists.
        EXPECT_TRUE(w.social->is_logged_in()) << "a login lasts across launches";
        w.init();
        w.social->log_out();
        EXPECT_TRUE(w.social->is_logged_in()) << "the session ends a moment later";
        w.world.step_seconds(0.3);
        EXPECT_FALSE(w.social->is_logged_in());
    }
    // A third launch, alive only for this statement, shows that the logout was stored as well and
    // not just applied in memory.
    EXPECT_FALSE(SocialWorld(dir.string()).social->is_logged_in());
    std::ifstream log(dir / "social_events.log");
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    // The line is compared whole, which fixes the format of the log: one JSON object per line,
    // quotes inside a value escaped, and the amount 2 written as 2.0.
    EXPECT_EQ(line,
              R"({"event":"fb_mobile_spent_credits","params":{"fb_content_id":"share \"x\""},)"
              R"("value_to_sum":2.0})");
}

TEST(LocalSocial, AnAccountFileWithAWrongFieldIsRefusedByName) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"first_name": 5})", "a.json: \"first_name\" must be a text"},
        {R"({"friends": {"name": "x"}})", "a.json: \"friends\" must be a list"},
        {R"({"friends": [{"name": "x"}, {"id": "2"}]})",
         "a.json: friends[1] needs a \"name\" text"},
        {"[1]", "a.json: not a JSON object"},
        {"{\"friends\": [",
         "a.json: malformed JSON at line 1, column 14: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
    };
    // The whole message is compared, parser wording included. In the last row the text is 13
    // characters long, so the error sits at column 14, just past its end. In the third row
    // friends[0] has a name and no id and is accepted, so the error points at index 1, counted
    // from zero.
    for (const auto& [text, error] : cases) {
        SocialAccount a;
        std::string why;
        EXPECT_FALSE(parse_social_account(text, "a.json", a, why));
        EXPECT_EQ(why, error);
    }
}

}  // namespace
}  // namespace vw
