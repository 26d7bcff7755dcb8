#include "tools/server/Migrations.h"

#include "tools/server/ProfileStore.h"

namespace kickvane::server {

const char* const kSchemaVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version ("
    "  version INTEGER PRIMARY KEY,"
    "  description TEXT NOT NULL)";

const std::vector<Migration>& Migrations() {
    // A step is never edited once released: a change to the schema is a new step at the end.
    // Step 1 is the layout the server had before it kept a version, written so that it leaves
    // such a database exactly as it is.
    static const std::vector<Migration> steps = {
        {1, "profiles and session tokens",
         "CREATE TABLE IF NOT EXISTS profiles ("
         "  user_id TEXT PRIMARY KEY,"
         "  tutorial_status INTEGER NOT NULL,"
         "  last_play_seconds BIGINT NOT NULL);"
         "CREATE TABLE IF NOT EXISTS tokens ("
         "  token TEXT PRIMARY KEY,"
         "  user_id TEXT NOT NULL,"
         "  expires_at BIGINT NOT NULL,"
         "  replaced_by TEXT,"
         "  replaced_at BIGINT NOT NULL DEFAULT 0);"
         "CREATE INDEX IF NOT EXISTS tokens_by_expiry ON tokens(expires_at);"},
    };
    return steps;
}

int LatestSchemaVersion() { return Migrations().back().version; }

int ApplyMigrations(int current, const std::function<void(const std::string&)>& exec) {
    if (current > LatestSchemaVersion()) {
        throw StoreError("The database is at schema version " + std::to_string(current) +
                         ", newer than this server's " + std::to_string(LatestSchemaVersion()) +
                         "; run a newer kickvane-server");
    }
    for (const Migration& step : Migrations()) {
        if (step.version <= current) continue;
        exec(step.sql);
        exec("INSERT INTO schema_version (version, description) VALUES (" + std::to_string(step.version) + ", '" +
             step.what + "')");
        current = step.version;
    }
    return current;
}

}  // namespace kickvane::server
