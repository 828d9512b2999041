#pragma once
// Numbers on labels that are rewritten every frame or tick: the text is formatted on the
// stack and copied only when it changed, into the label's own buffer, so a steady display
// allocates nothing.
#include <charconv>
#include <string_view>

#include "platform/ui/text.hpp"

namespace vw {

inline void show_text(Text& label, std::string_view text) {
    if (label.text != text) label.text.assign(text);
}

inline void show_number(Text& label, long long value) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    show_text(label, std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

}  // namespace vw
