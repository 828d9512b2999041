/*
 * Turns the JSON text of the services' settings into a ServicesConfig, or into one message that
 * names the file and the first wrong setting. load_services_config() reads the file and hands its
 * text to parse_services_config(), which runs one reader for each section into a local config. The
 * readers share a single error string through Section: a failure does not stop the sections after
 * it, but only the first message is kept. The caller's config is replaced only when that string is
 * still empty at the end.
 */
#include "platform/services/services_config.hpp"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/text.hpp"

namespace vw {

namespace {

using nlohmann::json;

// Reads settings out of one section, naming the first one that is wrong.
class Section {
  public:
    // Keeps a pointer into `root` and a reference to `error`, so both must outlive the section.
    // When the section is absent or not an object, j_ stays null and later lookups return quietly,
    // leaving this one message.
    Section(const json& root, std::string name, std::string& error)
        : name_(std::move(name)), error_(error) {
        if (auto it = root.find(name_); it != root.end()) {
            if (it->is_object())
                j_ = &*it;
            else
                fail("", "expected an object");
        } else {
            fail("", "missing");
        }
    }
    void text(const char* key, std::string& out, bool required = true) {
        const json* v = find(key, required);
        if (!v) return;
        if (v->is_string())
            out = v->get<std::string>();
        else
            fail(key, "expected a text");
    }
    // Never required: an absent key leaves `out` at the default set in its struct, such as 0.5 for
    // init_seconds. 0 is accepted, 3600 is not.
    void seconds(const char* key, double& out) {
        const json* v = find(key, false);
        if (!v) return;
        if (v->is_number() && v->get<double>() >= 0 && v->get<double>() < 3600)
            out = v->get<double>();
        else
            fail(key, "expected seconds (0 up to an hour)");
    }
    const json* find(const char* key, bool required) {
        if (!j_) return nullptr;
        auto it = j_->find(key);
        if (it == j_->end()) {
            if (required) fail(key, "missing");
            return nullptr;
        }
        return &*it;
    }
    // The first failure wins. A wrong load_seconds in "ads" gives "ads.load_seconds: expected
    // ..."; an empty key, used for the section itself, drops the dot and gives "ads: missing".
    void fail(std::string_view key, std::string_view why) {
        if (error_.empty()) error_ = cat(name_, key.empty() ? "" : ".", key, ": ", why);
    }

  private:
    std::string name_;
    std::string& error_;
    const json* j_ = nullptr;
};

void read_ads(const json& root, AdSettings& a, std::string& error) {
    Section s(root, "ads", error);
    s.text("app_key", a.app_key);
    s.text("banner_placement", a.banner_placement);
    s.text("medium_rect_placement", a.medium_rect_placement);
    s.text("splash_placement", a.splash_placement);
    s.seconds("init_seconds", a.init_seconds);
    s.seconds("load_seconds", a.load_seconds);
    s.seconds("rewarded_seconds", a.rewarded_seconds);
    s.text("interstitial_title", a.interstitial_title);
    s.text("rewarded_title", a.rewarded_title);
    s.text("promotion_title", a.promotion_title);
    s.text("splash_title", a.splash_title);
    s.text("banner_text", a.banner_text);
    s.text("medium_rect_text", a.medium_rect_text);
    s.text("close_label", a.close_label);
}

void read_store(const json& root, StoreSettings& st, std::string& error) {
    Section s(root, "store", error);
    s.text("address", st.address);
    s.text("package_id", st.package_id);
    s.text("developer_id", st.developer_id);
}

void read_social(const json& root, SocialSettings& so, std::string& error) {
    Section s(root, "social", error);
    s.text("account_file", so.account_file);
    s.text("share_link", so.share.link);
    s.text("share_title", so.share.title);
    s.text("share_description", so.share.description);
    s.seconds("answer_seconds", so.answer_seconds);
}

void read_leaderboard(const json& root, LeaderboardSettings& lb, std::string& error) {
    Section s(root, "leaderboard", error);
    s.text("title", lb.title);
    const json* boards = s.find("boards", true);
    if (!boards) return;
    if (!boards->is_array()) return s.fail("boards", "expected a list");
    for (std::size_t i = 0; i < boards->size(); ++i) {
        const json& b = (*boards)[i];
        const std::string where = cat("boards[", i, "]");
        // The order matters: operator[] on a const json needs the key to exist, so contains()
        // comes first, and is_object() before both.
        if (!b.is_object() || !b.contains("title") || !b["title"].is_string() ||
            !b.contains("profile_key") || !b["profile_key"].is_string())
            return s.fail(where, "expected {\"title\": text, \"profile_key\": text}");
        lb.boards.push_back({b["title"].get<std::string>(), b["profile_key"].get<std::string>()});
    }
}

// Optional: a settings file without achievements has none.
void read_achievements(const json& root, AchievementSettings& out, std::string& error) {
    // Tested before the Section is built, since its constructor reports an absent section as an
    // error. A section that is there must have a list, though its title may be left out.
    if (!root.contains("achievements")) return;
    Section s(root, "achievements", error);
    s.text("title", out.title, false);
    const json* list = s.find("list", true);
    if (!list) return;
    if (!list->is_array()) return s.fail("list", "expected a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& a = (*list)[i];
        // The goal is compared as a long long before it is narrowed to int: 2147483647 passes,
        // 2147483648 is refused. A goal written as 3.0 is refused too, as it is not an integer in
        // the JSON.
        if (!a.is_object() || !a.contains("title") || !a["title"].is_string() ||
            !a.contains("profile_key") || !a["profile_key"].is_string() || !a.contains("goal") ||
            !a["goal"].is_number_integer() || a["goal"].get<long long>() < 1 ||
            a["goal"].get<long long>() > INT32_MAX)
            return s.fail(cat("list[", i, "]"),
                          "expected {\"title\": text, \"profile_key\": text, \"goal\": "
                          "whole number from 1}");
        out.list.push_back({a["title"].get<std::string>(), a["profile_key"].get<std::string>(),
                            static_cast<int>(a["goal"].get<long long>())});
    }
}

}  // namespace

bool parse_services_config(const std::string& text, const std::string& file_name,
                           ServicesConfig& out, std::string& error) {
    error.clear();
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
    // below.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = cat(file_name, ": not a JSON object");
        return false;
    }
    ServicesConfig c;
    read_ads(root, c.ads, error);
    read_store(root, c.store, error);
    read_social(root, c.social, error);
    read_leaderboard(root, c.leaderboard, error);
    read_achievements(root, c.achievements, error);
    if (!error.empty()) {
        error = cat(file_name, ": ", error);
        return false;
    }
    out = std::move(c);
    return true;
}

bool load_services_config(const std::string& file, ServicesConfig& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = cat(file, ": cannot be read");
        return false;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which the parser refuses as not a JSON object.
    text << in.rdbuf();
    return parse_services_config(text.str(), file, out, error);
}

}  // namespace vw
