#pragma once
// Draws a model file, or one named node of it and the nodes below it, at its object:
//
//   { "type": "ModelRenderer", "model": {"asset": "models/vehicles/Jeep1.glb"},
//     "node": "Body", "paint": "#d03030" }
//
// With no `model`, the renderer draws its node of the file of the nearest object above it
// that names one, so a template's wheels need not name the vehicle's file.
// `paint` recolours the file's material named "paint" (left out: the file's own colour).
// `detail` marks a model the quality levels that draw fewer objects leave out (a bush, a
// rock, every other tree of a wood).
// Lamp materials ("headlight", "brakelight", "reverselight", "siren_red", "siren_blue")
// glow at the level the game sets with set_glow (1, as modelled, until it does). A model
// loads once, however many objects draw it, and renderers of the same file and node draw
// together.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

VW_ENUM(ModelLamp, headlight, brakelight, reverselight, siren_red, siren_blue);
inline constexpr int kModelLamps = 5;

class ModelRenderer : public Component {
  public:
    Asset model;              // empty: the file of the nearest renderer above with one
    std::string node;         // empty: the whole scene of the file
    Color paint{0, 0, 0, 0};  // alpha 0: the file's own colour
    float alpha = 1;          // below 1 the model draws see-through (a vehicle fading in)
    bool detail = false;      // optional: not drawn where the quality level wants fewer objects

    // Takes up the file of the renderer above when none is named, so that a copy of this
    // object made later (a wheel thrown off in a crash) keeps drawing the same model.
    void awake() override;

    // A lamp's glow: 0 dark, 1 as modelled (more is brighter).
    void set_glow(ModelLamp lamp, float level) { glow_[static_cast<std::size_t>(lamp)] = level; }
    float glow(ModelLamp lamp) const { return glow_[static_cast<std::size_t>(lamp)]; }

    // Call after changing model or node at run time (paint and glow need nothing).
    void model_changed() { ++version_; }
    std::uint32_t model_version() const { return version_; }

    // The renderer's cache slot for this renderer's model.
    struct CacheSlot {
        std::uint32_t owner = 0;
        std::uint32_t version = 0;
        int entry = -1;
    };
    CacheSlot& cache_slot() { return cache_; }

  private:
    std::array<float, kModelLamps> glow_{1, 1, 1, 1, 1};
    std::uint32_t version_ = 1;
    CacheSlot cache_;
};

}  // namespace vw
