/*
 * Wires the UI's caches and GUI together and holds the window size that layout and drawing use.
 */
#include "platform/ui/ui_system.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"

namespace vw {

UiSystem::UiSystem(Engine& engine, Input& input)
    : engine_(engine),
      input_(input),
      sprites_(engine.config().data_dir, engine.log(), ids_),
      fonts_(engine.config().data_dir, engine.log(), ids_),
      gui_(fonts_, sprites_, input) {
    list_.width = width_;
    list_.height = height_;
}

UiSystem::~UiSystem() = default;

void UiSystem::set_screen_size(int w, int h) {
    // Zero or negative sizes become 1, so the layout is never given an empty window.
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
}

}  // namespace vw
