#include "tools/server/PostgresStore.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "tools/server/Migrations.h"

namespace kickvane::server {
namespace {

struct Prepared {
    const char* name;
    const char* sql;
    int params;
};

// Prepared once on each connection; a session runs them by name.
constexpr Prepared kStatements[] = {
    {"find_profile", "SELECT user_id, tutorial_status, last_play_seconds FROM profiles WHERE user_id = $1", 1},
    {"insert_profile",
     "INSERT INTO profiles (user_id, tutorial_status, last_play_seconds) VALUES ($1, $2::integer, $3::bigint) "
     "ON CONFLICT (user_id) DO NOTHING",
     3},
    {"set_tutorial", "UPDATE profiles SET tutorial_status = $2::integer WHERE user_id = $1", 2},
    {"insert_token", "INSERT INTO tokens (token, user_id, expires_at) VALUES ($1, $2, $3::bigint)", 3},
    {"find_token", "SELECT user_id, expires_at, replaced_by, replaced_at FROM tokens WHERE token = $1", 1},
    {"find_token_for_update",
     "SELECT user_id, expires_at, replaced_by, replaced_at FROM tokens WHERE token = $1 FOR UPDATE", 1},
    {"mark_replaced", "UPDATE tokens SET replaced_by = $2, replaced_at = $3::bigint WHERE token = $1", 3},
    {"delete_tokens", "DELETE FROM tokens WHERE expires_at < $1::bigint", 1},
};

// A result that frees itself.
class Result {
public:
    explicit Result(PGresult* result) : _result(result) {}
    ~Result() { PQclear(_result); }
    Result(Result&& other) noexcept : _result(other._result) { other._result = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;
    PGresult* get() const { return _result; }
    int Rows() const { return PQntuples(_result); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(_result, row, column), static_cast<size_t>(PQgetlength(_result, row, column)));
    }
    bool IsNull(int row, int column) const { return PQgetisnull(_result, row, column) != 0; }
    int64_t Int(int row, int column) const { return std::strtoll(PQgetvalue(_result, row, column), nullptr, 10); }

private:
    PGresult* _result;
};

std::string ErrorOf(pg_conn* connection, PGresult* result) {
    std::string what = result ? PQresultErrorMessage(result) : "";
    if (what.empty()) what = PQerrorMessage(connection);
    while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
    return what.empty() ? "the database did not answer" : what;
}

// Runs SQL without parameters; throws unless it succeeded.
void Exec(pg_conn* connection, const std::string& sql) {
    Result result(PQexec(connection, sql.c_str()));
    ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw StoreError("A database command failed: " + ErrorOf(connection, result.get()));
    }
}

void PrepareAll(pg_conn* connection) {
    for (const Prepared& statement : kStatements) {
        Result result(PQprepare(connection, statement.name, statement.sql, statement.params, nullptr));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            throw StoreError(std::string("Cannot prepare ") + statement.name + ": " + ErrorOf(connection, result.get()));
        }
    }
}

pg_conn* Connect(const std::string& url) {
    pg_conn* connection = PQconnectdb(url.c_str());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        std::string what = connection ? ErrorOf(connection, nullptr) : "out of memory";
        PQfinish(connection);
        throw StoreError("Cannot connect to the database " + WithoutPassword(url) + ": " + what);
    }
    return connection;
}

}  // namespace

std::string WithoutPassword(const std::string& url) {
    // scheme://user:password@host... -> scheme://user@host...
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    size_t at = url.find('@', scheme + 3);
    size_t slash = url.find('/', scheme + 3);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return url;
    size_t colon = url.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon) + url.substr(at);
}

class PostgresSession final : public StoreSession {
public:
    PostgresSession(PostgresStore& store, Access access) : _store(store), _pooled(store.Acquire()) {
        _connection = _pooled->connection;
        // At READ COMMITTED every statement sees what was committed when it started, inside a
        // transaction as well as outside one; so a request that only reads runs its statements
        // as they are, and saves the round trips of BEGIN and COMMIT.
        if (access == Access::Read) return;
        try {
            Exec(_connection, "BEGIN ISOLATION LEVEL READ COMMITTED");
        } catch (...) {
            store.Release(_pooled);
            throw;
        }
        _open = true;
    }
    ~PostgresSession() override {
        if (_open && PQstatus(_connection) == CONNECTION_OK) {
            PQclear(PQexec(_connection, "ROLLBACK"));
        }
        _store.Release(_pooled);
    }

    std::optional<Profile> FindProfile(const std::string& userId) override {
        Result r = Run("find_profile", {userId});
        if (r.Rows() == 0) return std::nullopt;
        return Profile{r.Text(0, 0), static_cast<int>(r.Int(0, 1)), r.Int(0, 2)};
    }
    bool InsertProfile(const Profile& profile) override {
        Result r = Run("insert_profile", {profile.UserId, std::to_string(profile.TutorialStatus),
                                          std::to_string(profile.LastPlaySeconds)});
        return std::string(PQcmdTuples(r.get())) == "1";
    }
    void SetTutorialStatus(const std::string& userId, int status) override {
        Run("set_tutorial", {userId, std::to_string(status)});
    }
    void InsertToken(const std::string& token, const std::string& userId, int64_t expiresAtMs) override {
        Run("insert_token", {token, userId, std::to_string(expiresAtMs)});
    }
    std::optional<SessionToken> FindToken(const std::string& token) override { return Token("find_token", token); }
    std::optional<SessionToken> FindTokenForRenewal(const std::string& token) override {
        return Token("find_token_for_update", token);
    }
    void MarkReplaced(const std::string& token, const std::string& replacement, int64_t atMs) override {
        Run("mark_replaced", {token, replacement, std::to_string(atMs)});
    }
    void DeleteTokensBefore(int64_t expiredBeforeMs) override {
        Run("delete_tokens", {std::to_string(expiredBeforeMs)});
    }
    void Commit() override {
        if (!_open) return;  // a read: nothing to commit
        Result result(PQexec(_connection, "COMMIT"));
        _open = false;
        // A transaction that failed earlier answers COMMIT with ROLLBACK.
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK || std::string(PQcmdStatus(result.get())) != "COMMIT") {
            throw StoreError("The commit failed: " + ErrorOf(_connection, result.get()));
        }
    }

private:
    Result Run(const char* name, std::initializer_list<std::string> params) {
        const char* values[4];
        int count = 0;
        for (const std::string& param : params) values[count++] = param.c_str();
        Result result(PQexecPrepared(_connection, name, count, values, nullptr, nullptr, 0));
        ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw StoreError(std::string("A database step failed (") + name + "): " + ErrorOf(_connection, result.get()));
        }
        return result;
    }
    std::optional<SessionToken> Token(const char* statement, const std::string& token) {
        Result r = Run(statement, {token});
        if (r.Rows() == 0) return std::nullopt;
        SessionToken found{r.Text(0, 0), r.Int(0, 1), std::nullopt, r.Int(0, 3)};
        if (!r.IsNull(0, 2)) found.replacedBy = r.Text(0, 2);
        return found;
    }

    PostgresStore& _store;
    PostgresStore::Pooled* _pooled;
    pg_conn* _connection;
    bool _open = false;
};

PostgresStore::PostgresStore(const std::string& url, int connections) : _url(url) {
    try {
        for (int i = 0; i < std::max(1, connections); ++i) {
            _connections.push_back(std::make_unique<Pooled>(Pooled{Connect(url), false}));
        }
        pg_conn* first = _connections.front()->connection;
        // Every process starting on this database at the same moment waits here for the one that
        // holds the lock, and then finds the schema up to date.
        Exec(first, "BEGIN");
        try {
            Exec(first, "SET LOCAL client_min_messages = warning");
            Exec(first, "SELECT pg_advisory_xact_lock(58231907)");
            Exec(first, kSchemaVersionTable);
            Result current(PQexec(first, "SELECT COALESCE(MAX(version), 0) FROM schema_version"));
            if (PQresultStatus(current.get()) != PGRES_TUPLES_OK) {
                throw StoreError("Cannot read the schema version: " + ErrorOf(first, current.get()));
            }
            _schemaVersion = ApplyMigrations(static_cast<int>(current.Int(0, 0)),
                                             [first](const std::string& sql) { Exec(first, sql); });
            Exec(first, "COMMIT");
        } catch (...) {
            PQclear(PQexec(first, "ROLLBACK"));
            throw;
        }
        for (auto& pooled : _connections) {
            PrepareAll(pooled->connection);
            pooled->prepared = true;
        }
    } catch (const StoreError& error) {
        for (auto& pooled : _connections) PQfinish(pooled->connection);
        throw StoreError("Cannot use the database " + WithoutPassword(url) + ": " + error.what());
    }
    for (auto& pooled : _connections) _free.push_back(pooled.get());
}

PostgresStore::~PostgresStore() {
    for (auto& pooled : _connections) PQfinish(pooled->connection);
}

std::unique_ptr<StoreSession> PostgresStore::Begin(Access access) {
    return std::make_unique<PostgresSession>(*this, access);
}

int PostgresStore::SchemaVersion() { return _schemaVersion; }

PostgresStore::Pooled* PostgresStore::Acquire() {
    Pooled* pooled;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _freed.wait(lock, [this] { return !_free.empty(); });
        pooled = _free.back();
        _free.pop_back();
    }
    try {
        if (PQstatus(pooled->connection) != CONNECTION_OK) {
            // The database restarted or the link broke: connect again before this request uses it.
            pooled->prepared = false;
            PQreset(pooled->connection);
            if (PQstatus(pooled->connection) != CONNECTION_OK) {
                throw StoreError("The database is unreachable: " + ErrorOf(pooled->connection, nullptr));
            }
        }
        if (!pooled->prepared) {
            PrepareAll(pooled->connection);
            pooled->prepared = true;
        }
    } catch (...) {
        Release(pooled);
        throw;
    }
    return pooled;
}

void PostgresStore::Release(Pooled* pooled) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _free.push_back(pooled);
    }
    _freed.notify_one();
}

}  // namespace kickvane::server
