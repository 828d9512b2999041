#pragma once
// Links out of the game (store pages, "more games", rating): URLs built with proper
// escaping and handed to the desktop's opener as one argument, never through a shell.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vw {

class Log;

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// Percent-escapes every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~); UTF-8
// text escapes byte by byte, and a space becomes %20.
std::string url_escape(std::string_view text);

// base + "/" + path + "?" + escaped query: build_url("https://store.example", "apps/details",
// {{"id", "com.voltway.game"}}). The path's segments are escaped but its slashes kept; a
// base that already has a query gets the new values after "&".
std::string build_url(std::string_view base, std::string_view path, const QueryParams& query = {});

// Starts `opener` (found on PATH) with the URL as its only argument and does not wait for
// it. False, logged with the URL, when the URL is not one (no scheme, control characters)
// or the opener cannot be started. `child` receives the opener's process id, and then the
// caller must reap it; otherwise the process is reaped in the background.
bool open_url(Log& log, std::string_view url, const char* opener = "xdg-open",
              int* child = nullptr);

}  // namespace vw
