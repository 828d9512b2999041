#include "app/record.hpp"

#include "app/host.hpp"
#include "platform/core/text.hpp"
#include "platform/input/input_event_json.hpp"
#include "platform/ui/button.hpp"

namespace vw {

using nlohmann::json;

SessionRecorder::SessionRecorder(Host& host, std::string path)
    : host_(host), path_(std::move(path)) {
    host_.input().set_feed_tap([this](const InputEvent& e) { fed(e); });
}

SessionRecorder::~SessionRecorder() {
    host_.input().set_feed_tap({});
    std::string ignored;
    if (file_) finish(ignored);
}

bool SessionRecorder::open(std::string& error) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_ || std::fputs("[\n", file_) < 0 || std::fflush(file_) != 0) {
        error = cat(path_, ": cannot write the recorded session");
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

// Every event line ends in a comma; the closing event has none. A file cut short therefore
// ends after some whole ",\n" -- which is where the reader cuts it.
void SessionRecorder::write_pending() {
    if (!file_ || pending_.empty()) return;
    std::string lines;
    for (const json& e : pending_) lines += cat("  ", e.dump(), ",\n");
    written_ += pending_.size();
    pending_.clear();
    if (std::fwrite(lines.data(), 1, lines.size(), file_) != lines.size() ||
        std::fflush(file_) != 0)
        failed_ = true;
}

// Whatever is fed between frames N-1 and N takes effect in frame N, and a script event at
// "frame": N is applied just before frame N runs.
json& SessionRecorder::add() {
    pending_.push_back({{"frame", host_.engine().time().frame_count() + 1}});
    return pending_.back();
}

void SessionRecorder::fed(const InputEvent& e) {
    write_input_event(e, add());
}

void SessionRecorder::clicked(const Button& button) {
    add()["click"] = button.game_object().path();
}

void SessionRecorder::autopilot_engaged() {
    add()["autopilot"] = true;
}

void SessionRecorder::calendar_start(std::int64_t seconds) {
    add()["clock"] = seconds;
}

void SessionRecorder::frame_ran(std::int64_t real_us) {
    if (real_us != Host::kHeadlessFrameUs)
        pending_.push_back({{"frame", host_.engine().time().frame_count()}, {"frame_us", real_us}});
    write_pending();
}

void SessionRecorder::screen_size(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    add()["screen"] = json::array({width, height});
}

bool SessionRecorder::finish(std::string& error) {
    if (!file_) {
        error = cat(path_, ": cannot write the recorded session");
        return false;
    }
    write_pending();
    const std::string last = cat(
        "  ", json{{"frame", host_.engine().time().frame_count()}, {"end", true}}.dump(), "\n]\n");
    if (std::fputs(last.c_str(), file_) < 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) error = cat(path_, ": the recorded session could not be written in full");
    return !failed_;
}

}  // namespace vw
