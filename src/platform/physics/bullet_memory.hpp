#pragma once
// Bullet's memory (bullet_memory.cpp). Internal to src/platform/physics/.
namespace vw::phys {

// Tops up the recycled blocks of every size to a few spare ones. For times when allocating
// is allowed (a scene has just loaded); nothing in the sanitised build, where Bullet's blocks
// are plain heap blocks.
void keep_spare_bullet_blocks();

}  // namespace vw::phys
