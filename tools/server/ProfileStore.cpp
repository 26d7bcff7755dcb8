#include "tools/server/ProfileStore.h"

#include "tools/server/PostgresStore.h"
#include "tools/server/SqliteStore.h"

namespace kickvane::server {

bool IsPostgresLocation(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::unique_ptr<ProfileStore> OpenStore(const StoreOptions& options) {
    if (IsPostgresLocation(options.location)) {
        return std::make_unique<PostgresStore>(options.location, options.connections);
    }
    return std::make_unique<SqliteStore>(options.location, options.connections);
}

}  // namespace kickvane::server
