// The profile file itself: where it goes, who may read it, what happens to a file that is not
// a healthy profile of ours, and what happens when there is no usable file at all.
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "store_fixture.hpp"

namespace vw {
namespace {

using test::CapturedLog;
using test::files_starting;
using test::mode_of;
using test::RawDb;
using test::read_file;
using test::TempDir;
using test::write_file;

TEST(StoreFile, ProfileAndItsFoldersArePrivate) {
    TempDir dir;
    const std::string path = dir.file("data/voltway/profile.db");
    // Both stores below share this log, so the single check at the end covers the first open and
    // the reopen.
    CapturedLog log;
    {
        Preferences p(log.log);
        ASSERT_TRUE(p.open(path));
        EXPECT_EQ(p.path(), path);
        p.set_int("PlayerCoins", 40);
        p.commit_frame();
        p.flush();
        EXPECT_EQ(mode_of(path), 0600u);
        // Checked while the store is still open, because SQLite normally deletes the -wal file
        // when the last connection closes. mode_of() gives 0 for a missing file, so a log that was
        // never created fails here too.
        EXPECT_EQ(mode_of(path + "-wal"), 0600u);
        EXPECT_EQ(mode_of(dir.file("data/voltway")), 0700u);
        EXPECT_EQ(mode_of(dir.file("data")), 0700u);
    }
    // A profile that was left readable (copied in by hand, an older build) is narrowed.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    Preferences again(log.log);
    ASSERT_TRUE(again.open(path));
    // Nothing has been written through this store yet, so it is open() itself that must narrow the
    // mode.
    EXPECT_EQ(mode_of(path), 0600u);
    EXPECT_EQ(again.get_int("PlayerCoins"), 40);
    EXPECT_TRUE(log.errors.empty());
}

// Puts an environment variable back as it was when the test ends, since later tests in the same
// process would otherwise see the changed value. It keeps only the name pointer, so pass a string
// that outlives the guard, such as a literal.
class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : name_(name) {
        // Copied into a string because setenv() and unsetenv() may invalidate what getenv()
        // returned. A variable that was not set leaves old_ empty, which the destructor turns into
        // an unset rather than an empty value.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() { set(old_ ? old_->c_str() : nullptr); }
    void set(const char* value) const {
        // nullptr removes the variable while "" sets it to an empty value; the path test needs
        // both cases.
        if (value) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StoreFile, DefaultPathFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME counts: unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/srv/data", "/home/ana", "/srv/data/voltway/profile.db"},
        {nullptr, "/home/ana", "/home/ana/.local/share/voltway/profile.db"},
        {"", "/home/ana", "/home/ana/.local/share/voltway/profile.db"},
        {"relative/dir", "/home/ana", "/home/ana/.local/share/voltway/profile.db"},
    };
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    for (const Case& c : cases) {
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(default_profile_path(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(StoreFile, NoUsableFileKeepsTheStoreWorkingInMemory) {
    TempDir dir;
    // The first path has a regular file where its folder should be, and the second is itself a
    // folder, so neither can be opened as a database.
    write_file(dir.file("plain-file"), "x");
    ASSERT_EQ(::mkdir(dir.file("a-folder").c_str(), 0700), 0);
    // Both fail for root as well, unlike a folder without write permission.
    for (const std::string& path : {dir.file("plain-file/profile.db"), dir.file("a-folder")}) {
        SCOPED_TRACE(path);
        CapturedLog log;
        Preferences p(log.log);
        EXPECT_FALSE(p.open(path));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
        EXPECT_EQ(p.path(), "");

        p.set_int("PlayerCoins", 12);
        p.set_string("SceneIndex", "Arena");
        p.commit_frame();
        p.flush();
        EXPECT_EQ(p.get_int("PlayerCoins"), 12);
        EXPECT_EQ(p.get_string("SceneIndex"), "Arena");
        // With no file behind the store, flush() must still return, and the frame must not be
        // counted as committed.
        EXPECT_EQ(p.commits_done(), 0u);
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

// Writes a SQLite file other than a profile of ours.
void make_sqlite_file(const std::string& path, const std::string& sql) {
    RawDb db(path);
    db.exec(sql);
}

// Builds a healthy profile through the store, then overwrites bytes 4096 to 12287. The first 4096
// bytes, which hold the SQLite header, stay intact, so the file still looks like a database and
// the damage is left for the consistency check to find.
void make_damaged_profile(const std::string& path) {
    {
        CapturedLog log;
        Preferences p(log.log);
        ASSERT_TRUE(p.open(path));
        // 400 entries hold over 22,000 bytes of keys and values, well past the 12,288 bytes that
        // the overwrite below needs.
        for (int i = 0; i < 400; ++i) p.set_string(cat("OwnedCarIndex", i), std::string(40, 'v'));
    }  // closing checkpoints everything into the main file
    std::string bytes = read_file(path);
    // A shorter file would make the fill run past the end of the string.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xa5');
    test::write_file(path, bytes);
}

TEST(StoreFile, BadFileIsMovedAsideLoggedOnceAndReplacedByAFreshProfile) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;  // part of the logged line
    };
    const Case cases[] = {
        {"garbage",
         [](const std::string& p) { write_file(p, std::string(8192, '#') + "not a profile"); },
         "not a database"},
        {"damaged pages", make_damaged_profile, "consistency check"},
        {"other application_id",
         [](const std::string& p) {
             // The table has the name a profile uses, so this row shows that a matching table does
             // not make up for a foreign application_id.
             make_sqlite_file(p,
                              "PRAGMA application_id = 1234;"
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
         },
         "another program"},
        {"other tables only",
         [](const std::string& p) { make_sqlite_file(p, "CREATE TABLE photos(id, jpeg)"); },
         "another program"},
        {"newer schema",
         [](const std::string& p) {
             make_sqlite_file(p,
                              "PRAGMA application_id = 1450142836; PRAGMA user_version = 9;"
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
         },
         "newer version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("profile.db");
        c.make(path);
        // Read before open(), which moves the file away, so that the copy set aside can be
        // compared byte for byte.
        const std::string original = read_file(path);

        CapturedLog log;
        {
            Preferences p(log.log);
            // A bad file is no failure to the caller: open() succeeds on the fresh profile, and
            // the log line is what tells of the replacement.
            ASSERT_TRUE(p.open(path));
            ASSERT_EQ(log.errors.size(), 1u);
            EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
            EXPECT_NE(log.errors[0].find(c.reason), std::string::npos) << log.errors[0];
            EXPECT_TRUE(p.entries().empty());
            // No commit or flush is needed, as closing the store at the end of this block saves
            // the value.
            p.set_int("PlayerCoins", 77);
        }
        const auto aside = files_starting(dir.path(), "profile.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
        EXPECT_TRUE(read_file(aside[0]) == original) << "the bad file is kept as it was";
        EXPECT_EQ(mode_of(path), 0600u);

        Preferences again(log.log);
        ASSERT_TRUE(again.open(path));
        EXPECT_EQ(again.get_int("PlayerCoins"), 77);
        // Still the one line from the first open: the replacement profile must reopen without
        // complaint.
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

TEST(StoreFile, UsableFilesAreNeverMovedAside) {
    TempDir dir;
    CapturedLog log;
    // An empty file (a crash right after it was created) is simply a new profile.
    write_file(dir.file("empty.db"), "");
    {
        Preferences p(log.log);
        EXPECT_TRUE(p.open(dir.file("empty.db")));
        // This value is read back at the end, which proves that the locked file was neither
        // replaced nor emptied.
        p.set_int("PlayerVolume", 1);
    }
    // A profile another copy of the game holds locked cannot be used now, but it is not bad.
    {
        RawDb holder(dir.file("empty.db"));
        // A profile uses a write-ahead log, where BEGIN EXCLUSIVE alone would still let others
        // read. The exclusive locking mode shuts them out completely, and it keeps the lock even
        // after the ROLLBACK, until holder closes at the end of this block.
        holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
        Preferences p(log.log);
        EXPECT_FALSE(p.open(dir.file("empty.db")));
        // The log is shared by the whole test, so a count of one also shows that opening the empty
        // file logged no error.
        EXPECT_EQ(log.errors.size(), 1u);
        holder.exec("ROLLBACK");
    }
    Preferences p(log.log);
    EXPECT_TRUE(p.open(dir.file("empty.db")));
    EXPECT_EQ(p.get_int("PlayerVolume"), 1);
    EXPECT_TRUE(files_starting(dir.path(), "empty.db.corrupt-").empty());
}

}  // namespace
}  // namespace vw
