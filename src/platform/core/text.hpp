/*
 * Joins values by appending them, left to right, to one string; the type of each argument picks
 * the append overload. Numbers go through std::to_chars, so the text ignores the locale: cat("x",
 * 0.5f) gives "x0.5".
 */
#pragma once
// Small text helpers: cat() joins values into one string without iostreams.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

namespace vw {

namespace detail {
inline void append(std::string& out, std::string_view s) {
    out.append(s);
}
inline void append(std::string& out, const char* s) {
    out.append(s);
}
inline void append(std::string& out, const std::string& s) {
    out.append(s);
}
// Wins over the arithmetic template for a char, which to_chars would write as its code.
inline void append(std::string& out, char c) {
    out.push_back(c);
}
inline void append(std::string& out, bool b) {
    out.append(b ? "true" : "false");
}
template <class T>
requires std::is_arithmetic_v<T>
void append(std::string& out, T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
}  // namespace detail

template <class... A>
std::string cat(const A&... a) {
    std::string out;
    (detail::append(out, a), ...);
    return out;
}

}  // namespace vw
