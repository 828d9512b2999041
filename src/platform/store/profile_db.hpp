#pragma once
// The SQLite side of the preferences store: opening and vetting the profile file, loading it,
// and committing batches. Internal to platform/store; Preferences is the only user.
#include <memory>
#include <string>
#include <vector>

#include "platform/store/preferences.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace vw::store {

struct Row {
    std::string key;
    Preferences::Value value;
};

class ProfileDb {
  public:
    // Opens the profile at `path`, creating it (and its folders) when missing. A file that is
    // not a healthy profile of ours is moved aside and replaced by a fresh one; both are
    // logged. Fills `rows` with every stored key. Returns null, logged, when no file is usable.
    static std::unique_ptr<ProfileDb> open(const std::string& path, Log& log,
                                           std::vector<Row>& rows);
    ~ProfileDb();
    ProfileDb(const ProfileDb&) = delete;
    ProfileDb& operator=(const ProfileDb&) = delete;

    // Writes `rows` in one transaction, in order, so a later row for the same key wins.
    // On failure nothing is written and `error` holds SQLite's message.
    bool write(const std::vector<Row>& rows, std::string& error);

  private:
    explicit ProfileDb(sqlite3* db) : db_(db) {}
    bool prepare(std::string& error);

    sqlite3* db_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

// The keys of the profile at `path` read without changing anything, for a session that cannot
// write there (a read-only folder): it still starts from what the player has. False, with
// `rows` empty, when the file cannot even be read as a profile of ours.
bool read_profile_snapshot(const std::string& path, std::vector<Row>& rows);

// Files of the profile on disk, kept apart from SQLite so they can be tested alone.
// Creates the missing parent folders (0700) and the file itself (0600), and narrows the mode
// of an existing file to 0600. Returns false with a reason in `error`.
bool prepare_profile_file(const std::string& path, std::string& error);

// Renames the file and its -wal/-shm/-journal companions to "<path>.corrupt-<unix seconds>"
// (with a counter when that name is taken). Returns the new name, or "" with `error` set.
std::string move_profile_aside(const std::string& path, std::string& error);

}  // namespace vw::store
