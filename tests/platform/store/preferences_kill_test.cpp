// Durability under a hard kill. A forked child plays frames flat out against one profile and
// reports each frame it knows is committed; the parent kills it at a random moment, checks the
// file, and starts the next child on the same file, which carries on from the stored values.
// Whatever was reported before the kill must be there, and the file must never be damaged.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "store_fixture.hpp"

namespace vw {
namespace {

using test::CapturedLog;
using test::files_starting;
using test::RawDb;
using test::TempDir;

constexpr const char* kIntKeys[] = {"PlayerCoins", "TotalHighwayPlays", "START", "day"};
constexpr const char* kTextKey = "LastRewarded";
// VW_KILL_RUNS sets another number of kills (make soak runs 1,000).
int kill_runs() {
    const char* v = std::getenv("VW_KILL_RUNS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 40;
}
constexpr int kMaxDelayUs = 150000;  // open() judges a leftover log first: give it time
constexpr unsigned kSeed = 20240611;

// Every frame writes the frame number to every key. The child reports frame n as soon as
// commits_done() reaches the count commits_queued() had right after frame n's commit_frame().
[[noreturn]] void play_until_killed(const std::string& path, int ack_fd) {
    Log log;
    Preferences p(log);
    if (!p.open(path)) ::_exit(2);
    std::int64_t frame = p.get_int(kIntKeys[0]);
    std::deque<std::pair<std::uint64_t, std::int64_t>> in_flight;
    for (;;) {
        ++frame;
        for (const char* key : kIntKeys) p.set_int(key, static_cast<std::int32_t>(frame));
        p.set_string(kTextKey, cat(frame));
        p.commit_frame();
        in_flight.emplace_back(p.commits_queued(), frame);
        const std::uint64_t done = p.commits_done();
        std::int64_t acked = -1;
        while (!in_flight.empty() && in_flight.front().first <= done) {
            acked = in_flight.front().second;
            in_flight.pop_front();
        }
        if (acked >= 0 && ::write(ack_fd, &acked, sizeof acked) != sizeof acked) ::_exit(3);
        ::usleep(100);
    }
}

// Returns the frame the file holds (0 before the first commit); all keys must agree, since a
// frame's keys go to disk in one transaction.
std::int64_t check_file(const std::string& path) {
    RawDb db(path);
    // Leave the WAL as the child left it, so later children also get killed mid-checkpoint.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
    if (db.text("SELECT name FROM sqlite_schema WHERE name = 'prefs'").empty()) return 0;
    const std::string frame = db.text(cat("SELECT value FROM prefs WHERE key = '", kTextKey, "'"));
    for (const char* key : kIntKeys) {
        EXPECT_EQ(db.text(cat("SELECT value FROM prefs WHERE key = '", key, "'")), frame) << key;
    }
    return frame.empty() ? 0 : std::stoll(frame);
}

TEST(StoreKill, KilledWriterKeepsEveryReportedFrameAndAHealthyFile) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> delay_us(0, kMaxDelayUs);
    std::int64_t acked = 0;
    int runs_with_acks = 0;

    const int kRuns = kill_runs();
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(cat("run ", run, " of seed ", kSeed));
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        std::fflush(nullptr);  // the child must not inherit and repeat buffered output
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            play_until_killed(path, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delay_us(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);

        std::int64_t frame = 0;
        bool got_ack = false;
        while (::read(fds[0], &frame, sizeof frame) == sizeof frame) {
            EXPECT_GT(frame, acked) << "acks must only move forward";
            acked = frame;
            got_ack = true;
        }
        ::close(fds[0]);
        runs_with_acks += got_ack;

        EXPECT_GE(check_file(path), acked);
        ASSERT_TRUE(files_starting(dir.path(), "profile.db.corrupt-").empty());
        // Its own log, left by a kill, is never taken for another database's.
        ASSERT_TRUE(files_starting(dir.path(), "profile.db.foreign-").empty());
        if (HasFailure()) return;
    }
    // Early kills hit open() itself, which is worth testing too, but a good share must land
    // while frames are being committed or this tested little. A loaded machine starts the
    // children slower, hence the low bar.
    EXPECT_GE(runs_with_acks, kRuns / 4);

    CapturedLog log;
    Preferences p(log.log);
    ASSERT_TRUE(p.open(path));
    EXPECT_GE(p.get_int(kIntKeys[0]), acked);
    EXPECT_TRUE(log.errors.empty());
}

}  // namespace
}  // namespace vw
