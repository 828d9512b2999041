#pragma once
// "Rate this game" and "more games by the maker": this game's own store page and the
// maker's developer page.
#include "platform/core/component.hpp"

namespace vw {

class LikeGame : public Component {
  public:
    void rate();
    void more();
};

}  // namespace vw
