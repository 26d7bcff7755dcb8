#include "LeakChecks.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kWindowLibraries[] = {"libdbus-1.so", "libgbm.so", "_dri.so", "libGL", "libEGL", "libglapi"};

}  // namespace

// Opening a window starts system libraries that keep a few allocations for the life of the
// process; they are not ours to free, so the leak check looks past them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libgbm.so\n"
           "leak:_dri.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n";
}

namespace rendertest {

void KeepWindowLibrariesLoaded() {
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* wanted : kWindowLibraries)
                if (name.find(wanted) != std::string::npos) static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &loaded);
    // The handles are kept on purpose: with RTLD_NODELETE they pin the libraries until exit.
    for (const std::string& name : loaded) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace rendertest
