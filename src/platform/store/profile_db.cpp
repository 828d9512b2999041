// Opening, vetting and writing the profile database.
//
// Layout: one table, prefs(key, value), with the value column declared without a type. That
// gives it no affinity, so SQLite keeps each value exactly as bound: an int stays an INTEGER
// and the string "12" stays TEXT. (A declared type such as ANY or NUMERIC would turn "12" into
// an integer.) The header carries our application_id and a schema number so a stray SQLite
// file put at the profile path is recognised as someone else's rather than written into.
//
// A second table, profile_identity, holds one row: a random token made when the profile is
// created and a count of commits. Every commit bumps the count, so every write-ahead log the
// game leaves behind carries the page with this profile's token; a log beside the file that
// carries another token (or none, or another schema) belongs to another database and is never
// applied (profile_companions.cpp).
#include "platform/store/profile_db.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/core/log.hpp"
#include "platform/core/text.hpp"

namespace vw::store {

namespace {

constexpr int kApplicationId = 0x566F6C74;  // "Volt"
constexpr int kSchemaVersion = 1;
// Another process holding the file (a second copy of the game) gets this long before the
// writer gives up on a commit; the data stays queued for the next one.
constexpr int kBusyTimeoutMs = 100;

enum class Outcome { ok, bad, failed };

struct Verdict {
    Outcome outcome = Outcome::ok;
    std::string why;
};

// Damage shows up as these codes; anything else (locked, I/O, permissions) is a problem with
// the moment, not the file, and must never get a healthy profile moved aside.
Verdict from_error(sqlite3* db, int rc, const char* doing) {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {damaged ? Outcome::bad : Outcome::failed, cat(doing, " (", sqlite3_errmsg(db), ")")};
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepare_rc() const { return rc_; }
    sqlite3_stmt* get() const { return s_; }

  private:
    sqlite3_stmt* s_ = nullptr;
    int rc_;
};

bool query_int(sqlite3* db, const char* sql, int& out, Verdict& v) {
    Statement st(db, sql);
    int rc = st.prepare_rc();
    if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) {
        v = from_error(db, rc, "its header cannot be read");
        return false;
    }
    out = sqlite3_column_int(st.get(), 0);
    return true;
}

bool exec(sqlite3* db, const char* sql, const char* doing, Verdict& v) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    v = from_error(db, rc, doing);
    return false;
}

// The full check, not quick_check: that one does not see keys out of order, and a prefs table
// whose keys are out of order takes a second row for a key on the next save, so the player's
// newest value and an old one both stay (found by fuzz/profile_file.cpp). A profile is a few
// pages: the full check costs well under a millisecond.
bool consistency_check(sqlite3* db, Verdict& v) {
    Statement st(db, "PRAGMA integrity_check(1)");
    int rc = st.prepare_rc();
    if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) {
        v = from_error(db, rc, "it fails its consistency check");
        return false;
    }
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    const std::string result = first ? first : "";
    if (result == "ok") return true;
    v = {Outcome::bad, cat("it fails its consistency check (", result, ")")};
    return false;
}

// The one layout the game writes. Anything else called prefs is either rebuilt (it has key
// and value columns, so no value is lost: a table without a primary key gets a row per save,
// and the newest row of each key is the one kept) or not ours at all.
enum class Shape { exact, rebuild, foreign };

Shape prefs_shape(sqlite3* db, std::string& why) {
    Statement cols(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')");
    if (cols.prepare_rc() != SQLITE_OK) return why = sqlite3_errmsg(db), Shape::foreign;
    bool key = false, value = false, exact = true;
    int count = 0;
    while (sqlite3_step(cols.get()) == SQLITE_ROW) {
        ++count;
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 0));
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 1));
        const std::string name = n ? n : "", type = t ? t : "";
        const int notnull = sqlite3_column_int(cols.get(), 2),
                  pk = sqlite3_column_int(cols.get(), 3);
        if (name == "key") {
            key = true;
            exact = exact && type == "TEXT" && notnull == 1 && pk == 1;
        } else if (name == "value") {
            value = true;
            exact = exact && type.empty() && notnull == 1 && pk == 0;
        }
    }
    if (!key || !value) return why = "its prefs table has no key and value columns", Shape::foreign;
    Statement rowid(db,
                    "SELECT 1 FROM sqlite_schema WHERE name = 'prefs' AND type = 'table' AND "
                    "upper(sql) LIKE '%WITHOUT ROWID%'");
    const bool without_rowid =
        rowid.prepare_rc() == SQLITE_OK && sqlite3_step(rowid.get()) == SQLITE_ROW;
    if (exact && count == 2 && without_rowid) return Shape::exact;
    why = "its prefs table is not shaped as the game writes it (key TEXT PRIMARY KEY, value)";
    return Shape::rebuild;
}

// Rebuilds prefs in the one layout, in one transaction: all of it or nothing.
bool rebuild_prefs(sqlite3* db, int& keys, Verdict& v) {
    // A table with rowids gives the order of the saves; the last row of a key is the newest.
    Statement has_rowid(db, "SELECT rowid FROM prefs LIMIT 1");
    const char* order = has_rowid.prepare_rc() == SQLITE_OK ? " ORDER BY rowid" : "";
    const std::string sql =
        cat("BEGIN IMMEDIATE;"
            "CREATE TABLE prefs_rebuilt(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"
            " WITHOUT ROWID;"
            "INSERT OR REPLACE INTO prefs_rebuilt(key, value) SELECT CAST(key AS TEXT), value "
            "FROM prefs WHERE key IS NOT NULL AND value IS NOT NULL",
            order, ";DROP TABLE prefs; ALTER TABLE prefs_rebuilt RENAME TO prefs; COMMIT;");
    if (!exec(db, sql.c_str(), "its prefs table cannot be rebuilt", v)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return query_int(db, "SELECT count(*) FROM prefs", keys, v);
}

constexpr const char* kIdentityTable =
    "CREATE TABLE IF NOT EXISTS profile_identity(token TEXT NOT NULL, commits INTEGER NOT NULL);"
    "INSERT INTO profile_identity SELECT lower(hex(randomblob(16))), 0"
    " WHERE NOT EXISTS (SELECT 1 FROM profile_identity);";

// Decides whether the open file is our profile, an empty file to start one in, or neither.
bool inspect(sqlite3* db, bool& has_prefs, Verdict& v) {
    int app_id = 0;
    int version = 0;
    if (!query_int(db, "PRAGMA application_id", app_id, v)) return false;
    if (!query_int(db, "PRAGMA user_version", version, v)) return false;
    if (!consistency_check(db, v)) return false;

    Statement tables(db, "SELECT name FROM sqlite_schema WHERE type = 'table'");
    has_prefs = false;
    int others = 0;
    int rc = tables.prepare_rc();
    if (rc != SQLITE_OK) {
        v = from_error(db, rc, "its tables cannot be listed");
        return false;
    }
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        const std::string name =
            reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
        if (name == "prefs") {
            has_prefs = true;
        } else if (name.rfind("sqlite_", 0) != 0) {
            ++others;
        }
    }
    if (rc != SQLITE_DONE) {
        v = from_error(db, rc, "its tables cannot be listed");
        return false;
    }

    if (app_id != 0 && app_id != kApplicationId) {
        v = {Outcome::bad, cat("it belongs to another program (application_id ", app_id, ")")};
    } else if (!has_prefs && others > 0) {
        v = {Outcome::bad, "it belongs to another program (no prefs table)"};
    } else if (version > kSchemaVersion) {
        v = {Outcome::bad, cat("it comes from a newer version of the game (schema ", version, ")")};
    }
    return v.outcome == Outcome::ok;
}

bool use_wal(sqlite3* db, Verdict& v) {
    Statement st(db, "PRAGMA journal_mode = WAL");
    int rc = st.prepare_rc();
    if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) {
        v = from_error(db, rc, "cannot switch to write-ahead logging");
        return false;
    }
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    if (mode && std::string_view(mode) == "wal") return true;
    v = {Outcome::failed,
         cat("cannot switch to write-ahead logging (got ", mode ? mode : "nothing", ")")};
    return false;
}

bool create_schema(sqlite3* db, Verdict& v) {
    const std::string sql =
        cat("BEGIN IMMEDIATE;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"
            " WITHOUT ROWID;",
            kIdentityTable, "PRAGMA application_id = ", kApplicationId,
            "; PRAGMA user_version = ", kSchemaVersion, "; COMMIT;");
    if (exec(db, sql.c_str(), "cannot create the profile", v)) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool load(sqlite3* db, std::vector<Row>& rows, Verdict& v) {
    Statement st(db, "SELECT key, value FROM prefs");
    int rc = st.prepare_rc();
    if (rc != SQLITE_OK) {
        v = {Outcome::bad, cat("it is not shaped like a profile (", sqlite3_errmsg(db), ")")};
        return false;
    }
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        const int key_len = sqlite3_column_bytes(st.get(), 0);
        Row row{std::string(key ? key : "", key ? key_len : 0), 0};
        if (sqlite3_column_type(st.get(), 1) == SQLITE_INTEGER) {
            const sqlite3_int64 n = sqlite3_column_int64(st.get(), 1);
            // Only we write this table and only 32-bit ints; a wider one was not written by
            // the game and is left out rather than wrapped.
            if (n < std::numeric_limits<std::int32_t>::min() ||
                n > std::numeric_limits<std::int32_t>::max())
                continue;
            row.value = static_cast<std::int32_t>(n);
        } else if (sqlite3_column_type(st.get(), 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
            row.value = std::string(text, sqlite3_column_bytes(st.get(), 1));
        } else {
            continue;
        }
        rows.push_back(std::move(row));
    }
    if (rc == SQLITE_DONE) return true;
    v = from_error(db, rc, "its keys cannot be read");
    return false;
}

// Everything after the file is open: vetting, the schema (made, checked or rebuilt), the
// identity row and the keys. `file` is false for an image in memory, which has no log.
Verdict settle(sqlite3* db, bool file, std::vector<Row>& rows, std::vector<std::string>& notes) {
    Verdict v;
    bool has_prefs = false;
    if (!inspect(db, has_prefs, v)) return v;
    if (file && !use_wal(db, v)) return v;
    if (file && !exec(db, "PRAGMA synchronous = NORMAL", "cannot set synchronous", v)) return v;
    if (!has_prefs && !create_schema(db, v)) return v;
    if (has_prefs) {
        std::string why;
        const Shape shape = prefs_shape(db, why);
        if (shape == Shape::foreign) return {Outcome::bad, why};
        if (shape == Shape::rebuild) {
            int keys = 0;
            if (!rebuild_prefs(db, keys, v)) return v;
            notes.push_back(cat(why, "; rebuilt it, keeping the newest value of each of its ", keys,
                                " key(s)"));
        }
    }
    if (!exec(db, cat("BEGIN IMMEDIATE;", kIdentityTable, "COMMIT").c_str(),
              "cannot give the profile its identity", v)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return v;
    }
    load(db, rows, v);
    return v;
}

Verdict try_open(const std::string& path, std::vector<Row>& rows, sqlite3*& db,
                 std::vector<std::string>& notes) {
    Verdict v;
    if (!prepare_profile_file(path, v.why)) return {Outcome::failed, v.why};
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return {Outcome::failed, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return settle(db, true, rows, notes);
}

std::string memory_only(const std::string& path, const std::string& why) {
    return cat("profile: cannot use ", path, ": ", why,
               "; keeping the profile in memory and trying again now and then");
}

// Reads our profile without writing anything: `uri` opens it read-only, and the header must
// be ours (or blank) before any key is taken.
bool read_rows(const std::string& uri, std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(
        uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    Verdict v;
    int app_id = 0;
    bool ok = rc == SQLITE_OK && query_int(db, "PRAGMA application_id", app_id, v) &&
              (app_id == 0 || app_id == kApplicationId) && load(db, rows, v);
    sqlite3_close(db);
    if (!ok) rows.clear();
    return ok;
}

// Keeps '?' and '#' in a file name from being read as URI parts.
std::string file_uri(const std::string& path) {
    std::string out = "file:";
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%')
            out += cat("%", "0123456789ABCDEF"[(c >> 4) & 15], "0123456789ABCDEF"[c & 15]);
        else
            out += c;
    }
    return out;
}

}  // namespace

std::unique_ptr<ProfileDb> ProfileDb::open(const std::string& path, Log& log,
                                           std::vector<Row>& rows) {
    for (int round = 0; round < 2; ++round) {
        rows.clear();
        // Before SQLite sees the file: a log or journal of another database beside it would be
        // applied to it the moment it is opened.
        std::string companion_error;
        const std::string foreign = set_aside_foreign_companions(path, companion_error);
        if (!companion_error.empty()) {
            log.error(memory_only(path, companion_error));
            return nullptr;
        }
        if (!foreign.empty()) log.error(cat("profile: ", foreign));
        sqlite3* db = nullptr;
        std::vector<std::string> notes;
        Verdict v = try_open(path, rows, db, notes);
        for (const std::string& note : notes) log.error(cat("profile: ", path, ": ", note));
        if (v.outcome == Outcome::ok) {
            std::unique_ptr<ProfileDb> p(new ProfileDb(db));
            if (p->prepare(v.why)) return p;
            log.error(memory_only(path, v.why));
            return nullptr;
        }
        sqlite3_close(db);
        if (v.outcome == Outcome::failed || round == 1) {
            log.error(memory_only(path, v.why));
            return nullptr;
        }
        std::string move_error;
        const std::string aside = move_profile_aside(path, move_error);
        if (aside.empty()) {
            log.error(memory_only(path, cat(v.why, ", and ", move_error)));
            return nullptr;
        }
        log.error(cat("profile: ", path, " is unusable: ", v.why, "; moved it to ", aside,
                      " and started a fresh profile"));
    }
    return nullptr;
}

Identity read_identity(sqlite3* db) {
    Identity id;
    Verdict v;
    bool has_prefs = false;
    if (!inspect(db, has_prefs, v)) return id.why = v.why, id;
    if (has_prefs && prefs_shape(db, id.why) == Shape::foreign) return id;
    id.why.clear();
    id.ours = true;
    Statement st(db, "SELECT token, commits FROM profile_identity LIMIT 1");
    if (st.prepare_rc() == SQLITE_OK && sqlite3_step(st.get()) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        id.token = t ? t : "";
        id.commits = sqlite3_column_int64(st.get(), 1);
    }
    return id;
}

bool ProfileDb::vet_image(const unsigned char* data, std::size_t size, std::vector<Row>& rows,
                          std::string& why) {
    rows.clear();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return why = "no memory database", false;
    }
    // An image in memory cannot use a write-ahead log; a file's header says it does (bytes 18
    // and 19), and it reads the same once its log is checkpointed.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    if (size >= 20 && copy[18] == 2 && copy[19] == 2) copy[18] = copy[19] = 1;
    if (sqlite3_deserialize(
            db, "main", copy, static_cast<sqlite3_int64>(size), static_cast<sqlite3_int64>(size),
            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
        sqlite3_close(db);
        return why = "cannot be deserialized", false;
    }
    std::vector<std::string> notes;
    Verdict v = settle(db, false, rows, notes);
    if (v.outcome != Outcome::ok) {
        sqlite3_close(db);
        return why = v.why, false;
    }
    // Whatever opened must take a write and hand it back.
    ProfileDb p(db);
    if (!p.prepare(why) || !p.write({{"PlayerCoins", 7}}, why)) return false;
    rows.clear();
    return load(db, rows, v);
}

bool read_profile_snapshot(const std::string& path, std::vector<Row>& rows) {
    rows.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // Read-only first, which sees what a write-ahead log holds; a folder that cannot take the
    // log's shared-memory file needs the file opened as unchanging instead.
    // A companion of another database must not be read in either: the profile alone is read
    // from a private copy instead.
    std::string suffix;
    if (!foreign_companion(path, suffix).empty()) {
        ScratchFolder scratch;
        const std::string alone = scratch.copy_in(path, "alone.db");
        return !alone.empty() && (read_rows(file_uri(alone) + "?mode=ro", rows) ||
                                  read_rows(file_uri(alone) + "?immutable=1", rows));
    }
    const std::string uri = file_uri(path);
    return read_rows(uri + "?mode=ro", rows) || read_rows(uri + "?immutable=1", rows);
}

bool ProfileDb::prepare(std::string& error) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
        {&count_, "UPDATE profile_identity SET commits = commits + 1"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [stmt, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) !=
            SQLITE_OK) {
            error = cat("cannot prepare statements: ", sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

ProfileDb::~ProfileDb() {
    for (sqlite3_stmt* s : {begin_, upsert_, count_, commit_, rollback_}) sqlite3_finalize(s);
    // The last connection to close checkpoints the WAL into the file; this runs on the writer
    // thread, like the automatic checkpoints after its commits.
    sqlite3_close(db_);
}

bool ProfileDb::write(const std::vector<Row>& rows, std::string& error) {
    auto run = [](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    auto fail = [&] {
        error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    };
    if (!run(begin_)) return fail();
    for (const Row& row : rows) {
        sqlite3_bind_text(upsert_, 1, row.key.data(), static_cast<int>(row.key.size()),
                          SQLITE_STATIC);
        if (const auto* n = std::get_if<std::int32_t>(&row.value)) {
            sqlite3_bind_int(upsert_, 2, *n);
        } else {
            const auto& s = std::get<std::string>(row.value);
            sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (!run(upsert_)) return fail();
    }
    // Puts this profile's identity page into every transaction, so into every log it leaves.
    if (!run(count_)) return fail();
    if (!run(commit_)) return fail();
    return true;
}

}  // namespace vw::store
