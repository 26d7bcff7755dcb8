// Built into every test program: before any test runs, HOME and the per-user XDG folders point
// into a temporary folder of this process, removed when it ends. Code that falls back to the
// player's own data or settings folder (the hub's local save, the settings search) then lands
// there, never in the real home folder of whoever runs the tests.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

struct TempHome {
    std::filesystem::path root;

    TempHome() {
        const char* tmp = ::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kickvane-test-home-XXXXXX";
        if (!::mkdtemp(pattern.data())) ::abort();  // nothing may run against the real home
        root = pattern;
        std::filesystem::create_directories(root / "home");
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    }
    ~TempHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
} tempHome;

}  // namespace
