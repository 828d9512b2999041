// What the preferences store costs a frame. The main thread's share must stay tiny whatever
// the disk does: a frame that rewrites stored values is a lookup and a compare, and a frame
// that changes some keys is a copy handed to the writer thread. The round trip with flush()
// shows what a pause or quit waits for.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"

namespace {

constexpr const char* kFrameKeys[] = {"PlayerCoins", "START", "TotalHighwayPlays", "day"};

// A profile in a scratch folder that disappears with it.
class ScratchProfile {
  public:
    ScratchProfile() {
        char pattern[] = "/tmp/vw_bench_store_XXXXXX";
        if (::mkdtemp(pattern)) dir_ = pattern;
        prefs_.emplace(log_);
        if (dir_.empty() || !prefs_->open(dir_ + "/profile.db")) std::abort();
    }
    ~ScratchProfile() {
        prefs_.reset();  // let the writer finish with the files before they go
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    vw::Preferences& prefs() { return *prefs_; }

  private:
    std::string dir_;
    vw::Log log_;
    std::optional<vw::Preferences> prefs_;
};

void BM_UnchangedWriteAndCommitFrame(benchmark::State& state) {
    ScratchProfile profile;
    vw::Preferences& p = profile.prefs();
    p.set_int("START", 2);
    p.commit_frame();
    p.flush();
    const std::uint64_t before = p.commits_queued();
    for (auto _ : state) {
        p.set_int("START", 2);  // the carousel rewrites its page every frame
        p.commit_frame();
    }
    state.counters["commits"] = static_cast<double>(p.commits_queued() - before);
}
BENCHMARK(BM_UnchangedWriteAndCommitFrame);

// Main-thread time only: the writer commits in the background and merges the frames it falls
// behind on, which a real 60 Hz frame never makes it do.
void BM_FourChangedKeysCommitFrame(benchmark::State& state) {
    ScratchProfile profile;
    vw::Preferences& p = profile.prefs();
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (const char* key : kFrameKeys) p.set_int(key, value);
        p.commit_frame();
    }
    p.flush();  // after the loop: not timed
}
BENCHMARK(BM_FourChangedKeysCommitFrame);

void BM_FourChangedKeysRoundTripToDisk(benchmark::State& state) {
    ScratchProfile profile;
    vw::Preferences& p = profile.prefs();
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (const char* key : kFrameKeys) p.set_int(key, value);
        p.commit_frame();
        p.flush();
    }
}
BENCHMARK(BM_FourChangedKeysRoundTripToDisk)->UseRealTime();

}  // namespace
