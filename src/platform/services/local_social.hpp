#pragma once
// The built-in social network service. Its account is a local JSON file (first name,
// picture, friends); it answers the Graph requests the game makes, shows a login dialog and
// a share dialog over the game (hiding the game while they show), and records app events
// to a log file. Whether the player is logged in is kept next to the profile, so a login
// lasts across launches as a real session does.
//
// The account file, under data/ (the "account_file" setting):
//   { "id": "1001", "first_name": "Alex", "picture": "resources/Services/art/profile",
//     "friends": [ { "id": "1002", "name": "Sam" } ],
//     "logged_in": false,        // the session a fresh profile starts with
//     "share_fails": false }     // sharing fails as it does without a network
//
// Tests answer the dialogs with answer_login() and answer_share(), or through the
// dialogs' buttons.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/social.hpp"

namespace vw {

class ServiceHub;

struct SocialAccount {
    std::string id, first_name, picture;  // picture: an asset path of a PNG under data/
    struct Friend {
        std::string id, name;
    };
    std::vector<Friend> friends;
    bool logged_in = false;
    bool share_fails = false;
};

// Reads an account; false with `error` naming the file and the field.
bool parse_social_account(const std::string& text, const std::string& file, SocialAccount& out,
                          std::string& error);

struct AppEventRecord {
    std::string name;
    float value_to_sum = 0;
    std::vector<AppEventParam> params;
};

class LocalSocial : public Social {
  public:
    enum class LoginAnswer { accept, cancel, fail };
    enum class ShareAnswer { post, cancel, fail };

    explicit LocalSocial(ServiceHub& hub);

    void init(Done on_init, HideGame on_hide) override;
    bool is_initialized() const override { return initialized_; }
    void activate_app() override;
    bool is_logged_in() const override { return logged_in_; }
    void log_in_with_read_permissions(const std::vector<std::string>& permissions,
                                      Answer answer) override;
    void log_out() override;
    void graph_get(std::string_view path, Answer answer) override;
    void share_link(const ShareContent& content, Answer answer) override;
    void log_app_event(std::string_view name, float value_to_sum,
                       const std::vector<AppEventParam>& params) override;
    void tick() override;

    // ---- the player's side, and what a test reads or sets
    void set_account(SocialAccount a);
    const SocialAccount& account() const { return account_; }
    bool login_dialog_showing() const { return bool(login_answer_); }
    bool share_dialog_showing() const { return bool(share_answer_); }
    void answer_login(LoginAnswer a);
    void answer_share(ShareAnswer a);
    const std::vector<std::string>& granted_permissions() const { return granted_; }
    const std::vector<AppEventRecord>& app_events() const { return events_; }
    // The answer to a GET of `path` as the service would send it (also for the fuzzer).
    SocialResult answer_graph(std::string_view path) const;

  private:
    struct Pending {
        std::int64_t due_us;
        std::function<void()> run;
    };

    std::int64_t now_us() const;
    void later(std::function<void()> run, bool at_once = false);
    void hide_game(bool hidden);
    void store_login();
    void load_account();
    SocialResult picture_answer(std::string_view query) const;

    ServiceHub& hub_;
    SocialAccount account_;
    bool initialized_ = false, init_asked_ = false;
    bool logged_in_ = false, logging_out_ = false;
    HideGame on_hide_;
    Answer login_answer_, share_answer_;
    std::vector<std::string> asked_permissions_, granted_;
    ShareContent sharing_;
    std::vector<AppEventRecord> events_;
    std::vector<Pending> pending_, running_;
};

}  // namespace vw
