// The -wal and -journal files beside the profile, judged before SQLite opens it: SQLite applies
// whatever log or hot journal sits next to a database file, whoever wrote it. A log copied in
// from another player's profile would replace this player's values; another program's would
// replace the profile with its tables, and the file would then be moved aside with the
// player's keys already overwritten by the checkpoint that closing runs.
//
// A log is looked at through private copies in a temporary folder (the profile alone, and the
// profile with the log), so nothing beside the profile is changed while it is judged. The
// game only ever writes in write-ahead mode, so a hot rollback journal beside a profile that
// holds data was left by some other database.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/core/text.hpp"
#include "platform/store/profile_db.hpp"

namespace vw::store {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kWalMagicLe = 0x377f0682, kWalMagicBe = 0x377f0683;

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The first `n` bytes of a file; fewer when it is shorter, none when it is missing.
std::string head(const std::string& path, std::size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string out(n, '\0');
    in.read(out.data(), static_cast<std::streamsize>(n));
    out.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return out;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "vw-profile-XXXXXX").string();
    if (ec) pattern = "/tmp/vw-profile-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string ScratchFolder::copy_in(const std::string& from, const std::string& name) const {
    if (path_.empty()) return "";
    std::error_code ec;
    const std::string to = path_ + "/" + name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return ec ? "" : to;
}

namespace {

Identity identity_of(const std::string& file) {
    sqlite3* db = nullptr;
    Identity id;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK)
        id = read_identity(db);
    else
        id.why = sqlite3_errmsg(db);
    sqlite3_close(db);
    return id;
}

// Why the log beside `path` is not this profile's, or "" when SQLite may apply it.
std::string judge_wal(const std::string& path) {
    const std::string wal = path + "-wal";
    const std::string h = head(wal, 32);
    // Without a valid header SQLite reads no frame of it and starts the log afresh.
    if (h.size() < 32) return "";
    const auto* hb = reinterpret_cast<const unsigned char*>(h.data());
    const std::uint32_t magic = be32(hb);
    if (magic != kWalMagicLe && magic != kWalMagicBe) return "";
    const std::string db_head = head(path, 100);
    if (db_head.size() == 100 &&
        db_head.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0) {
        const auto* d = reinterpret_cast<const unsigned char*>(db_head.data());
        std::uint32_t db_page = std::uint32_t(d[16]) << 8 | d[17];
        if (db_page == 1) db_page = 65536;
        if (db_page != be32(hb + 8))
            return cat("its pages are ", be32(hb + 8), " bytes and the profile's ", db_page);
    }
    ScratchFolder scratch;
    const std::string alone = scratch.copy_in(path, "alone.db");
    const std::string both = scratch.copy_in(path, "both.db");
    if (alone.empty() || both.empty() || scratch.copy_in(wal, "both.db-wal").empty())
        return "it cannot be looked at without applying it (no room for a private copy)";
    const Identity before = identity_of(alone);
    const Identity after = identity_of(both);
    if (!before.ours) return "";  // not a profile at all: it is moved aside whole, log and all
    if (!after.ours)
        return cat("applied, it does not leave a profile of the game (", after.why, ")");
    if (before.token.empty()) return "";  // a blank or first-release profile: nothing to compare
    if (after.token != before.token) return "it belongs to another profile";
    if (after.commits < before.commits) return "it is older than the profile";
    return "";
}

std::string judge_journal(const std::string& path) {
    const std::string h = head(path + "-journal", 28);
    // An empty or zeroed journal is not hot: SQLite plays nothing back from it.
    if (h.find_first_not_of('\0') == std::string::npos) return "";
    if (head(path, 1).empty()) return "";  // nothing in the profile that it could overwrite
    return "the game never writes a rollback journal, so another database left it";
}

std::string aside_name(const std::string& path) {
    const std::string stem = cat(path, ".foreign-", static_cast<long long>(std::time(nullptr)));
    std::string aside = stem;
    for (int n = 2; exists(aside) || exists(aside + "-wal") || exists(aside + "-journal"); ++n)
        aside = cat(stem, '-', n);
    return aside;
}

}  // namespace

std::string foreign_companion(const std::string& path, std::string& suffix) {
    for (const char* s : {"-journal", "-wal"}) {
        const std::string why = std::string(s) == "-wal" ? judge_wal(path) : judge_journal(path);
        if (!why.empty()) {
            suffix = s;
            return why;
        }
    }
    return "";
}

std::string set_aside_foreign_companions(const std::string& path, std::string& error) {
    std::string done;
    // Both could be foreign; each is judged and kept aside in turn.
    for (int round = 0; round < 2; ++round) {
        std::string suffix;
        const std::string why = foreign_companion(path, suffix);
        if (why.empty()) break;
        const std::string aside = aside_name(path);
        // The profile is copied, not moved: the player goes on with it. Together the copy and
        // the companion are exactly what was found, should anyone need to look at them.
        std::error_code ec;
        fs::copy_file(path, aside, ec);
        if (ec) {
            error = cat(path, suffix, " belongs to another database (", why,
                        ") and the profile cannot be copied beside it: ", ec.message());
            return "";
        }
        ::chmod(aside.c_str(), 0600);
        for (const std::string& s : {suffix, std::string(suffix == "-wal" ? "-shm" : "")}) {
            if (s.empty()) continue;
            const std::string from = path + s;
            if (::rename(from.c_str(), (aside + s).c_str()) != 0 && errno != ENOENT) {
                error = cat(from, " belongs to another database (", why,
                            ") and cannot be moved aside: ", std::strerror(errno));
                return "";
            }
        }
        done += cat(done.empty() ? "" : "; ", path, suffix, " belongs to another database (", why,
                    "): kept it untouched as ", aside, suffix, " beside a copy of the profile as ",
                    aside, ", and opened the profile without it");
    }
    return done;
}

}  // namespace vw::store
