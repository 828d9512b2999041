// What sits beside the profile: a write-ahead log or a rollback journal that belongs to another
// database must never be applied to the player's file (SQLite would apply whatever it finds
// there), and a prefs table of the wrong shape is rebuilt or moved aside, never written into.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "store_fixture.hpp"

namespace vw {
namespace {

namespace fs = std::filesystem;
using test::CapturedLog;
using test::files_starting;
using test::RawDb;
using test::read_file;
using test::TempDir;
using test::write_file;

void make_profile(const std::string& path, int coins) {
    CapturedLog log;
    Preferences p(log.log);
    ASSERT_TRUE(p.open(path));
    p.set_int("PlayerCoins", coins);
    p.set_string("SceneIndex", "Arena");
}

// The log another database leaves behind while it is open, as a crash would leave it.
std::string live_wal_of(const std::function<void(const std::string&, std::function<void()>)>& run,
                        const std::string& path) {
    std::string wal;
    run(path, [&] { wal = read_file(path + "-wal"); });
    return wal;
}

void other_players_profile(const std::string& path, std::function<void()> while_open) {
    make_profile(path, 5);
    CapturedLog log;
    Preferences p(log.log);
    ASSERT_TRUE(p.open(path));
    p.set_int("PlayerCoins", 999'999);
    p.set_string("SceneIndex", "Helicopter");
    p.commit_frame();
    p.flush();
    while_open();
}

void other_programs_file(const std::string& path, std::function<void()> while_open) {
    RawDb db(path);
    db.exec(
        "PRAGMA journal_mode = WAL; CREATE TABLE photos(id, jpeg);"
        "INSERT INTO photos VALUES(1, zeroblob(9000))");
    while_open();
}

// A rollback journal of a database that is being changed, copied mid-transaction.
std::string live_journal(const std::string& path) {
    RawDb db(path);
    db.exec("CREATE TABLE notes(t); INSERT INTO notes VALUES(zeroblob(20000))");
    db.exec("BEGIN; UPDATE notes SET t = zeroblob(30000)");
    std::string journal = read_file(path + "-journal");
    db.exec("COMMIT");
    return journal;
}

TEST(StoreCompanion, ForeignLogOrJournalIsKeptAsideAndNeverApplied) {
    struct Case {
        const char* name;
        const char* suffix;
        std::function<std::string(const std::string& scratch)> make;  // the companion's bytes
    };
    const Case cases[] = {
        {"another player's log", "-wal",
         [](const std::string& s) { return live_wal_of(other_players_profile, s); }},
        {"another program's log", "-wal",
         [](const std::string& s) { return live_wal_of(other_programs_file, s); }},
        {"a hot rollback journal", "-journal", live_journal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("profile.db");
        make_profile(path, 1200);
        const std::string companion = c.make(dir.file("other.db"));
        ASSERT_FALSE(companion.empty());
        write_file(path + c.suffix, companion);
        const std::string profile_bytes = read_file(path);

        CapturedLog log;
        {
            Preferences p(log.log);
            ASSERT_TRUE(p.open(path));
            EXPECT_EQ(p.get_int("PlayerCoins"), 1200);
            EXPECT_EQ(p.get_string("SceneIndex"), "Arena");
            ASSERT_EQ(log.errors.size(), 1u);
            EXPECT_NE(log.errors[0].find(cat(path, c.suffix, " belongs to another database")),
                      std::string::npos)
                << log.errors[0];
            p.set_int("day", 2);
        }
        // The pair as it was found, byte for byte, and the player's profile goes on.
        const auto aside = files_starting(dir.path(), "profile.db.foreign-");
        ASSERT_EQ(aside.size(), 2u);
        const std::string base = aside[0].size() < aside[1].size() ? aside[0] : aside[1];
        EXPECT_TRUE(read_file(base) == profile_bytes);
        EXPECT_TRUE(read_file(base + c.suffix) == companion);
        Preferences again(log.log);
        ASSERT_TRUE(again.open(path));
        EXPECT_EQ(again.get_int("PlayerCoins"), 1200);
        EXPECT_EQ(again.get_int("day"), 2);
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(files_starting(dir.path(), "profile.db.corrupt-").empty());
    }
}

// The profile's own log, left by a session that was killed, is applied as always.
TEST(StoreCompanion, OwnLogOfAKilledSessionIsApplied) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    make_profile(path, 40);
    CapturedLog log;
    {
        Preferences p(log.log);
        ASSERT_TRUE(p.open(path));
        p.set_int("PlayerCoins", 75);
        p.commit_frame();
        p.flush();
        // What a kill leaves: the file and its log as they are now.
        fs::copy_file(path, dir.file("killed.db"));
        fs::copy_file(path + "-wal", dir.file("killed.db-wal"));
    }
    Preferences p(log.log);
    ASSERT_TRUE(p.open(dir.file("killed.db")));
    EXPECT_EQ(p.get_int("PlayerCoins"), 75);
    EXPECT_TRUE(log.errors.empty()) << log.errors[0];
    EXPECT_TRUE(files_starting(dir.path(), "killed.db.foreign-").empty());
}

TEST(StoreCompanion, PrefsTableOfAnotherShapeIsRebuiltOrMovedAside) {
    struct Case {
        const char* name;
        const char* sql;
        int coins;           // what the game reads after opening
        const char* logged;  // part of the one error line
        bool moved_aside;
    };
    const Case cases[] = {
        // Every save of the old layout added a row: the newest one is the player's balance.
        {"no primary key",
         "CREATE TABLE prefs(key TEXT, value);"
         "INSERT INTO prefs VALUES('PlayerCoins', 10), ('PlayerCoins', 30),"
         "('day', 3), ('PlayerCoins', 55)",
         55, "rebuilt it", false},
        {"a typed value column",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
         "INSERT INTO prefs VALUES('PlayerCoins', 12)",
         12, "rebuilt it", false},
        {"wrong columns", "CREATE TABLE prefs(name, amount); INSERT INTO prefs VALUES('x', 1)", 0,
         "no key and value columns", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("profile.db");
        {
            RawDb db(path);
            db.exec(cat("PRAGMA application_id = 1450142836; PRAGMA user_version = 1;", c.sql));
        }
        CapturedLog log;
        for (int round = 0; round < 2; ++round) {
            Preferences p(log.log);
            ASSERT_TRUE(p.open(path));
            EXPECT_EQ(p.get_int("PlayerCoins"), round == 0 ? c.coins : 77);
            p.set_int("PlayerCoins", 77);
            p.commit_frame();
        }
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(c.logged), std::string::npos) << log.errors[0];
        EXPECT_EQ(files_starting(dir.path(), "profile.db.corrupt-").size(),
                  c.moved_aside ? 1u : 0u);
        RawDb db(path);
        EXPECT_EQ(db.text("SELECT count(*) FROM prefs WHERE key = 'PlayerCoins'"), "1");
        EXPECT_EQ(db.text("SELECT pk FROM pragma_table_info('prefs') WHERE name = 'key'"), "1");
    }
}

}  // namespace
}  // namespace vw
