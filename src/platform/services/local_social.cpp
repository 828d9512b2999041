/*
 * Answers social requests from a local account file as if a server stood behind them. Requests
 * that take a callback queue their answer through later() with a due time, and tick() runs what
 * has come due, so the callback does not run inside the request itself. Login and share keep their
 * callback in a member while the dialog is open; that stored callback is also the mark that the
 * dialog is open, and answer_login() or answer_share() takes it out once. The login state comes
 * from the account and then from the session file, which an accepted login or a finished logout
 * rewrites.
 */
#include "platform/services/local_social.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/engine.hpp"
#include "platform/core/json_text.hpp"
#include "platform/core/text.hpp"
#include "platform/services/picture.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/services/service_screen.hpp"

namespace vw {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kLoginDialog = "Services/LoginDialog";
constexpr const char* kShareDialog = "Services/ShareDialog";
// Bounds the memory a requested size can cost: 1024 x 1024 pixels at 4 bytes each is 4 MiB.
constexpr int kMaxPictureSide = 1024;

bool read_file(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// "a=1&b=2" → the value of `key`, or empty.
std::string query_value(std::string_view query, std::string_view key) {
    // Takes one pair at a time off the front, and the first match wins. For
    // "type=square&width=100" and key "width", "type=square" does not match, 12 characters are
    // dropped, and "width=100" gives "100". Values are returned as written, without
    // percent-decoding.
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        std::size_t eq = pair.find('=');
        // A key without "=" has an empty value. The test is needed because npos + 1 wraps to 0,
        // and substr(0) would return the key itself as its value.
        if (pair.substr(0, eq) == key)
            return std::string(eq == pair.npos ? "" : pair.substr(eq + 1));
        if (amp == query.npos) break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

// The whole value must be a number that fits an int, or the fallback is used: "100px" and an
// overflowing number both give the fallback. Numbers outside the range are clamped instead, so "0"
// gives 1 and "5000" gives 1024.
int side(std::string_view query, std::string_view key, int fallback) {
    std::string v = query_value(query, key);
    int n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) return fallback;
    return std::clamp(n, 1, kMaxPictureSide);
}

SocialResult json_answer(const json& j) {
    SocialResult r;
    // The replace handler puts a substitute character where a string is not valid UTF-8; the
    // default handler would throw. The structured result is then parsed from this same text, so
    // the two forms of the answer agree.
    r.raw_result = j.dump(-1, ' ', false, json::error_handler_t::replace);
    std::string error;
    parse_json(r.raw_result, r.result, error);
    return r;
}

SocialResult error_answer(std::string why) {
    SocialResult r;
    r.error = std::move(why);
    return r;
}

// A missing field is an empty text and no error. A field of the wrong type sets `error` only if it
// is still empty, so the first of several mistakes is the one reported.
std::string text_field(const JsonValue& j, const char* key, const std::string& file,
                       std::string& error) {
    const std::optional<JsonValue> v = j.get(key);
    if (!v) return {};
    if (!v->is_string()) {
        if (error.empty()) error = cat(file, ": \"", key, "\" must be a text");
        return {};
    }
    return v->as_string();
}

bool flag(const JsonValue& j, const char* key) {
    const std::optional<JsonValue> v = j.get(key);
    return v && v->as_bool();
}

}  // namespace

// `error` must be empty on entry, because any text in it at the end counts as a failure. `out` is
// assigned only after everything has passed, so a bad file leaves the caller's account as it was.
bool parse_social_account(const std::string& text, const std::string& file, SocialAccount& out,
                          std::string& error) {
    // The same bounded reader as the network's answers: the account stands in for them.
    JsonValue j;
    if (!parse_json(text, j, error)) {
        error = cat(file, ": ", error);
        return false;
    }
    if (!j.is_object()) {
        error = cat(file, ": not a JSON object");
        return false;
    }
    SocialAccount a;
    a.id = text_field(j, "id", file, error);
    a.first_name = text_field(j, "first_name", file, error);
    a.picture = text_field(j, "picture", file, error);
    a.logged_in = flag(j, "logged_in");
    a.share_fails = flag(j, "share_fails");
    if (const std::optional<JsonValue> f = j.get("friends")) {
        if (!f->is_array()) {
            error = cat(file, ": \"friends\" must be a list");
            return false;
        }
        const std::vector<JsonValue> friends = f->items();
        for (std::size_t i = 0; i < friends.size(); ++i) {
            const std::optional<JsonValue> name = friends[i].get("name");
            if (!name || !name->is_string()) {
                error = cat(file, ": friends[", i, "] needs a \"name\" text");
                return false;
            }
            const std::optional<JsonValue> id = friends[i].get("id");
            // Only the name is required of a friend; an id that is missing or not a text becomes
            // empty.
            a.friends.push_back({id && id->is_string() ? id->as_string() : "", name->as_string()});
        }
    }
    if (!error.empty()) return false;
    out = std::move(a);
    return true;
}

LocalSocial::LocalSocial(ServiceHub& hub) : hub_(hub) {
    load_account();
}

std::int64_t LocalSocial::now_us() const {
    return hub_.engine().time().unscaled_time_us();
}

// With no account file configured this returns before the session file is looked at, so the player
// starts logged out. An account that cannot be read or parsed is logged and leaves the default
// empty account, but the kept session is still applied.
void LocalSocial::load_account() {
    const std::string& name = hub_.config().social.account_file;
    if (name.empty()) return;
    const std::string file = hub_.options().data_dir + "/" + name;
    std::string text, error;
    SocialAccount a;
    if (!read_file(file, text))
        hub_.engine().log().error(cat("social: ", file, ": cannot be read"));
    else if (!parse_social_account(text, file, a, error))
        hub_.engine().log().error(cat("social: ", error));
    else
        account_ = std::move(a);
    logged_in_ = account_.logged_in;
    // The session kept from an earlier launch wins over the account's starting state.
    if (!hub_.options().state_dir.empty() &&
        read_file(hub_.options().state_dir + "/social_session.json", text)) {
        json s;
        std::string ignored;  // a damaged session file is no session: the account's state holds
        if (parse_json_text(text, s, ignored) && s.is_object() && s.contains("logged_in") &&
            s["logged_in"].is_boolean())
            logged_in_ = s["logged_in"].get<bool>();
    }
}

// Takes the login state from the new account at once, without touching the session file or the
// permissions granted so far.
void LocalSocial::set_account(SocialAccount a) {
    account_ = std::move(a);
    logged_in_ = account_.logged_in;
}

// Writes the state to a temporary file and renames it over the real one, so a write that stops
// halfway does not leave a partly written session file. Without a state folder the login lasts
// only for this run.
void LocalSocial::store_login() {
    const std::string& dir = hub_.options().state_dir;
    if (dir.empty()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string file = dir + "/social_session.json", tmp = file + ".tmp";
    {
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << json{{"logged_in", logged_in_}}.dump() << '\n';
        if (!out) {
            hub_.engine().log().error(cat("social: ", tmp, ": cannot be written"));
            return;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) hub_.engine().log().error(cat("social: ", file, ": ", ec.message()));
}

void LocalSocial::later(std::function<void()> run, bool at_once) {
    // The setting is in seconds and the clock in microseconds: 0.5 becomes 500000. An at_once
    // answer is due immediately but still waits for the next tick(), so the caller returns before
    // it runs.
    std::int64_t delay = at_once ? 0 : std::llround(hub_.config().social.answer_seconds * 1e6);
    pending_.push_back({now_us() + delay, std::move(run)});
}

void LocalSocial::tick() {
    // Due ones in the order they were asked for; what they ask for waits for a later frame.
    const std::int64_t now = now_us();
    std::size_t kept = 0;
    // Moves due entries to running_ and closes the gaps in pending_ in one pass. With three
    // entries and only the middle one due, entry 0 stays, entry 1 moves out, and entry 2 shifts to
    // index 1, leaving kept at 2. The kept++ != i test avoids moving an entry onto itself.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].due_us <= now)
            running_.push_back(std::move(pending_[i]));
        else if (kept++ != i)
            pending_[kept - 1] = std::move(pending_[i]);
    }
    pending_.resize(kept);
    // Runs from a separate list because a callback may call later(), which appends to pending_ and
    // could reallocate it during a loop over it.
    for (Pending& p : running_) p.run();
    running_.clear();
}

// The callback receives whether the game is shown, the opposite of `hidden`. It is copied into the
// queued call, so a later init() that replaces on_hide_ does not change who hears this one.
void LocalSocial::hide_game(bool hidden) {
    HideGame hide = on_hide_;
    if (hide) later([hide, hidden] { hide(!hidden); }, true);
}

// ---- initialisation and session

void LocalSocial::init(Done on_init, HideGame on_hide) {
    on_hide_ = std::move(on_hide);
    const bool first = !init_asked_;
    init_asked_ = true;
    // Only the first init() waits the configured delay and logs; a repeated one is answered on the
    // next tick. initialized_ turns true when an answer runs, not when init() is called, so
    // requests made before that are refused.
    later(
        [this, first, on_init = std::move(on_init)] {
            initialized_ = true;
            if (first) hub_.engine().log().info("social: initialised");
            if (on_init) on_init();
        },
        !first);
}

void LocalSocial::activate_app() {
    log_app_event("fb_mobile_activate_app", 0, {});
}

void LocalSocial::log_in_with_read_permissions(const std::vector<std::string>& permissions,
                                               Answer answer) {
    if (!initialized_) return later([answer] { answer(error_answer("not initialised")); });
    if (login_answer_) return later([answer] { answer(error_answer("a login is already open")); });
    // A player who is already logged in gets no dialog: the new permissions replace the granted
    // list, and the answer follows after the usual delay.
    if (logged_in_) {
        granted_ = permissions;
        return later([answer] { answer(json_answer({{"granted", true}})); });
    }
    // The permissions are only remembered here; they become the granted ones when the player
    // accepts.
    asked_permissions_ = permissions;
    login_answer_ = std::move(answer);
    hide_game(true);
    if (ServiceScreen* s = hub_.screen(kLoginDialog)) {
        s->set_text("Canvas/Panel/Name", cat("Continue as ", account_.first_name));
        s->on_action = [this](std::string_view a) {
            if (a == "accept") answer_login(LoginAnswer::accept);
            if (a == "cancel") answer_login(LoginAnswer::cancel);
        };
        s->game_object().set_active(true);
    }
}

void LocalSocial::answer_login(LoginAnswer a) {
    if (!login_answer_) return;
    // The callback is taken out first and the member reset explicitly, since a moved-from
    // std::function is not guaranteed to be empty. A second answer to the same dialog then returns
    // at the check above.
    Answer answer = std::move(login_answer_);
    login_answer_ = nullptr;
    if (ServiceScreen* s = hub_.screen(kLoginDialog)) s->game_object().set_active(false);
    // Queued before the answer with the same immediate delay, so the game hears that it is shown
    // again before it hears the result.
    hide_game(false);
    SocialResult r;
    switch (a) {
        case LoginAnswer::accept:
            logged_in_ = true;
            granted_ = asked_permissions_;
            store_login();
            r = json_answer({{"granted", true}, {"user_id", account_.id}});
            break;
        case LoginAnswer::cancel:
            r = json_answer({{"cancelled", true}});
            r.cancelled = true;
            break;
        case LoginAnswer::fail:
            r = error_answer("login failed: the network is unavailable");
            break;
    }
    later([answer, r] { answer(r); }, true);
}

void LocalSocial::log_out() {
    // logged_in_ stays true until the queued logout runs, so logging_out_ is what keeps a second
    // call from queueing another one.
    if (!logged_in_ || logging_out_) return;
    // The session ends a moment later, as the real one ends after its server answers.
    logging_out_ = true;
    later([this] {
        logged_in_ = false;
        logging_out_ = false;
        granted_.clear();
        store_login();
    });
}

// ---- Graph requests

SocialResult LocalSocial::picture_answer(std::string_view query) const {
    if (account_.picture.empty()) return error_answer("the account has no picture");
    std::string file = hub_.options().data_dir + "/" + account_.picture;
    // Account files may name the picture as an asset path without an extension: "art/profile" is
    // read as "art/profile.png".
    if (fs::path(file).extension().empty()) file += ".png";
    Picture p;
    std::string error;
    if (!read_picture(file, p, error)) return error_answer(error);
    SocialResult r = json_answer({{"type", query_value(query, "type")}});
    // The pixels travel in `texture`, while the JSON part carries only the requested type. Each
    // side falls back to 50 on its own, so "width=100" alone gives a 100 x 50 picture.
    r.texture = scale_picture(p, side(query, "width", 50), side(query, "height", 50));
    return r;
}

// Reads the account without changing anything, and reports an unknown path as an error answer.
// Paths are matched exactly after the query is cut off.
SocialResult LocalSocial::answer_graph(std::string_view path) const {
    if (!logged_in_) return error_answer("not logged in: an access token is needed");
    std::size_t q = path.find('?');
    std::string_view base = path.substr(0, q), query = q == path.npos ? "" : path.substr(q + 1);
    if (base == "/me") {
        std::string fields = query_value(query, "fields");
        if (fields.empty()) fields = "id,name";
        json me = json::object();
        std::string_view rest = fields;
        // Walks the comma-separated list and skips fields it does not know. The account has a
        // single name, so "name" and "first_name" both return it: "id,first_name" for Alex with id
        // 1001 gives {"first_name":"Alex","id":"1001"}.
        while (!rest.empty()) {
            std::size_t comma = rest.find(',');
            std::string_view f = rest.substr(0, comma);
            if (f == "id") me["id"] = account_.id;
            if (f == "first_name" || f == "name") me[std::string(f)] = account_.first_name;
            if (comma == rest.npos) break;
            rest.remove_prefix(comma + 1);
        }
        return json_answer(me);
    }
    if (base == "/me/picture") return picture_answer(query);
    if (base == "/me/friends") {
        json data = json::array();
        for (const SocialAccount::Friend& f : account_.friends)
            data.push_back({{"name", f.name}, {"id", f.id}});
        const std::size_t n = account_.friends.size();
        return json_answer({{"data", data}, {"summary", {{"total_count", n}}}});
    }
    return error_answer(cat("unknown path \"", base, "\""));
}

void LocalSocial::graph_get(std::string_view path, Answer answer) {
    if (!initialized_) return later([answer] { answer(error_answer("not initialised")); });
    // The view may not outlive this call, so the path is copied for the delayed answer.
    std::string p(path);
    // Answered as the account stands when the answer arrives, as a server would.
    later([this, p, answer] { answer(answer_graph(p)); });
}

// ---- sharing and app events

void LocalSocial::share_link(const ShareContent& content, Answer answer) {
    if (!initialized_) return later([answer] { answer(error_answer("not initialised")); });
    if (share_answer_) return later([answer] { answer(error_answer("a share is already open")); });
    const std::string& l = content.link;
    // rfind with position 0 can match only at the start, which makes it a prefix test. It is
    // case-sensitive, and an empty link fails it too.
    if (l.rfind("https://", 0) != 0 && l.rfind("http://", 0) != 0)
        return later([answer, l] { answer(error_answer(cat("not a web link: \"", l, "\""))); });
    sharing_ = content;
    share_answer_ = std::move(answer);
    hide_game(true);
    if (ServiceScreen* s = hub_.screen(kShareDialog)) {
        s->set_text("Canvas/Panel/Title", content.title);
        s->set_text("Canvas/Panel/Description", content.description);
        s->set_text("Canvas/Panel/Link", content.link);
        s->on_action = [this](std::string_view a) {
            if (a == "accept") answer_share(ShareAnswer::post);
            if (a == "cancel") answer_share(ShareAnswer::cancel);
        };
        s->game_object().set_active(true);
    }
}

void LocalSocial::answer_share(ShareAnswer a) {
    if (!share_answer_) return;
    Answer answer = std::move(share_answer_);
    share_answer_ = nullptr;
    if (ServiceScreen* s = hub_.screen(kShareDialog)) s->game_object().set_active(false);
    hide_game(false);
    // The account's share_fails setting turns a post into a failure; a cancel stays a cancel.
    if (a == ShareAnswer::post && account_.share_fails) a = ShareAnswer::fail;
    SocialResult r;
    switch (a) {
        case ShareAnswer::post:
            r = json_answer({{"postId", cat(account_.id, "_", events_.size() + 1)}});
            break;
        case ShareAnswer::cancel:
            r = json_answer({{"cancelled", true}});
            r.cancelled = true;
            break;
        case ShareAnswer::fail:
            r = error_answer("share failed: the network is unavailable");
            break;
    }
    later([answer, r] { answer(r); }, true);
}

// Works before init() as well. The record in memory is made first, so app_events() has it even
// without a state folder or when the log cannot be written.
void LocalSocial::log_app_event(std::string_view name, float value_to_sum,
                                const std::vector<AppEventParam>& params) {
    events_.push_back({std::string(name), value_to_sum, params});
    const std::string& dir = hub_.options().state_dir;
    if (dir.empty()) return;
    json line{{"event", name}, {"value_to_sum", value_to_sum}, {"params", json::object()}};
    // Parameters become keys of one object, so of two with the same name the log keeps the last,
    // while the record in memory keeps both.
    for (const AppEventParam& p : params) line["params"][p.name] = p.value;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Appends one JSON object per line, so events from earlier runs stay in the file.
    std::ofstream out(dir + "/social_events.log", std::ios::app);
    out << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    if (!out)
        hub_.engine().log().error(cat("social: ", dir, "/social_events.log: cannot be written"));
}

}  // namespace vw
