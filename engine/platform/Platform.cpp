/*
 * Maps each Platform value to a fixed name, with "Unknown" for a value outside the enumeration.
 */
#include "engine/platform/Platform.h"

namespace engine {

const char* PlatformName(Platform platform) {
    switch (platform) {
        case Platform::Linux: return "Linux";
        case Platform::Windows: return "Windows";
        case Platform::MacOs: return "MacOs";
        case Platform::Android: return "Android";
    }
    return "Unknown";
}

}  // namespace engine
