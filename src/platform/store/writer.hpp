#pragma once
// The thread that owns the profile database once it is open: it commits the batches the main
// thread submits, one transaction each, and merges batches that pile up while it is busy.
// Internal to platform/store.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/store/profile_db.hpp"

namespace vw::store {

class Writer {
  public:
    Writer(std::unique_ptr<ProfileDb> db, std::string path);
    // Commits what is still queued, closes the database on the writer thread and joins it. A
    // batch that already failed is not tried again here: flush() first to give it a chance.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Queues one frame's rows. Takes their contents and hands back an empty vector that keeps
    // a capacity, so a steady stream of frames reuses the same buffers.
    void submit(std::vector<Row>& rows);
    // Returns once everything submitted so far is committed, or has failed and is kept for
    // the next attempt (a failed batch is tried once more first).
    void flush();
    // Frames whose rows are committed; the same count as submit() calls once flushed.
    std::uint64_t frames_done() const { return frames_done_.load(std::memory_order_acquire); }

    // Whether the latest commit failed; the keys it holds for the next attempt and why.
    bool failing() const { return failing_.load(std::memory_order_acquire); }
    std::vector<std::string> failed_keys(std::string& why);

    // Log lines from the writer thread, handed over for the main thread to write: Log is not
    // thread-safe. Cheap when there is nothing.
    void drain_messages(Log& log);

  private:
    void run();
    void post(LogLevel level, std::string line);  // with mutex_ held

    std::unique_ptr<ProfileDb> db_;  // used by the writer thread only
    const std::string path_;
    std::atomic<std::uint64_t> frames_done_{0};

    std::mutex mutex_;
    std::condition_variable wake_;  // the writer waits for work
    std::condition_variable idle_;  // flush() waits for the writer
    std::vector<Row> pending_;
    std::uint64_t pending_frames_ = 0;
    bool busy_ = false;
    bool holding_failed_ = false;
    bool retry_ = false;
    bool stop_ = false;
    std::atomic<bool> failing_{false};
    std::vector<std::string> failed_keys_;  // with mutex_ held
    std::string failed_why_;
    std::vector<std::pair<LogLevel, std::string>> messages_;
    std::atomic<bool> has_messages_{false};

    std::thread thread_;  // last, so it starts after everything above exists
};

}  // namespace vw::store
