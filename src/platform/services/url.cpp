/*
 * Builds escaped URLs and starts a separate program to open them. build_url() joins base, path and
 * query, passing the added parts through escape_into(), which url_escape() uses as well.
 * open_url() checks the scheme and the characters, starts the opener and logs the outcome; the
 * child process is then left to the caller or to a detached thread that waits for it.
 */
#include "platform/services/url.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/core/text.hpp"

extern char** environ;

namespace vw {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void escape_into(std::string& out, std::string_view text, bool keep_slash) {
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (unreserved(c) || (keep_slash && c == '/')) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            // Two hex digits, high half first: byte 0xE9 becomes %E9. `c` is unsigned, so both
            // indexes stay within 0 to 15.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
}

// scheme ":" with a scheme of a letter, then letters, digits, "+", "-" or ".". This also
// keeps a URL from starting with "-", which the opener would read as an option.
bool has_scheme(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == 0 || colon == url.npos) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(url[0])) return false;
    for (char c : url.substr(1, colon - 1))
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    return true;
}

bool has_control_characters(std::string_view url) {
    // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative and so count as
    // control characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

std::string url_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    escape_into(out, text, false);
    return out;
}

std::string build_url(std::string_view base, std::string_view path, const QueryParams& query) {
    std::string url(base);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (!path.empty()) {
        if (url.empty() || url.back() != '/') url.push_back('/');
        escape_into(url, path, true);
    }
    // Only the first pair can need "?"; a base ending in "?a=1" starts with "&" at once.
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : query) {
        url.push_back(separator);
        escape_into(url, key, false);
        url.push_back('=');
        escape_into(url, value, false);
        separator = '&';
    }
    return url;
}

bool open_url(Log& log, std::string_view url, const char* opener, int* child) {
    if (!has_scheme(url) || has_control_characters(url)) {
        log.error(cat("open url: \"", url, "\" is not a URL"));
        return false;
    }
    // A string_view need not end in a null, which argv requires; the copy supplies it.
    std::string arg(url);
    char* argv[] = {const_cast<char*>(opener), arg.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself, so rc rather than errno goes to strerror().
    int rc = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log.error(cat("open url: cannot start ", opener, " for ", url, ": ", std::strerror(rc)));
        return false;
    }
    log.info(cat("open url: ", url));
    if (child) {
        *child = pid;
    } else {
        // The opener hands the URL to a browser and exits; reap it without holding the frame.
        std::thread([pid] {
            int status = 0;
            // A wait interrupted by a signal is tried again; any other failure ends the thread.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    return true;
}

}  // namespace vw
