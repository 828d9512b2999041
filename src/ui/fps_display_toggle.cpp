/*
 * Flips the stored frame-rate setting on a press and derives the button's picture from that
 * setting each frame. Check() never touches the image, so a change made elsewhere shows here too.
 */
#include "ui/fps_display_toggle.hpp"

#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "ui/fps_display.hpp"

namespace vw {

VW_COMPONENT(FPSDisplayToggle) {
    t.field("sprite", &FPSDisplayToggle::sprite).state();
    t.field("onSprite", &FPSDisplayToggle::onSprite);
    t.field("offSprite", &FPSDisplayToggle::offSprite).state();
    t.op("Check", &FPSDisplayToggle::Check);
}

void FPSDisplayToggle::awake() {
    sprite = Ref<Image>(game_object().get_component<Image>());
    // Taken before update() can put onSprite on the image, or the off look would be lost.
    if (Image* image = sprite.get()) offSprite = image->sprite;
}

void FPSDisplayToggle::Check() {
    Preferences& prefs = engine().prefs();
    // A stored value other than 1 counts as off, so the press writes 1.
    prefs.set_int(kShowFpsKey, prefs.get_int(kShowFpsKey) == 1 ? 0 : 1);
}

void FPSDisplayToggle::update() {
    Image* image = sprite.get();
    if (!image) return;
    const Asset& want = engine().prefs().get_int(kShowFpsKey) == 1 ? onSprite : offSprite;
    if (!(image->sprite == want)) image->sprite = want;
}

}  // namespace vw
