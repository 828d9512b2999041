/*
 * Hands out generation-stamped slots for live objects and takes them back, reusing the most
 * recently freed slot first.
 */
#include "platform/core/handle.hpp"

namespace vw {

HandleTable::Id HandleTable::add(Handled* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].target = target;
    return {index, slots_[index].generation};
}

void HandleTable::kill(Id id) {
    // A repeated kill stops here; otherwise the slot would enter free_ twice and two objects could
    // share it.
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    Slot& s = slots_[id.index];
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
}

}  // namespace vw
