#pragma once
// Size-class free lists for memory that is recycled and never handed back to the heap, so
// that a steady frame reuses blocks instead of allocating. The caller picks the class of a
// block and keeps blocks of one class the same size. Locked: engines may run on several
// test threads.
#include <array>
#include <cstddef>
#include <mutex>

namespace vw {

template <std::size_t Classes>
class FreeLists {
  public:
    // A recycled block of class `c`, or nullptr when there is none.
    void* pop(std::size_t c) {
        std::lock_guard guard(lock_);
        Node* n = free_[c];
        if (n) free_[c] = n->next;
        return n;
    }
    void push(std::size_t c, void* block) {
        std::lock_guard guard(lock_);
        auto* n = static_cast<Node*>(block);
        n->next = free_[c];
        free_[c] = n;
    }

  private:
    struct Node {
        Node* next;
    };
    std::mutex lock_;
    std::array<Node*, Classes> free_{};
};

}  // namespace vw
