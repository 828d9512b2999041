#pragma once
// The four bars a vehicle shows in the showroom, each a fill fraction 0..1. The field
// names (including "accelration") are the ones the showroom data uses.
namespace vw {

struct CharacterSpecs {
    float speed = 0;
    float accelration = 0;
    float enginePower = 0;
    float handling = 0;
    bool operator==(const CharacterSpecs&) const = default;
};

}  // namespace vw
