// Bakes the navigation meshes of the named scenes (default: "Arena") into data/, where each
// scene's NavMeshSurface names its file. Run after changing a scene's walkable geometry:
//
//   build/release/tools/bake_nav [Scene ...]
#include <cstdio>
#include <string>
#include <vector>

#include "app/host.hpp"
#include "platform/nav/nav_surface.hpp"
#include "platform/nav/nav_system.hpp"

// Loads each named scene into its own host and bakes the surfaces that name a mesh file. A scene
// that does not load or a surface that does not bake is reported and counted, and the run goes on
// with the next.
int main(int argc, char** argv) {
    std::vector<std::string> scenes(argv + 1, argv + argc);
    if (scenes.empty()) scenes.push_back("Arena");
    int failed = 0;
    for (const std::string& name : scenes) {
        vw::HostOptions options;
        options.quiet = true;
        vw::Host host(options);
        if (!host.engine().load_scene(name)) {
            std::fprintf(stderr, "bake_nav: scene \"%s\" did not load\n", name.c_str());
            ++failed;
            continue;
        }
        std::vector<vw::NavMeshSurface*> surfaces;
        host.engine().find_objects_of_type(surfaces);
        for (vw::NavMeshSurface* s : surfaces) {
            // A surface without a file name is skipped and is not a failure.
            if (s->bakedMesh.empty()) continue;
            if (!s->bake()) {
                std::fprintf(stderr, "bake_nav: %s: could not bake %s\n", name.c_str(),
                             s->bakedMesh.c_str());
                ++failed;
                continue;
            }
            // The figures come from the host's one nav system, so they are read before the next
            // surface bakes.
            std::printf("bake_nav: %s -> data/%s (%d polygons, built in %.1f ms)\n", name.c_str(),
                        s->bakedMesh.c_str(), host.nav().mesh().polygon_count(),
                        host.nav().last_build_ms());
        }
    }
    // The count is not returned itself, since 256 failures would reach a POSIX shell as 0.
    return failed ? 1 : 0;
}
