/*
 * Stores the chosen quality level and passes it on to the renderer. The buttons only write the
 * key; they and GraphicsQualitySetting read it back each frame through stored_quality(), so the
 * highlighted button and the level in use agree.
 */
#include "ui/graphics_quality.hpp"

#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"

namespace vw {

namespace {

// Registers the inherited members for each concrete button type. The level is left out, since the
// constructor fixes it.
template <class T>
void reflect_button(TypeBuilder<T>& t) {
    t.field("sprite", &T::sprite);
    t.field("offSprite", &T::offSprite);
    t.field("onSprite", &T::onSprite);
    t.op("Check", &T::Check);
}

}  // namespace

VW_COMPONENT(GraphicsLow) {
    reflect_button(t);
}
VW_COMPONENT(GraphicsMedium) {
    reflect_button(t);
}
VW_COMPONENT(GraphicsHigh) {
    reflect_button(t);
}
VW_COMPONENT(GraphicsQualitySetting) {
    t.field("quality", &GraphicsQualitySetting::quality);
}

QualityLevel stored_quality(Engine& engine) {
    Preferences& prefs = engine.prefs();
    // Absence is tested separately because 0 is a real level, low.
    if (!prefs.has_key(kGraphicsQualityKey)) return QualityLevel::high;
    const int v = prefs.get_int(kGraphicsQualityKey);
    return v >= 0 && v <= 2 ? static_cast<QualityLevel>(v) : QualityLevel::high;
}

void GraphicsQualityButton::awake() {
    sprite = Ref<Image>(game_object().get_component<Image>());
    if (Image* image = sprite.get()) offSprite = image->sprite;
}

void GraphicsQualityButton::Check() {
    engine().prefs().set_int(kGraphicsQualityKey, static_cast<int>(level_));
}

void GraphicsQualityButton::update() {
    Image* image = sprite.get();
    // Without an onSprite the image keeps its picture, even for the selected level.
    if (!image || !onSprite) return;
    const Asset& want = stored_quality(engine()) == level_ ? onSprite : offSprite;
    if (!(image->sprite == want)) image->sprite = want;
}

void GraphicsQualitySetting::awake() {
    // A reference set beforehand wins over the component on this object.
    if (!quality) quality = Ref<RenderQuality>(game_object().get_component<RenderQuality>());
    if (!quality)
        engine().log().error(game_object().path() +
                             ": GraphicsQualitySetting needs a RenderQuality to set");
}

void GraphicsQualitySetting::update() {
    // Every frame, so a level given on the command line or by a button counts at once.
    if (RenderQuality* q = quality.get()) q->level = stored_quality(engine());
}

}  // namespace vw
