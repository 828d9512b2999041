/*
 * Maps layer names to indices 0 to 31 and combines them into bit masks, starting from a few
 * built-in names that set_name can replace.
 */
#include "platform/core/layers.hpp"

namespace vw {

LayerTable::LayerTable() {
    // Built-in layers every scene may rely on; data/layers.json names the game's own.
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int LayerTable::index_of(std::string_view name) const {
    // Empty slots are skipped, so an empty name finds nothing; among duplicates the lowest index
    // wins.
    for (int i = 0; i < 32; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    return -1;
}

const std::string& LayerTable::name_of(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? names_[layer] : none;
}

void LayerTable::set_name(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names_[layer] = std::move(name);
}

LayerMask LayerTable::mask(std::initializer_list<std::string_view> names) const {
    LayerMask m;
    for (auto n : names)
        if (int i = index_of(n); i >= 0) m.value |= 1u << i;
    return m;
}

}  // namespace vw
