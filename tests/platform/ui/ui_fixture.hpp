/*
 * Gives UI tests a world they can touch and a way to compare what was drawn. A touch sets the
 * pointer and runs a frame, which leaves a new draw list; quads turns that list into plain rects,
 * and EXPECT_RECT_NEAR checks one of them.
 */
#pragma once
// A headless world with its UI, and small readers of what the UI drew.
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/ui_system.hpp"
#include "support/test_world.hpp"

namespace vw::test {

class UiWorld : public TestWorld {
  public:
    UiSystem& ui() { return host().ui(); }
    const UiDrawList& drawn() { return ui().draw_list(); }

    // A finger (pointer 1) going down or up at a window pixel, then one frame.
    void touch(Vec2 at, bool down) {
        input().set_pointer(1, at, down);
        step();
    }
    // Takes two frames, so the press is seen before the release.
    void tap(Vec2 at) {
        touch(at, true);
        touch(at, false);
    }
};

// Every quad of the list as its bounding rect, in drawing order.
inline std::vector<UiRect> quads(const UiDrawList& list, bool textured_only = false) {
    std::vector<UiRect> out;
    for (const UiBatch& b : list.batches) {
        if (textured_only && !b.image) continue;
        // Six indices are the two triangles of one quad, so each batch is expected to hold a
        // multiple of six.
        for (std::uint32_t i = b.first_index; i < b.first_index + b.index_count; i += 6) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (std::uint32_t k = 0; k < 6; ++k) {
                const UiVertex& v = list.vertices[list.indices[i + k]];
                // Only the extent survives, not the shape: a slanted piece of a radial fill comes
                // out as the box around it.
                x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x),
                y1 = std::max(y1, v.y);
            }
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    return out;
}

inline std::string show(const UiRect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           ", " + std::to_string(r.h) + "}";
}

// The rect is evaluated once into r_, and each side may be off by less than 0.01. The expected
// values are evaluated again for the message on failure, so they should have no side effects.
#define EXPECT_RECT_NEAR(actual, ex, ey, ew, eh)                                                   \
    do {                                                                                           \
        const ::vw::UiRect r_ = (actual);                                                          \
        EXPECT_TRUE(std::abs(r_.x - (ex)) < 0.01f && std::abs(r_.y - (ey)) < 0.01f &&              \
                    std::abs(r_.w - (ew)) < 0.01f && std::abs(r_.h - (eh)) < 0.01f)                \
            << ::vw::test::show(r_) << " is not {" << (ex) << ", " << (ey) << ", " << (ew) << ", " \
            << (eh) << "}";                                                                        \
    } while (0)

}  // namespace vw::test
