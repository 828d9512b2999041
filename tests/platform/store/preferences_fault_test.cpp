// Disk faults while the game runs: a folder that cannot take the profile, a read-only folder
// and a full disk each cost one clear error; the game carries on with the player's values in
// memory, keeps trying, and loses neither what was committed before nor what it wrote since.
// And a profile written by the first release still opens with every value as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include "platform/store/preferences.hpp"
#include "store_fixture.hpp"

namespace vw {
namespace {

namespace fs = std::filesystem;
using test::CapturedLog;
using test::TempDir;

constexpr int kRetryFrames = 500;

void frames(Preferences& p, int n) {
    for (int i = 0; i < n; ++i) p.commit_frame();
}

TEST(StoreFault, ProfileThatCannotBeOpenedIsTriedAgainAndGetsTheSessionsWrites) {
    TempDir dir;
    const std::string blocker = dir.file("profiles");
    test::write_file(blocker, "a file where the folder should be");
    const std::string path = blocker + "/profile.db";
    {
        CapturedLog log;
        Preferences p(log.log);
        EXPECT_FALSE(p.open(path));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find("trying again"), std::string::npos) << log.errors[0];

        p.set_int("PlayerCoins", 50);
        p.set_string("SceneIndex", "Town_Highway");
        frames(p, kRetryFrames * 2);  // still blocked: retried quietly
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(p.path(), "");
        // What the menu shows and the end of the run reports.
        EXPECT_TRUE(p.saving_failed());
        p.flush();
        const Preferences::Unsaved u = p.unsaved();
        EXPECT_EQ(u.keys, (std::vector<std::string>{"PlayerCoins", "SceneIndex"}));
        EXPECT_EQ(u.path, path);
        EXPECT_NE(u.why.find("a file is in the way"), std::string::npos) << u.why;

        fs::remove(blocker);  // the player frees the place
        p.set_int("PlayerCoins", 60);
        frames(p, kRetryFrames);
        EXPECT_EQ(p.path(), path);
        p.set_int("day", 3);  // and writes after the reopen go straight to the file
        p.commit_frame();
        p.flush();
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(p.get_int("PlayerCoins"), 60);
        EXPECT_FALSE(p.saving_failed());
        EXPECT_TRUE(p.unsaved().keys.empty());
    }
    CapturedLog log;
    Preferences again(log.log);
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.get_int("PlayerCoins"), 60);
    EXPECT_EQ(again.get_string("SceneIndex"), "Town_Highway");
    EXPECT_EQ(again.get_int("day"), 3);
    EXPECT_TRUE(log.errors.empty());
}

// Runs `body` in a child process and returns its exit status (0 is success). Child code may
// not use gtest's assertions; it reports through the status.
template <class Body>
int in_child(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

void seed_profile(const std::string& path) {
    CapturedLog log;
    Preferences p(log.log);
    ASSERT_TRUE(p.open(path));
    p.set_int("PlayerCoins", 120);
    p.set_int("OwnedCarIndex3", 1);
    p.set_string("SceneIndex", "Village_Highway");
    p.commit_frame();
    p.flush();
}

// Permissions do not stop root, so the session runs as an ordinary user against a folder and
// file it may read but not write.
TEST(StoreFault, ReadOnlyFolderRunsOnTheStoredValuesAndChangesNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the session as another user";
    TempDir dir;
    const std::string folder = dir.file("ro");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string path = folder + "/profile.db";
    seed_profile(path);
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(path, fs::perms(0644));

    const int status = in_child([&] {
        if (setgid(65534) != 0 || setuid(65534) != 0) return 2;
        CapturedLog log;
        Preferences p(log.log);
        if (p.open(path)) return 3;  // it cannot be writable
        if (log.errors.size() != 1 || log.errors[0].find(path) == std::string::npos) return 4;
        if (p.get_int("PlayerCoins") != 120 || !p.has_key("OwnedCarIndex3") ||
            p.get_string("SceneIndex") != "Village_Highway")
            return 5;  // the player's values, not a blank profile
        p.set_int("PlayerCoins", 170);
        frames(p, kRetryFrames * 3);
        if (p.get_int("PlayerCoins") != 170 || log.errors.size() != 1) return 6;
        return 0;
    });
    EXPECT_EQ(status, 0) << "see the return codes in the child";

    CapturedLog log;
    Preferences p(log.log);
    ASSERT_TRUE(p.open(path));
    EXPECT_EQ(p.get_int("PlayerCoins"), 120);  // untouched by the session that could not write
    EXPECT_TRUE(p.has_key("OwnedCarIndex3"));
    EXPECT_TRUE(log.errors.empty());
}

// A disk that fills up mid-session: the file-size limit makes every write past it fail as a
// full disk would.
TEST(StoreFault, FullDiskKeepsEveryCommittedValueAndTheGameRunsOn) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    seed_profile(path);
    const int status = in_child([&] {
        signal(SIGXFSZ, SIG_IGN);
        CapturedLog log;
        Preferences p(log.log);
        if (!p.open(path)) return 2;
        p.set_int("TotalHighwayPlays", 1);
        p.commit_frame();
        p.flush();  // committed before the disk fills
        rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        for (int i = 0; i < 20; ++i) {
            p.set_string("Garage", std::string(100'000 + i, 'x'));
            p.set_int("PlayerCoins", 200 + i);
            p.commit_frame();
            p.flush();
        }
        if (log.errors.size() != 1 || log.errors[0].find("cannot save") == std::string::npos)
            return 4;
        if (p.get_int("PlayerCoins") != 219) return 5;  // the game reads on from memory
        if (!p.saving_failed()) return 6;
        if (p.unsaved().keys != std::vector<std::string>{"Garage", "PlayerCoins"}) return 7;
        return 0;
    });
    EXPECT_EQ(status, 0) << "see the return codes in the child";

    CapturedLog log;
    Preferences p(log.log);
    ASSERT_TRUE(p.open(path));
    EXPECT_TRUE(log.errors.empty()) << log.errors[0];
    EXPECT_EQ(p.get_int("PlayerCoins"), 120);
    EXPECT_EQ(p.get_int("TotalHighwayPlays"), 1);
    EXPECT_EQ(p.get_string("SceneIndex"), "Village_Highway");
}

// tests/platform/store/data/profile_first_release.db was written by the first release of the
// game. Every later build must read it exactly, and keep those values through its own writes.
TEST(StoreFault, ProfileFromTheFirstReleaseOpensUnchanged) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    fs::copy_file("tests/platform/store/data/profile_first_release.db", path);
    using V = Preferences::Value;
    const std::vector<std::pair<std::string, V>> expected = {
        {"Garage", V{std::string("ünïcode ✓")}},
        {"LastRewarded", V{std::string("638712345678901234")}},
        {"OwnedCarIndex0", V{1}},
        {"OwnedCarIndex3", V{0}},
        {"OwnedModeIndex1", V{1}},
        {"PlayerCoins", V{1234}},
        {"SceneIndex", V{std::string("Town_Highway")}},
        {"TownHighScoe", V{88}},
        {"day", V{4}},
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as shipped" : "after this build wrote to it");
        CapturedLog log;
        Preferences p(log.log);
        ASSERT_TRUE(p.open(path));
        EXPECT_TRUE(log.errors.empty());
        std::vector<std::pair<std::string, V>> entries = p.entries();
        std::erase_if(entries, [](const auto& e) { return e.first == "TotalHighwayPlays"; });
        EXPECT_EQ(entries, expected);
        p.set_int("TotalHighwayPlays", 1);
    }
    EXPECT_TRUE(test::files_starting(dir.path(), "profile.db.corrupt").empty());
}

}  // namespace
}  // namespace vw
