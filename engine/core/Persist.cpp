#include "engine/core/Persist.h"

namespace engine {

// The writer's own flush already put the bytes on the device.
void PersistWrites() {}

}  // namespace engine
