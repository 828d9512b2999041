#include "app/record.hpp"

#include <fstream>

#include "app/host.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/button.hpp"

namespace vw {

using nlohmann::json;

SessionRecorder::SessionRecorder(Host& host) : host_(host) {
    host_.input().set_feed_tap([this](const InputFeed& f) { fed(f); });
}

SessionRecorder::~SessionRecorder() {
    host_.input().set_feed_tap({});
}

// Whatever is fed between frames N-1 and N takes effect in frame N, and a script event at
// "frame": N is applied just before frame N runs.
json& SessionRecorder::add() {
    events_.push_back({{"frame", host_.engine().time().frame_count() + 1}});
    return events_.back();
}

namespace {

json xy(const Vec3& v) {
    return json::array({v.x, v.y});
}

}  // namespace

void SessionRecorder::fed(const InputFeed& f) {
    json& e = add();
    const std::string name(f.name);
    using K = InputFeed::Kind;
    switch (f.kind) {
        case K::axis:
            e["axis"] = name, e["value"] = f.value;
            break;
        case K::clear_axis:
            e["clear_axis"] = name;
            break;
        case K::button:
            e["button"] = name, e["down"] = f.down;
            break;
        case K::tap_key:
            e["key"] = name;
            break;
        case K::tilt:
            e["tilt"] = json::array({f.v.x, f.v.y, f.v.z});
            break;
        case K::clear:
            e["clear"] = true;
            break;
        case K::key:
            e["key"] = name, e["down"] = f.down;
            break;
        case K::mouse_position:
            e["mouse"] = xy(f.v);
            break;
        case K::mouse_button:
            e["mouse_button"] = f.id, e["down"] = f.down;
            break;
        case K::mouse_motion:
            e["mouse_motion"] = xy(f.v);
            break;
        case K::mouse_wheel:
            e["wheel"] = xy(f.v);
            break;
        case K::pad_axis:
            e["pad_axis"] = name, e["value"] = f.value;
            break;
        case K::pad_button:
            e["pad_button"] = name, e["down"] = f.down;
            break;
        case K::sensor:
            e["sensor"] = json::array({f.v.x, f.v.y, f.v.z});
            break;
        case K::pointer:
            e["pointer"] = f.id, e["at"] = xy(f.v), e["down"] = f.down;
            break;
        case K::pointer_removed:
            e["pointer_removed"] = f.id;
            break;
        case K::release:
            e["release"] = true;
            break;
    }
}

void SessionRecorder::clicked(const Button& button) {
    add()["click"] = button.game_object().path();
}

void SessionRecorder::autopilot_engaged() {
    add()["autopilot"] = true;
}

void SessionRecorder::frame_ran(std::int64_t real_us) {
    if (real_us == Host::kHeadlessFrameUs) return;
    events_.push_back({{"frame", host_.engine().time().frame_count()}, {"frame_us", real_us}});
}

void SessionRecorder::screen_size(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    add()["screen"] = json::array({width, height});
}

bool SessionRecorder::write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        // One event per line: a bug report's script stays readable and diffable.
        out << "[\n";
        for (std::size_t i = 0; i < events_.size(); ++i)
            out << "  " << events_[i].dump() << (i + 1 < events_.size() ? ",\n" : "\n");
        out << "]\n";
    }
    if (!out) {
        error = cat(path, ": cannot write the recorded session");
        return false;
    }
    return true;
}

}  // namespace vw
