#include "LeakChecks.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kWindowLibraries[] = {"libdbus-1.so", "libgbm.so", "_dri.so", "libGL", "libEGL", "libglapi"};

}  // namespace

// The leak-check suppressions themselves live in tests/support/LeakChecks.cpp.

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
