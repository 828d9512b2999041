/*
 * Lists Material's three fields by name, so reflection code can reach them.
 */
#include "platform/render/material.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_STRUCT(Material) {
    t.field("color", &Material::color);
    t.field("emission", &Material::emission);
    t.field("unlit", &Material::unlit);
}

}  // namespace vw
