#pragma once
// How a surface looks: flat colour, lit by the scene's lights, plus an emission that glows
// whatever the lighting (lamp glass, brake lights). Values may change at any time; the
// renderer reads them every frame.
#include "platform/core/math.hpp"

namespace vw {

struct Material {
    Color color{1, 1, 1, 1};     // multiplies the mesh's own colours; alpha < 1 blends
    Color emission{0, 0, 0, 1};  // added after lighting (rgb; alpha unused)
    bool unlit = false;          // colour as is, no lights or fog (sky props, markers)

    bool transparent() const { return color.a < 0.999f; }
    bool operator==(const Material&) const = default;
};

}  // namespace vw
