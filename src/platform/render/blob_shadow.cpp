/*
 * Registers the patch's size and its darkness, ranged 0 to 1.
 */
#include "platform/render/blob_shadow.hpp"

namespace vw {

VW_COMPONENT(BlobShadow) {
    t.field("size", &BlobShadow::size);
    t.field("darkness", &BlobShadow::darkness).range(0, 1);
}

}  // namespace vw
