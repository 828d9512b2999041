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
        if (n) {
            free_[c] = n->next;
            --count_[c];
        }
        return n;
    }
    void push(std::size_t c, void* block) {
        std::lock_guard guard(lock_);
        auto* n = static_cast<Node*>(block);
        n->next = free_[c];
        free_[c] = n;
        ++count_[c];
    }
    // Blocks of class `c` waiting to be reused.
    std::size_t count(std::size_t c) {
        std::lock_guard guard(lock_);
        return count_[c];
    }
    // Adds blocks from `make(c)` until class `c` has `spare` waiting: a pool presized while
    // allocating is allowed (a scene load) lets a later burst of the class reuse them.
    template <class Make>
    void keep_spare(std::size_t c, std::size_t spare, Make&& make) {
        for (std::size_t n = count(c); n < spare; ++n) push(c, make(c));
    }

  private:
    struct Node {
        Node* next;
    };
    std::mutex lock_;
    std::array<Node*, Classes> free_{};
    std::array<std::size_t, Classes> count_{};
};

}  // namespace vw
