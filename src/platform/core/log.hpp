#pragma once
// The game's log: an ordinary and an error level. Error lines are counted so a run can
// report them (the dump's "errors") and tests can assert that nothing went wrong.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vw {

enum class LogLevel { info, error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void info(std::string_view line) { write(LogLevel::info, line); }
    void error(std::string_view line) { write(LogLevel::error, line); }

    void write(LogLevel level, std::string_view line);

    // Replaces where lines go (standard error by default). Tests capture lines with this.
    void set_sink(Sink sink) { sink_ = std::move(sink); }
    void set_quiet(bool quiet) { quiet_ = quiet; }

    std::int64_t error_count() const { return errors_; }
    const std::string& last_error() const { return last_error_; }

  private:
    Sink sink_;
    bool quiet_ = false;
    std::int64_t errors_ = 0;
    std::string last_error_;
};

}  // namespace vw
