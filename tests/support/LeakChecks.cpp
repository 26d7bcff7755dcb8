// Built into every test program. SDL starts system libraries (D-Bus, Mesa) that keep a few
// allocations for the life of the process; they are not ours to free, so the sanitizer's leak
// check looks past them. D-Bus is pinned in memory from the start: SDL unloads it before the
// check runs, and a leak in an unloaded library cannot be matched by name.
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libgbm.so\n"
           "leak:_dri.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n";
}

namespace {

struct PinSystemLibraries {
    PinSystemLibraries() { dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE); }
} pinSystemLibraries;

}  // namespace
