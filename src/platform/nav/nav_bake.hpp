#pragma once
// A navigation mesh baked into the data, so that a scene need not build its mesh as it loads.
// The file holds the mesh's packed bytes and a fingerprint of the geometry and settings it was
// built from; a scene whose geometry has changed since no longer matches and builds afresh.
//
// File: "VWNAV1\0\0", fingerprint (u64), byte count (u64), checksum of the bytes (u64), bytes.
#include <cstdint>
#include <string>

#include "platform/nav/nav_mesh.hpp"

namespace vw {

// Of the geometry rounded to millimetres (so builds with other float rounding agree) and of
// every build setting.
std::uint64_t nav_fingerprint(const NavGeometry& geometry, const NavBuildSettings& settings);

bool write_baked_mesh(const std::string& path, std::uint64_t fingerprint, const NavMesh& mesh,
                      std::string& error);
// False, with the reason, when the file is missing, damaged or made from other geometry.
bool read_baked_mesh(const std::string& path, std::uint64_t fingerprint, NavMesh& mesh,
                     std::string& error);

}  // namespace vw
