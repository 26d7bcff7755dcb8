#include "engine/core/Persist.h"

#include <emscripten.h>

namespace engine {

// The page mounts the data folder on the browser's IndexedDB and owns the copy (index.html's
// kvPersist): one at a time, and one more after it when writes came meanwhile. It answers through
// kv_persisted with the highest write number its copy took.
uint64_t PersistWrites() {
    const uint64_t number = detail::NoteWriteHanded();
    EM_ASM(
        {
            if (Module.kvPersist) Module.kvPersist($0);
        },
        static_cast<double>(number));
    return number;
}

}  // namespace engine

extern "C" {
// A copy to IndexedDB has committed (error empty) or failed (error says why, for the player).
EMSCRIPTEN_KEEPALIVE void kv_persisted(double upTo, const char* error) {
    engine::ReportPersisted(static_cast<uint64_t>(upTo), error ? error : "");
}
}
