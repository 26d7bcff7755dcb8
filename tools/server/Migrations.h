#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kickvane::server {

// One numbered step of the schema. Both stores run the same steps, in order, at their start; the
// SQL is written in the part of the language SQLite and PostgreSQL share.
struct Migration {
    int version;
    const char* what;
    const char* sql;
};

// Every step, oldest first; the last one's version is the schema this server writes.
const std::vector<Migration>& Migrations();
int LatestSchemaVersion();

// The table that records which steps a database has had.
extern const char* const kSchemaVersionTable;

// Runs the steps after current, inside a transaction the caller holds (and locks against other
// processes starting on the same database at the same moment): exec runs SQL. Answers the version
// reached. Throws StoreError for a database newer than this server knows, which it must not write.
int ApplyMigrations(int current, const std::function<void(const std::string&)>& exec);

}  // namespace kickvane::server
