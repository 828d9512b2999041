#include "platform/render/leak_check.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <initializer_list>
#endif

namespace vw {

#if defined(__SANITIZE_ADDRESS__)

namespace {

bool is_gl_driver(const char* path) {
    for (const char* part : {"_dri.so", "libEGL_mesa", "libgallium", "libGLX_mesa"})
        if (std::strstr(path, part)) return true;
    return false;
}

}  // namespace

void keep_gl_driver_for_leak_check() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && is_gl_driver(info->dlpi_name))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// What the system libraries under the window keep until the process ends: D-Bus, which
// SDL's X11 and Wayland drivers connect to and which only a dbus_shutdown() would free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// The leak check's own record of each thread's dynamic thread-local blocks, kept by watching
// __tls_get_addr, can hold a range that is not a block (one from 0x1524 in a test of the
// trails), and the check then crashes at exit where nothing leaked. Without that watch the
// blocks are still found: the C library keeps them in its own allocations, which are scanned.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

#else

void keep_gl_driver_for_leak_check() {}

#endif

}  // namespace vw
