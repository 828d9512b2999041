#pragma once
// The SQLite side of the preferences store: opening and vetting the profile file, loading it,
// and committing batches. Internal to platform/store; Preferences is the only user.
#include <cstddef>
#include <cstdint>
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

    // What a profile image (the bytes of a profile file) holds, vetted, rebuilt and written
    // to as a file would be, but in memory: the fuzzer's way in. False with `why` for an image
    // that would be moved aside; true with `rows` read back after a write of PlayerCoins 7.
    static bool vet_image(const unsigned char* data, std::size_t size, std::vector<Row>& rows,
                          std::string& why);

  private:
    explicit ProfileDb(sqlite3* db) : db_(db) {}
    bool prepare(std::string& error);

    sqlite3* db_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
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

// Looks at the -wal and -journal beside the profile before SQLite may apply them. One that
// belongs to another database (another profile, another program's file, a log that would damage
// this one) is kept aside untouched together with a copy of the profile as it was, so the pair
// can still be looked at, and the profile is opened without it. Returns what was done, for the
// log ("" when nothing was foreign); `error` is set when a foreign file could not be moved, and
// the profile must then not be opened at all.
std::string set_aside_foreign_companions(const std::string& path, std::string& error);

// The identity of the profile file at `path` read on its own, ignoring any log beside it:
// the token and the commit count, or "" when it has none (a blank or first-release file).
// Reads a private copy, so nothing at `path` is touched.
struct Identity {
    std::string token;
    std::int64_t commits = 0;
    bool ours = false;  // our application id (or a blank file) and a prefs table as we write it
    std::string why;    // when not ours
};
Identity read_identity(sqlite3* db);

// Why the -journal or -wal beside `path` belongs to another database ("" when neither does),
// with `suffix` set to the one that does. Changes nothing at `path`.
std::string foreign_companion(const std::string& path, std::string& suffix);

// A private temporary folder, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Copies `from` in as `name`; the copy's path, or "" when it failed.
    std::string copy_in(const std::string& from, const std::string& name) const;

  private:
    std::string path_;
};

// Renames the file and its -wal/-shm/-journal companions to "<path>.corrupt-<unix seconds>"
// (with a counter when that name is taken). Returns the new name, or "" with `error` set.
std::string move_profile_aside(const std::string& path, std::string& error);

}  // namespace vw::store
