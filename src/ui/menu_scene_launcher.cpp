#include "ui/menu_scene_launcher.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"
#include "state/scene_flow.hpp"

namespace vw {

VW_COMPONENT(MenuSceneLauncher) {
    using L = MenuSceneLauncher;
    t.field("selectedLevelName", &L::selectedLevelName);
    t.field("musicSource", &L::musicSource);
    t.field("NextSound", &L::NextSound);
    t.op("Launch", &L::Launch);
    t.op("StartChosen", &L::StartChosen);
}

void MenuSceneLauncher::start() {
    Engine& e = engine();
    // A run left from the pause panel, or the start-up scene, may have left either changed.
    e.time().set_time_scale(1);
    e.time().set_target_frame_rate(50);
    profile::seed_int(e.prefs(), profile::PlayerCoins, 0);
    profile::seed_int(e.prefs(), profile::PlayerVolume, 1);
}

void MenuSceneLauncher::click() {
    if (AudioSource* source = musicSource.get(); source && NextSound)
        source->play_one_shot(NextSound);
}

void MenuSceneLauncher::Launch(std::string sceneName) {
    engine().prefs().set_string(profile::SceneIndex, sceneName);
    StartChosen();
}

void MenuSceneLauncher::StartChosen() {
    // One start at a time: a second press while the cover closes changes nothing.
    if (is_running("Loading")) return;
    click();
    selectedLevelName = engine().prefs().get_string(profile::SceneIndex);
    start_sequence("Loading", Loading());
}

Sequence MenuSceneLauncher::Loading() {
    Engine& e = engine();
    e.log().info(cat("SceneIndex: ", selectedLevelName));
    set_loading_cover(e, true);
    co_await wait(kCoverSeconds);
    // An empty or unknown choice opens the cover again instead of leaving it closed.
    load_behind_cover(e, selectedLevelName);
}

}  // namespace vw
