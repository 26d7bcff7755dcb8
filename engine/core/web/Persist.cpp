#include "engine/core/Persist.h"

#include <emscripten.h>

namespace engine {

// The page mounts the data folder on the browser's IndexedDB and owns the copy back
// (index.html's kvPersist): one at a time, and one more after it when writes came meanwhile.
void PersistWrites() {
    EM_ASM({
        if (Module.kvPersist) Module.kvPersist();
    });
}

}  // namespace engine
