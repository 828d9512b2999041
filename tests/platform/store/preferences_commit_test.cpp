// How writes reach the disk: one batch per frame that changed something, none for a frame
// whose writes changed nothing, frames that pile up behind a slow writer all landing in
// order, and a commit that fails being kept and retried without flooding the log.
#include <algorithm>
#include <string>

#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "store_fixture.hpp"

namespace vw {
namespace {

using test::CapturedLog;
using test::RawDb;
using test::TempDir;

TEST(StoreCommit, OneBatchPerChangedFrameAndNoneForUnchangedWrites) {
    TempDir dir;
    CapturedLog log;
    Preferences p(log.log);
    ASSERT_TRUE(p.open(dir.file("profile.db")));

    auto frame = [&](int coins, int volume, const char* scene, int start) {
        p.set_int("PlayerCoins", coins);
        p.set_int("PlayerVolume", volume);
        p.set_string("SceneIndex", scene);
        p.set_int("START", start);
        p.commit_frame();
    };
    frame(100, 1, "Arena", 2);  // four keys change: still one batch
    EXPECT_EQ(p.commits_queued(), 1u);
    frame(100, 1, "Arena", 2);  // the carousel and menus rewriting what is stored
    p.commit_frame();           // a frame that wrote nothing
    EXPECT_EQ(p.commits_queued(), 1u);
    frame(100, 1, "Arena", 3);  // one of four changed
    EXPECT_EQ(p.commits_queued(), 2u);

    p.flush();
    EXPECT_EQ(p.commits_done(), 2u);
    frame(100, 1, "Arena", 3);
    p.flush();
    EXPECT_EQ(p.commits_done(), 2u);
    EXPECT_TRUE(log.errors.empty());
}

TEST(StoreCommit, FramesQueuedFasterThanTheWriterLandInOrder) {
    TempDir dir;
    CapturedLog log;
    constexpr int kFrames = 3000;
    {
        Preferences p(log.log);
        ASSERT_TRUE(p.open(dir.file("profile.db")));
        for (int i = 1; i <= kFrames; ++i) {
            p.set_int("START", i);           // every frame
            p.set_int(cat("k", i % 37), i);  // a rotating set of keys
            if (i % 500 == 0) p.set_string("LastRewarded", cat(i));
            p.commit_frame();
            // Every frame's count, once done, means that frame is on disk; it never runs ahead.
            ASSERT_LE(p.commits_done(), p.commits_queued());
        }
        p.flush();
        EXPECT_EQ(p.commits_queued(), static_cast<std::uint64_t>(kFrames));
        EXPECT_EQ(p.commits_done(), p.commits_queued());
    }
    Preferences again(log.log);
    ASSERT_TRUE(again.open(dir.file("profile.db")));
    EXPECT_EQ(again.get_int("START"), kFrames);
    for (int k = 0; k < 37; ++k) {
        const int last = kFrames - ((kFrames - k) % 37 + 37) % 37;  // last i with i % 37 == k
        EXPECT_EQ(again.get_int(cat("k", k)), last) << k;
    }
    EXPECT_EQ(again.get_string("LastRewarded"), cat(kFrames));
    EXPECT_TRUE(log.errors.empty());
}

// Another process holding the write lock makes the writer's commits fail, like a full or
// read-only disk would, without needing either.
TEST(StoreCommit, FailedCommitIsKeptRetriedAndLoggedOncePerOutage) {
    TempDir dir;
    const std::string path = dir.file("profile.db");
    CapturedLog log;
    {
        Preferences p(log.log);
        ASSERT_TRUE(p.open(path));
        p.set_int("PlayerCoins", 1);
        p.set_int("CarIndex", 1);
        p.commit_frame();
        p.flush();
        ASSERT_EQ(p.commits_done(), 1u);

        auto blocker = std::make_unique<RawDb>(path);
        blocker->exec("BEGIN IMMEDIATE");
        p.set_int("PlayerCoins", 2);
        p.set_string("SceneIndex", "Helicopter");  // only in the failed batch
        p.commit_frame();
        p.flush();  // must come back, not wait for the disk to heal
        EXPECT_EQ(p.commits_done(), 1u);
        for (int coins = 3; coins <= 5; ++coins) {
            p.set_int("PlayerCoins", coins);
            p.commit_frame();
        }
        p.flush();
        EXPECT_EQ(p.get_int("PlayerCoins"), 5);  // memory keeps the newest values meanwhile
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find("locked"), std::string::npos) << log.errors[0];

        blocker->exec("ROLLBACK");
        blocker.reset();
        p.set_int("CarIndex", 2);
        p.commit_frame();
        p.flush();
        EXPECT_EQ(p.commits_done(), p.commits_queued());
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.infos.size(), 1u);  // saving works again
    }
    Preferences again(log.log);
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.get_int("PlayerCoins"), 5);
    EXPECT_EQ(again.get_string("SceneIndex"), "Helicopter");
    EXPECT_EQ(again.get_int("CarIndex"), 2);
}

}  // namespace
}  // namespace vw
