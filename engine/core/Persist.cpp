#include "engine/core/Persist.h"

namespace engine {

// The writer's own flush already put the bytes on the device.
uint64_t PersistWrites() {
    const uint64_t number = detail::NoteWriteHanded();
    ReportPersisted(number, {});
    return number;
}

}  // namespace engine
