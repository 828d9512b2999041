#pragma once
// The preferences store: the game's one persistent state, a map from text keys to 32-bit
// ints or strings. Reads and writes touch memory only; the engine calls commit_frame() once
// at the end of every frame, which hands what changed to a writer thread that commits it to
// SQLite in one transaction. The main thread never waits on the disk, except in flush().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vw {

class Log;

class Preferences {
  public:
    using Value = std::variant<std::int32_t, std::string>;

    // A store that lives in memory only (tests, and the fallback when the disk fails).
    explicit Preferences(Log& log);
    ~Preferences();  // flushes and stops the writer thread
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Opens (or creates, mode 0600) the profile database at `path` and loads every key.
    // A corrupt or foreign file is moved aside (logged) and a fresh profile is started.
    // Returns false, logged once, when the file cannot be used (a read-only or full disk, a
    // folder in the way): the store then runs in memory, starting from the file's keys when it
    // can at least read them, and tries the file again every 500 frames; when it opens, the
    // keys written meanwhile are saved over it and nothing of the session is lost.
    bool open(const std::string& path);

    // The five operations the game uses.
    std::int32_t get_int(std::string_view key) const;  // 0 when absent
    void set_int(std::string_view key, std::int32_t value);
    std::string get_string(std::string_view key) const;  // "" when absent
    // The same without a copy, for reads during a run: a view of the stored text, valid until
    // the key is next written or the frame's commit_frame().
    std::string_view get_string_view(std::string_view key) const;
    void set_string(std::string_view key, std::string_view value);
    bool has_key(std::string_view key) const;

    // Engine side. commit_frame() queues the frame's changes (nothing when nothing changed);
    // flush() waits until everything queued is on disk (pause, quit, tests).
    void commit_frame();
    void flush();
    // Number of frame commits the writer thread has completed since open(); a commit counted
    // here survives a kill of the process. Counted in frames, like commits_queued(), even when
    // the writer merged several frames into one transaction: frame k of this open() is on disk
    // once commits_done() >= k, and after a successful flush() the two counts are equal.
    std::uint64_t commits_done() const;
    // Number of commit_frame() calls that found something to write (in a memory-only store
    // too, where nothing is ever done).
    std::uint64_t commits_queued() const;

    // Whether saving fails now: the last commit did not reach the disk, or the profile file
    // could not be opened and the session's changes live in memory only. The menu shows it.
    bool saving_failed() const;
    // What is not on disk: after flush() (which tries once more), the keys whose newest value
    // the file does not hold, the file and the reason. Empty `keys` when everything is saved.
    struct Unsaved {
        std::vector<std::string> keys;  // sorted
        std::string path;
        std::string why;
    };
    Unsaved unsaved() const;

    // Every key and value, sorted by key (the runner's dump).
    std::vector<std::pair<std::string, Value>> entries() const;
    const std::string& path() const;  // the open profile file; "" while in memory only

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Default profile location: $XDG_DATA_HOME/voltway/profile.db, or ~/.local/share/... .
std::string default_profile_path();

}  // namespace vw
