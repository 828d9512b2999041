#pragma once
// Hands out the ids of UiImages (sprites, font atlases), unique within one UI, so the
// renderer's texture cache never confuses two pictures.
#include <cstdint>

namespace vw {

class UiImageIds {
  public:
    std::uint32_t next() { return next_++; }

  private:
    std::uint32_t next_ = 1;
};

}  // namespace vw
