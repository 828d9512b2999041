/*
 * Keeps the mediation's listener list free of nulls and duplicates, so one event reaches no
 * listener twice; removing an unknown listener changes nothing.
 */
#include "platform/services/ads.hpp"

#include <algorithm>

namespace vw {

void AdMediation::add_listener(AdListener* l) {
    if (l && !subscribed(l)) listeners_.push_back(l);
}

void AdMediation::remove_listener(AdListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

bool AdMediation::subscribed(AdListener* l) const {
    return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
}

}  // namespace vw
