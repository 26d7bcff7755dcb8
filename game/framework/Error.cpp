/*
 * Sorts server codes into scopes by integer tests; the enum overload forwards its number, so both
 * answer alike.
 */
#include "game/framework/Error.h"

namespace Tromlet {

Error::Scope Error::GetScope(Type type) { return GetScope(static_cast<int>(type)); }

Error::Scope Error::GetScope(int type) {
    if (type == 0) return Scope::Success;
    // The range starts at 2502, so 2501 falls through to Unexpected.
    if (type == 2001 || type == 2002 || (type >= 2502 && type <= 2506) || type == 3002) return Scope::Expected;
    if (type == 3001) return Scope::AuthServer;
    if (type == 9001 || type == 9002) return Scope::Connection;
    return Scope::Unexpected;
}

}  // namespace Tromlet
