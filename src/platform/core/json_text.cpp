/*
 * Turns outside text into JSON values and files into bounded strings, reporting failures as a
 * false result plus a message. Parsing first scans the raw text for excessive nesting, then hands
 * it to the library and translates its exceptions into line and column positions. File reading is
 * independent of parsing and leaves the output empty on failure.
 */
#include "platform/core/json_text.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/text.hpp"

namespace vw {

std::string text_position(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, line_start = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line, line_start = i + 1;
    return cat("line ", line, ", column ", offset - line_start + 1);
}

namespace {

// The offset of the first bracket past the limit, or npos. Brackets inside strings do not
// count; the parser judges the rest.
std::size_t too_deep_at(std::string_view text) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 65th nested bracket is the first one reported.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

bool parse_json_text(std::string_view text, nlohmann::json& out, std::string& error) {
    out = nullptr;
    // This flat scan runs before parsing, so text that is too deep never becomes a nested value.
    if (const std::size_t deep = too_deep_at(text); deep != std::string_view::npos) {
        error = cat("nested deeper than ", kMaxJsonDepth,
                    " levels (the limit for data read by the game) at ", text_position(text, deep));
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text starts with its own codes; keep what it says about the cause.
        std::string what = e.what();
        const std::size_t colon = what.find(": ");
        what = colon == std::string::npos ? what : what.substr(colon + 2);
        // The library counts bytes from 1, whereas text_position takes an offset from 0.
        const std::size_t at = e.byte == 0 ? 0 : e.byte - 1;
        error = cat("malformed JSON at ", text_position(text, at), ": ", what);
    } catch (const nlohmann::json::exception& e) {
        error = cat("malformed JSON: ", e.what());
    }
    out = nullptr;
    return false;
}

bool read_text_file(const std::string& path, std::size_t max_bytes, std::string& out,
                    std::string& error) {
    out.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = cat("cannot be read (", std::strerror(errno), ")");
        return false;
    }
    struct stat st {};
    // Opening a folder for reading can succeed, so it is caught here to give a clear message.
    if (::fstat(::fileno(f.get()), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "is a folder, not a file";
        return false;
    }
    // Read in pieces rather than trusting the size: a pipe or a growing file has none.
    char buf[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
        // Checked before appending, so out never exceeds the cap; exactly max_bytes is accepted. A
        // regular file reports its full size, anything else just the bytes seen so far.
        if (out.size() + n > max_bytes) {
            const std::size_t size =
                S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : out.size() + n;
            error = cat("is ", size, " bytes, more than the ", max_bytes,
                        " the game reads from a file of its kind");
            out.clear();
            return false;
        }
        out.append(buf, n);
        // A short read means end of file or an error, and ferror below tells them apart. A file of
        // exactly 65536 bytes takes a second read, which returns 0.
        if (n < sizeof buf) break;
    }
    if (std::ferror(f.get())) {
        error = cat("cannot be read (", std::strerror(errno), ")");
        out.clear();
        return false;
    }
    return true;
}

}  // namespace vw
