/*
 * Hashes navigation geometry and settings into a 64-bit fingerprint, and stores a mesh's packed
 * bytes in a file under it. The same byte hash serves as fingerprint and as checksum of the bytes.
 * The reader tests magic, fingerprint, size and checksum in that order and hands the bytes to the
 * mesh only when all agree.
 */
#include "platform/nav/nav_bake.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace vw {

namespace {

// All eight bytes are compared, the two zeros included.
constexpr char kMagic[8] = {'V', 'W', 'N', 'A', 'V', '1', 0, 0};

// Xors in each byte and multiplies, wrapping at 64 bits, so the order of the calls matters.
// Changing either constant makes existing baked files stop matching.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(T v) {
        // Hashes the value's raw bytes, so T must have no padding, and its width counts: an int 5
        // feeds four bytes, an int64 5 eight.
        add(&v, sizeof v);
    }
};

std::uint64_t checksum(const std::vector<unsigned char>& bytes) {
    Fnv f;
    f.add(bytes.data(), bytes.size());
    return f.h;
}

}  // namespace

std::uint64_t nav_fingerprint(const NavGeometry& g, const NavBuildSettings& s) {
    Fnv f;
    for (const Vec3& v : g.vertices)
        for (float c : {v.x, v.y, v.z}) f.add(std::int64_t(std::llround(double(c) * 1000)));
    for (int i : g.triangles) f.add(i);
    for (float v : {s.cell_size, s.cell_height, s.agent_height, s.agent_radius, s.agent_max_climb,
                    s.agent_max_slope, s.region_min_size, s.region_merge_size, s.edge_max_length,
                    s.edge_max_error, s.detail_sample_distance, s.detail_sample_max_error})
        f.add(std::int64_t(std::llround(double(v) * 1000)));
    return f.h;
}

bool write_baked_mesh(const std::string& path, std::uint64_t fingerprint, const NavMesh& mesh,
                      std::string& error) {
    const std::vector<unsigned char>& bytes = mesh.packed();
    // Tested before the file is opened, since opening truncates it: an empty mesh leaves an
    // earlier bake in place.
    if (bytes.empty()) {
        error = "no mesh to bake";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::uint64_t header[3] = {fingerprint, bytes.size(), checksum(bytes)};
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

bool read_baked_mesh(const std::string& path, std::uint64_t fingerprint, NavMesh& mesh,
                     std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no baked mesh at " + path;
        return false;
    }
    char magic[sizeof kMagic];
    std::uint64_t header[3];
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A file shorter than the 32 bytes of magic and header fails the stream and ends here, before
    // the header is used.
    if (!in || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        error = path + " is not a baked navigation mesh";
        return false;
    }
    if (header[0] != fingerprint) {
        error = path + " was baked from other geometry";
        return false;
    }
    // 64 MiB, tested before the vector is sized, so a damaged count cannot ask for a huge
    // allocation.
    constexpr std::uint64_t kMaxBytes = 64u << 20;
    if (header[1] == 0 || header[1] > kMaxBytes) {
        error = path + " is damaged";
        return false;
    }
    std::vector<unsigned char> bytes(header[1]);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!in || checksum(bytes) != header[2]) {
        error = path + " is damaged";
        return false;
    }
    return mesh.load_packed(bytes, error);
}

}  // namespace vw
