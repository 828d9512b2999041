// The in-memory side of the preferences store. Every key lives in a hash map on the main
// thread; writes flag their entry dirty, and commit_frame() copies the flagged entries into
// one batch for the writer thread.
//
// A key holds one typed value. Writing the other type replaces it, and reading a key as the
// type it does not hold gives that type's absent value (0 or ""), exactly as if the key held
// nothing of that type; has_key() still reports it. The game never mixes types on a key, so
// this only decides what a mistake looks like: a clean default rather than a parse.
#include "platform/store/preferences.hpp"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/store/profile_db.hpp"
#include "platform/store/writer.hpp"

namespace vw {

namespace {

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

struct Entry {
    Preferences::Value value;
    bool dirty = false;
};

using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

}  // namespace

struct Preferences::Impl {
    explicit Impl(Log& l) : log(l) {}

    Log& log;
    std::string path;  // "" while the store is in memory only
    Map map;
    // Entries written since the last commit_frame(). Map nodes never move, so pointers into
    // the map stay valid across rehashes.
    std::vector<Map::value_type*> dirty;
    std::vector<store::Row> outgoing;  // reused batch buffer
    std::uint64_t queued = 0;
    std::unique_ptr<store::Writer> writer;
    // A profile that could not be opened is tried again every so often; until then the keys
    // written are remembered so that they land on top of the file once it opens.
    std::string retry_path;
    std::unordered_set<std::string> unsaved;
    std::string open_error;  // why the file could not be opened
    int frames_until_retry = 0;
    static constexpr int kRetryFrames = 500;  // 10 s at 50 frames a second

    void reopen();

    void mark(Map::value_type& e) {
        if (e.second.dirty) return;
        e.second.dirty = true;
        dirty.push_back(&e);
    }

    Map::value_type& add(std::string_view key, Value value) {
        return *map.emplace(std::string(key), Entry{std::move(value)}).first;
    }

    void close() {
        if (!writer) return;
        writer->flush();
        writer->drain_messages(log);
        writer.reset();
        path.clear();
    }
};

Preferences::Preferences(Log& log) : impl_(std::make_unique<Impl>(log)) {}

// Both also save what was written since the last commit_frame(): quitting mid-frame must not
// lose the frame.
Preferences::~Preferences() {
    commit_frame();
    impl_->close();
}

void Preferences::Impl::reopen() {
    frames_until_retry = kRetryFrames;
    // The first attempt already said what is wrong; a retry that fails again says nothing,
    // one that succeeds passes on what it had to do (a damaged file moved aside).
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log quiet;
    quiet.set_sink([&](LogLevel l, std::string_view line) { lines.emplace_back(l, line); });
    std::vector<store::Row> rows;
    std::unique_ptr<store::ProfileDb> db = store::ProfileDb::open(retry_path, quiet, rows);
    if (!db) {
        for (const auto& [level, line] : lines)
            if (level == LogLevel::error) open_error = line;
        return;
    }
    for (const auto& [level, line] : lines) log.write(level, line);

    Map fresh;
    fresh.reserve(rows.size() + unsaved.size());
    for (store::Row& row : rows) fresh.emplace(std::move(row.key), Entry{std::move(row.value)});
    // What the session wrote wins over the file: it is newer than anything there.
    for (const std::string& key : unsaved) {
        auto it = map.find(key);
        if (it == map.end()) continue;
        fresh.insert_or_assign(key, Entry{it->second.value});
    }
    map = std::move(fresh);
    dirty.clear();
    for (const std::string& key : unsaved) {
        auto it = map.find(key);
        if (it != map.end()) mark(*it);
    }
    log.info(cat("profile: ", retry_path, " can be used again; saving the ", unsaved.size(),
                 " key(s) kept in memory"));
    unsaved.clear();
    path = std::exchange(retry_path, {});
    writer = std::make_unique<store::Writer>(std::move(db), path);
}

bool Preferences::open(const std::string& path) {
    commit_frame();
    impl_->close();
    impl_->retry_path.clear();
    impl_->unsaved.clear();
    std::vector<store::Row> rows;
    // The store keeps why the file could not be opened, for the report at exit.
    Log tee;
    tee.set_sink([this](LogLevel l, std::string_view line) {
        if (l == LogLevel::error) impl_->open_error = line;
        impl_->log.write(l, line);
    });
    impl_->open_error.clear();
    std::unique_ptr<store::ProfileDb> db = store::ProfileDb::open(path, tee, rows);
    if (!db) {
        // Still start from what the player has when the file can at least be read.
        if (store::read_profile_snapshot(path, rows)) {
            impl_->map.clear();
            impl_->dirty.clear();
            for (store::Row& row : rows)
                impl_->map.emplace(std::move(row.key), Entry{std::move(row.value)});
        }
        impl_->retry_path = path;
        impl_->frames_until_retry = Impl::kRetryFrames;
        return false;
    }
    // The file is the truth from here on: whatever was set in memory before is dropped.
    impl_->map.clear();
    impl_->dirty.clear();
    impl_->map.reserve(rows.size());
    for (store::Row& row : rows)
        impl_->map.emplace(std::move(row.key), Entry{std::move(row.value)});
    impl_->queued = 0;
    impl_->path = path;
    impl_->writer = std::make_unique<store::Writer>(std::move(db), path);
    return true;
}

std::int32_t Preferences::get_int(std::string_view key) const {
    auto it = impl_->map.find(key);
    if (it == impl_->map.end()) return 0;
    const auto* n = std::get_if<std::int32_t>(&it->second.value);
    return n ? *n : 0;
}

std::string Preferences::get_string(std::string_view key) const {
    return std::string(get_string_view(key));
}

std::string_view Preferences::get_string_view(std::string_view key) const {
    auto it = impl_->map.find(key);
    if (it == impl_->map.end()) return {};
    const auto* s = std::get_if<std::string>(&it->second.value);
    return s ? std::string_view(*s) : std::string_view();
}

bool Preferences::has_key(std::string_view key) const {
    return impl_->map.contains(key);
}

void Preferences::set_int(std::string_view key, std::int32_t value) {
    auto it = impl_->map.find(key);
    if (it == impl_->map.end()) {
        impl_->mark(impl_->add(key, value));
        return;
    }
    Value& v = it->second.value;
    if (const auto* n = std::get_if<std::int32_t>(&v); n && *n == value) return;
    v = value;
    impl_->mark(*it);
}

void Preferences::set_string(std::string_view key, std::string_view value) {
    auto it = impl_->map.find(key);
    if (it == impl_->map.end()) {
        impl_->mark(impl_->add(key, std::string(value)));
        return;
    }
    Value& v = it->second.value;
    if (auto* s = std::get_if<std::string>(&v)) {
        if (*s == value) return;
        s->assign(value);  // keeps the buffer of a string rewritten every frame
    } else {
        v.emplace<std::string>(value);
    }
    impl_->mark(*it);
}

void Preferences::commit_frame() {
    Impl& m = *impl_;
    if (m.writer) m.writer->drain_messages(m.log);
    if (!m.writer && !m.retry_path.empty()) {
        for (Map::value_type* e : m.dirty) m.unsaved.insert(e->first);
        if (--m.frames_until_retry <= 0) m.reopen();
    }
    if (m.dirty.empty()) return;
    for (Map::value_type* e : m.dirty) {
        e->second.dirty = false;
        if (m.writer) m.outgoing.push_back({e->first, e->second.value});
    }
    m.dirty.clear();
    ++m.queued;
    if (m.writer) m.writer->submit(m.outgoing);
}

void Preferences::flush() {
    // A file that could not be opened gets one more try: what the session wrote lands there
    // if the place is usable again.
    if (!impl_->writer && !impl_->retry_path.empty()) {
        for (Map::value_type* e : impl_->dirty) impl_->unsaved.insert(e->first);
        if (!impl_->unsaved.empty()) impl_->reopen();
        if (impl_->writer) commit_frame();
    }
    if (!impl_->writer) return;
    impl_->writer->flush();
    impl_->writer->drain_messages(impl_->log);
}

bool Preferences::saving_failed() const {
    if (impl_->writer) return impl_->writer->failing();
    return !impl_->retry_path.empty();
}

Preferences::Unsaved Preferences::unsaved() const {
    Unsaved u;
    if (impl_->writer) {
        u.path = impl_->path;
        u.keys = impl_->writer->failed_keys(u.why);
    } else if (!impl_->retry_path.empty()) {
        u.path = impl_->retry_path;
        u.keys.assign(impl_->unsaved.begin(), impl_->unsaved.end());
        for (Map::value_type* e : impl_->dirty) u.keys.push_back(e->first);
        u.why = impl_->open_error;
    }
    std::sort(u.keys.begin(), u.keys.end());
    u.keys.erase(std::unique(u.keys.begin(), u.keys.end()), u.keys.end());
    return u;
}

std::uint64_t Preferences::commits_done() const {
    return impl_->writer ? impl_->writer->frames_done() : 0;
}

std::uint64_t Preferences::commits_queued() const {
    return impl_->queued;
}

std::vector<std::pair<std::string, Preferences::Value>> Preferences::entries() const {
    std::vector<std::pair<std::string, Value>> out;
    out.reserve(impl_->map.size());
    for (const auto& [key, e] : impl_->map) out.emplace_back(key, e.value);
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

const std::string& Preferences::path() const {
    return impl_->path;
}

}  // namespace vw
