#pragma once
// A headless game for behaviour tests: load a scene from JSON, step frames at the fixed
// step, feed input, click buttons by path, read fields and profile keys.
//
//   TestWorld w;
//   w.load(R"({"objects": [{"name": "Car", "components": [{"type": "RunController"}]}]})");
//   w.step_seconds(2);
//   EXPECT_EQ(w.prefs().get_int("PlayerCoins"), 0);
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"

namespace vw::test {

class TestWorld {
  public:
    explicit TestWorld(HostOptions options = quiet_options());

    static HostOptions quiet_options() {
        HostOptions o;
        o.quiet = true;
        return o;
    }

    Host& host() { return host_; }
    Engine& engine() { return host_.engine(); }
    Preferences& prefs() { return host_.prefs(); }
    Input& input() { return host_.input(); }
    Log& log() { return host_.engine().log(); }

    // Loads a scene written as JSON text (a scene file's content) as the active scene.
    // Returns false with the data errors in errors().
    bool load(const std::string& scene_json, const std::string& name = "Test");
    // Loads a named scene from the data folder.
    bool load_scene(std::string_view name) { return engine().load_scene(name); }
    const std::vector<std::string>& errors() const { return errors_; }

    void step(int frames = 1) { host_.step_frames(frames); }
    void step_seconds(double s) { host_.step_seconds(s); }

    GameObject* find(std::string_view path) { return engine().find(path); }
    GameObject& object(std::string_view path);  // fails the test when absent
    template <class T>
    T& component(std::string_view path) {
        T* c = object(path).get_component<T>();
        if (!c) fail(std::string(path) + " has no " + type_of<T>().name);
        return *c;
    }
    // A field of a component as JSON, by "Path" and "Type.field".
    nlohmann::json field(std::string_view path, std::string_view type_dot_field);

    // Clicks the button at `path` the way a player would; false when there is no active
    // button there.
    bool click(std::string_view path);

    // Error lines logged since the world was made (or since clear_log()).
    const std::vector<std::string>& logged_errors() const { return logged_errors_; }
    void clear_log() { logged_errors_.clear(); }

  private:
    void fail(const std::string& why);

    Host host_;
    std::vector<std::string> errors_;
    std::vector<std::string> logged_errors_;
};

}  // namespace vw::test
