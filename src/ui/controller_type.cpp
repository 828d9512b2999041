#include "ui/controller_type.hpp"

#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "state/profile_keys.hpp"

namespace vw {

VW_COMPONENT(ControllerType) {
    t.field("_controllerType", &ControllerType::_controllerType);
    t.field("enabledTexture", &ControllerType::enabledTexture);
    t.field("defaultTexture", &ControllerType::defaultTexture).state();
    t.field("sprite", &ControllerType::sprite).state();
    t.op("Check", &ControllerType::Check);
}

void ControllerType::awake() {
    sprite = Ref<Image>(game_object().get_component<Image>());
    if (Image* image = sprite.get()) defaultTexture = image->sprite;
}

void ControllerType::Check() {
    Engine& e = engine();
    const bool tilt = _controllerType == controllerType::accelerometer;
    e.prefs().set_int(profile::ControllerType, tilt ? 1 : 0);
    // The vehicle on the road follows at once; the next ones read the key when they start.
    if (GameObject* player = e.find_with_tag("Player"))
        e.send_message(*player, tilt ? "EnableAccelerometer" : "DisableAccelerometer", false);
}

void ControllerType::update() {
    Image* image = sprite.get();
    if (!image) return;
    const int stored = engine().prefs().get_int(profile::ControllerType);
    // Anything but the two schemes (an old or hand-edited profile) leaves both buttons be.
    if (stored != 0 && stored != 1) return;
    const Asset& want =
        stored == static_cast<int>(_controllerType) ? enabledTexture : defaultTexture;
    if (!(image->sprite == want)) image->sprite = want;
}

}  // namespace vw
