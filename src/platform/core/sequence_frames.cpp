// Coroutine frames of timed sequences come from size-class free lists, so that starting a
// sequence in the middle of a run (a gear change, a crash, an oil slip) reuses the frame of an
// earlier one instead of going to the heap. Under AddressSanitizer frames are plain heap blocks,
// so that a frame used after it was destroyed is still caught.
//
// A frame of a size never needed so many times at once still comes from the heap; a few spare
// frames of every common size, made once a scene has started, cover the bursts of a run.
#include <new>

#include "platform/core/free_lists.hpp"
#include "platform/core/sequence.hpp"

namespace vw {

#if defined(__SANITIZE_ADDRESS__)

void* Sequence::promise_type::operator new(std::size_t size) {
    return ::operator new(size);
}
void Sequence::promise_type::operator delete(void* frame, std::size_t) noexcept {
    ::operator delete(frame);
}
void Sequence::promise_type::keep_spare_frames() {}

#else

namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled
// Spare frames kept of each size up to 512 bytes, where the game's sequences are.
constexpr std::size_t kSpareClasses = 8, kSpare = 8;

// Never destroyed: a frame may be released while statics are torn down.
FreeLists<kClasses>& frame_pool() {
    static auto* pool = new FreeLists<kClasses>;
    return *pool;
}

std::size_t frame_class(std::size_t size) {
    return (size + kStep - 1) / kStep - 1;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t c = frame_class(size);
    if (c >= kClasses) return ::operator new(size);
    if (void* f = frame_pool().pop(c)) return f;
    return ::operator new((c + 1) * kStep);
}

void Sequence::promise_type::keep_spare_frames() {
    for (std::size_t c = 0; c < kSpareClasses; ++c)
        frame_pool().keep_spare(c, kSpare,
                                [](std::size_t k) { return ::operator new((k + 1) * kStep); });
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = frame_class(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    frame_pool().push(c, frame);
}

#endif

}  // namespace vw
