#pragma once
// The 32 named layers. Names come from data/layers.json; unnamed slots are empty.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/values.hpp"

namespace vw {

class LayerTable {
  public:
    LayerTable();
    // -1 when no layer has that name.
    int index_of(std::string_view name) const;
    const std::string& name_of(int layer) const;
    void set_name(int layer, std::string name);
    // Mask of the named layers; unknown names are skipped.
    LayerMask mask(std::initializer_list<std::string_view> names) const;

  private:
    std::array<std::string, 32> names_;
};

}  // namespace vw
