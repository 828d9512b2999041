/*
 * Records errors, then sends each line to the sink if one is set, or else to standard error.
 */
#include "platform/core/log.hpp"

#include <cstdio>

namespace vw {

void Log::write(LogLevel level, std::string_view line) {
    // Counted before any routing, so neither a sink nor quiet mode hides an error from the count.
    if (level == LogLevel::error) {
        ++errors_;
        last_error_.assign(line);
    }
    if (sink_) {
        sink_(level, line);
        return;
    }
    if (quiet_ && level == LogLevel::info) return;
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::error ? "error: " : "",
                 static_cast<int>(line.size()), line.data());
}

}  // namespace vw
