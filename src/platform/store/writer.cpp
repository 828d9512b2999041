#include "platform/store/writer.hpp"

#include <pthread.h>

#include <iterator>
#include <string_view>
#include <unordered_set>

#include "platform/core/text.hpp"

namespace vw::store {

namespace {

// A batch kept after a failed commit meets every later frame until the disk recovers; keeping
// only the newest row per key bounds it by the number of keys, however long that takes.
void keep_newest(std::vector<Row>& rows) {
    std::vector<bool> keep(rows.size());
    {
        std::unordered_set<std::string_view> seen;
        for (std::size_t i = rows.size(); i-- > 0;) keep[i] = seen.insert(rows[i].key).second;
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!keep[i]) continue;
        if (out != i) rows[out] = std::move(rows[i]);
        ++out;
    }
    rows.resize(out);
}

}  // namespace

Writer::Writer(std::unique_ptr<ProfileDb> db, std::string path)
    : db_(std::move(db)), path_(std::move(path)), thread_([this] { run(); }) {
    pthread_setname_np(thread_.native_handle(), "vw-profile");
}

Writer::~Writer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Writer::submit(std::vector<Row>& rows) {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) {
            pending_.swap(rows);
        } else {
            // The writer is behind: this frame joins the batch it has not taken yet.
            pending_.insert(pending_.end(), std::make_move_iterator(rows.begin()),
                            std::make_move_iterator(rows.end()));
        }
        ++pending_frames_;
    }
    rows.clear();
    wake_.notify_one();
}

void Writer::flush() {
    std::unique_lock lock(mutex_);
    if (holding_failed_) retry_ = true;
    wake_.notify_one();
    idle_.wait(lock, [this] { return pending_.empty() && !busy_ && !retry_; });
}

std::vector<std::string> Writer::failed_keys(std::string& why) {
    std::lock_guard lock(mutex_);
    why = failed_why_;
    return failed_keys_;
}

void Writer::drain_messages(Log& log) {
    if (!has_messages_.load(std::memory_order_acquire)) return;
    std::vector<std::pair<LogLevel, std::string>> lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(messages_);
        has_messages_.store(false, std::memory_order_relaxed);
    }
    for (const auto& [level, line] : lines) log.write(level, line);
}

void Writer::post(LogLevel level, std::string line) {
    messages_.emplace_back(level, std::move(line));
    has_messages_.store(true, std::memory_order_release);
}

void Writer::run() {
    std::vector<Row> batch;
    std::vector<Row> failed;  // rows of commits that did not go through, oldest first
    std::uint64_t failed_frames = 0;
    bool failing = false;  // one error line per outage, not one per frame

    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || retry_ || !pending_.empty(); });
        if (pending_.empty() && !retry_) break;
        retry_ = false;
        batch.swap(pending_);
        std::uint64_t frames = std::exchange(pending_frames_, 0);
        busy_ = true;
        lock.unlock();

        if (!failed.empty()) {
            // Older rows first, so the newer value of a key is the one that lands.
            failed.insert(failed.end(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
            batch.swap(failed);
            failed.clear();
            frames += std::exchange(failed_frames, 0);
        }
        std::string error;
        const bool ok = batch.empty() || db_->write(batch, error);
        if (!ok) {
            keep_newest(batch);
            failed.swap(batch);
            failed_frames = frames;
        }
        batch.clear();

        lock.lock();
        busy_ = false;
        holding_failed_ = !failed.empty();
        failed_keys_.clear();
        for (const Row& row : failed) failed_keys_.push_back(row.key);
        if (!ok) failed_why_ = error;
        failing_.store(!ok, std::memory_order_release);
        if (ok) {
            frames_done_.fetch_add(frames, std::memory_order_release);
            if (failing) post(LogLevel::info, cat("profile: saving to ", path_, " works again"));
            failing = false;
        } else if (!failing) {
            post(LogLevel::error, cat("profile: cannot save to ", path_, ": ", error,
                                      "; keeping the changes in memory and retrying"));
            failing = true;
        }
        idle_.notify_all();
    }
    lock.unlock();
    db_.reset();
}

}  // namespace vw::store
