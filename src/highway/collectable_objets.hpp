#pragma once
// A group of pick-ups placed in a scene (its direct children). On the first frame it sorts
// them into kinds by name and tags each with the name of its kind, which is how the run
// controller recognises what it collects; then, every 0.04 s, it shows and spins the ones
// within 50 units of the player and hides the rest. Collecting is the run controller's job.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace vw {

class MeshRenderer;
class ModelRenderer;

class CollectableObjets : public Component {
  public:
    static constexpr float kShowWithin = 50;  // units; at exactly 50 a pick-up is hidden
    static constexpr double kTick = 0.04;     // seconds between visibility checks

    Ref<GameObject> player;  // found by its "Player" tag when first needed
    float distance = 0;      // the last distance measured
    // The names the scene's pick-up objects carry, one per kind.
    std::string batteryName = "Battery Name";
    std::string twentyFiveDollarsName = "25 Coins Name";
    std::string fiftyDollarsName = "50 Coins Name";
    std::string hundredDollarsName = "100 Coins Name";
    std::string fiveHundredDollarsName = "500 Coins Name";
    std::vector<Ref<GameObject>> collectableObjects;      // every direct child, in order
    std::vector<Ref<MeshRenderer>> collectableRenderers;  // same index as the children
    std::vector<Ref<ModelRenderer>> collectableModels;    // same index; for pick-ups drawn by model
    std::vector<Ref<GameObject>> batteries;
    std::vector<Ref<GameObject>> fiftyDollars;
    std::vector<Ref<GameObject>> twentyFiveDollars;
    std::vector<Ref<GameObject>> hundredDollars;
    std::vector<Ref<GameObject>> fiveHundredDollars;
    float objectRotateSpeed = 100;  // degrees per second of frame time

    void InitializeObjects();
    Sequence AnimateObjects();

    void start() override;

  private:
    void sort_kind(const std::string& name, std::vector<Ref<GameObject>>& kind, const char* tag);
    void animate_tick();
};

}  // namespace vw
