/*
 * Turns sign-in statuses into fixed text; the strings are literals, so callers need not free them.
 */
#include "engine/platform/GamesService.h"

namespace engine {

const char* SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::Canceled: return "Canceled";
        case SignInStatus::Failed: return "Failed";
        case SignInStatus::NotConfigured: return "NotConfigured";
    }
    // Reached only by a value outside the enumeration.
    return "Failed";
}

}  // namespace engine
