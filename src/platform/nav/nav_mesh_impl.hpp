#pragma once
// Detour's objects behind NavMesh. Internal to src/platform/nav/.
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace vw::nav {

// Polygons carry this flag; the query filter walks only polygons that have it.
inline constexpr unsigned short kWalkableFlag = 1;

struct MeshImpl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    std::vector<unsigned char> packed;  // what the mesh was made from

    MeshImpl() {
        filter.setIncludeFlags(kWalkableFlag);
        filter.setExcludeFlags(0);
    }
    ~MeshImpl() { clear(); }
    void clear() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polygons = 0;
        packed.clear();
    }
};

}  // namespace vw::nav
