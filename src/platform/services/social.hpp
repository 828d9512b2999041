#pragma once
// The social network service: initialisation, login with read permissions, Graph
// requests, link sharing and app events. Callbacks run on the main thread at the start of a
// frame, never inside the call that asked for them. A real SDK can stand behind this
// interface; the built-in one is LocalSocial.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/json_answer.hpp"

namespace vw {

// A picture in memory, RGBA, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The answer to a login, a Graph request or a share.
struct SocialResult {
    std::string error;               // empty on success
    bool cancelled = false;          // the player said no (not an error)
    std::string raw_result;          // the answer's text as it came
    JsonValue result;                // the answer read as JSON (null when it is not JSON)
    std::optional<Picture> texture;  // picture requests
    bool has_error() const { return !error.empty(); }
};

struct ShareContent {
    std::string link, title, description;
};

struct AppEventParam {
    std::string name, value;
};

class Social {
  public:
    using Done = std::function<void()>;
    // Called with false when the service covers the game, true when the game shows again.
    using HideGame = std::function<void(bool shown)>;
    using Answer = std::function<void(const SocialResult&)>;

    virtual ~Social() = default;

    virtual void init(Done on_init, HideGame on_hide) = 0;
    virtual bool is_initialized() const = 0;
    virtual void activate_app() = 0;

    virtual bool is_logged_in() const = 0;
    virtual void log_in_with_read_permissions(const std::vector<std::string>& permissions,
                                              Answer answer) = 0;
    virtual void log_out() = 0;

    // GET `path` ("/me?fields=first_name").
    virtual void graph_get(std::string_view path, Answer answer) = 0;

    virtual void share_link(const ShareContent& content, Answer answer) = 0;

    virtual void log_app_event(std::string_view name, float value_to_sum,
                               const std::vector<AppEventParam>& params) = 0;

    // Runs once a frame on the main thread.
    virtual void tick() {}
};

}  // namespace vw
