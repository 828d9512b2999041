/*
 * Keeps the flare switch in the preferences and mirrors it on the button. awake() makes sure the
 * key exists and remembers the off picture, Check() flips the key, and update() picks the picture
 * from the key, not from the press.
 */
#include "ui/graphics_lens_flares.hpp"

#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "state/profile_keys.hpp"

namespace vw {

VW_COMPONENT(GraphicsLensFlares) {
    t.field("sprite", &GraphicsLensFlares::sprite).state();
    t.field("onSprite", &GraphicsLensFlares::onSprite);
    t.field("offSprite", &GraphicsLensFlares::offSprite).state();
    t.op("Check", &GraphicsLensFlares::Check);
}

void GraphicsLensFlares::awake() {
    Preferences& prefs = engine().prefs();
    // Written only when the key is absent, so a choice made earlier survives and a new profile
    // starts with flares off.
    if (!prefs.has_key(profile::LensFlares)) prefs.set_int(profile::LensFlares, 0);
    sprite = Ref<Image>(game_object().get_component<Image>());
    if (Image* image = sprite.get()) offSprite = image->sprite;
}

void GraphicsLensFlares::Check() {
    Preferences& prefs = engine().prefs();
    // Any stored value but 1 counts as off, so the first press turns flares on.
    prefs.set_int(profile::LensFlares, prefs.get_int(profile::LensFlares) == 1 ? 0 : 1);
}

void GraphicsLensFlares::update() {
    Image* image = sprite.get();
    if (!image) return;
    const Asset& want = engine().prefs().get_int(profile::LensFlares) == 1 ? onSprite : offSprite;
    if (!(image->sprite == want)) image->sprite = want;
}

}  // namespace vw
