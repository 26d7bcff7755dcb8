/*
 * Keeps profiles and session tokens in SQLite through one shared connection and a set of
 * statements prepared once at opening. A Transaction takes the store's mutex and then runs BEGIN;
 * the find, insert and update calls use the shared statements without locking anything themselves,
 * so they rely on the caller's Transaction. Commit or the rollback in the destructor ends the SQL
 * transaction before the mutex is released. For a database in a file, a second connection on its
 * own thread copies the journal back, and the destructor ends that thread before it closes the
 * store.
 */
#include "tools/server/ProfileStore.h"

#include <sqlite3.h>

#include <chrono>

namespace kickvane::server {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profiles ("
    "  user_id TEXT PRIMARY KEY,"
    "  tutorial_status INTEGER NOT NULL,"
    "  last_play_seconds INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS tokens ("
    "  token TEXT PRIMARY KEY,"
    "  user_id TEXT NOT NULL,"
    "  expires_at INTEGER NOT NULL,"
    "  replaced_by TEXT,"
    "  replaced_at INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS tokens_by_expiry ON tokens(expires_at);";

// A prepared statement, reset after each use so the next caller finds it ready.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) != SQLITE_OK) {
            throw StoreError(std::string("Cannot prepare a statement: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before Step.
        Check(sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(_stmt, index, value));
        return *this;
    }
    // True while a row is ready.
    bool Step() {
        int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        std::string what = sqlite3_errmsg(_db);
        Reset();
        throw StoreError("A database step failed: " + what);
    }
    void Run() {
        Step();
        Reset();
    }
    std::string Text(int column) const {
        // The text is fetched before its length, the order SQLite asks for, as fetching may
        // convert the value. It is copied because the pointer ends with the next step or reset.
        const unsigned char* text = sqlite3_column_text(_stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(_stmt, column)) : "";
    }
    bool IsNull(int column) const { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }
    int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    void Reset() {
        sqlite3_reset(_stmt);
        // A reset alone keeps the bound values; clearing them stops one request's values from
        // staying in the statement for the next.
        sqlite3_clear_bindings(_stmt);
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("Cannot bind a value: ") + sqlite3_errmsg(_db));
    }
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

}  // namespace

struct ProfileStore::Statements {
    // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would take it at the first
    // write, after the request's reads, where another connection's write can make it fail.
    explicit Statements(sqlite3* db)
        : begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK"),
          findProfile(db, "SELECT user_id, tutorial_status, last_play_seconds FROM profiles WHERE user_id = ?1"),
          insertProfile(db,
                        "INSERT INTO profiles (user_id, tutorial_status, last_play_seconds) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(user_id) DO NOTHING"),
          setTutorial(db, "UPDATE profiles SET tutorial_status = ?2 WHERE user_id = ?1"),
          insertToken(db, "INSERT INTO tokens (token, user_id, expires_at) VALUES (?1, ?2, ?3)"),
          findToken(db, "SELECT user_id, expires_at, replaced_by, replaced_at FROM tokens WHERE token = ?1"),
          markReplaced(db, "UPDATE tokens SET replaced_by = ?2, replaced_at = ?3 WHERE token = ?1"),
          deleteTokens(db, "DELETE FROM tokens WHERE expires_at < ?1") {}
    Statement begin, commit, rollback;
    Statement findProfile, insertProfile, setTutorial;
    Statement insertToken, findToken, markReplaced, deleteTokens;
};

ProfileStore::ProfileStore(const std::string& path) {
    // NOMUTEX leaves out the connection's own locking; _mutex, held by each Transaction, takes its
    // place.
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string what = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError("Cannot open the database " + path + ": " + what);
    }
    try {
        sqlite3_busy_timeout(_db, 5000);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec(kSchema);
        // The statements compile against the tables, so the schema has to come first.
        _statements = std::make_unique<Statements>(_db);
        // A second connection to ":memory:" or to an empty path would open a database of its own,
        // so these get no checkpoint thread.
        if (path != ":memory:" && !path.empty()) {
            Exec("PRAGMA wal_autocheckpoint=0");
            _checkpointer = std::thread([this, path] { CheckpointLoop(path); });
        }
    } catch (const StoreError& error) {
        // The destructor does not run when a constructor throws, so this cleans up in the same
        // order: sqlite3_close refuses while prepared statements remain.
        _statements.reset();
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError("Cannot use the database " + path + ": " + error.what());
    }
}

ProfileStore::~ProfileStore() {
    if (_checkpointer.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_checkpointMutex);
            // Set under the mutex, or the thread could miss the wake between testing _closing and
            // starting to wait.
            _closing = true;
        }
        _checkpointWake.notify_all();
        _checkpointer.join();
    }
    _statements.reset();
    // Closing the last connection checkpoints the journal into the main file.
    sqlite3_close(_db);
}

void ProfileStore::CheckpointLoop(std::string path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        // Without it the journal only grows until the store closes; requests still work.
        return;
    }
    sqlite3_busy_timeout(db, 1000);
    std::unique_lock<std::mutex> lock(_checkpointMutex);
    // wait_for gives false after 500 ms without closing, which runs one checkpoint, and true once
    // _closing is set, which ends the loop.
    while (!_checkpointWake.wait_for(lock, std::chrono::milliseconds(500), [this] { return _closing; })) {
        lock.unlock();
        // Passive: copies what no reader still needs and never blocks a writer.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    sqlite3_close(db);
}

void ProfileStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string what = message ? message : sqlite3_errmsg(_db);
        sqlite3_free(message);
        throw StoreError(what);
    }
}

// The mutex is taken before BEGIN and, as a member, released after the destructor's rollback. It
// is not recursive, so a thread must not open a second Transaction while it holds one. If BEGIN
// throws, the mutex is released all the same.
ProfileStore::Transaction::Transaction(ProfileStore& store) : _store(store), _lock(store._mutex) {
    _store._statements->begin.Run();
    _open = true;
}

ProfileStore::Transaction::~Transaction() {
    if (!_open) return;
    try {
        _store._statements->rollback.Run();
    } catch (const StoreError&) {
        // A failed step may already have rolled the transaction back.
    }
}

void ProfileStore::Transaction::Commit() {
    _store._statements->commit.Run();
    // Reached only when COMMIT worked; otherwise _open stays true and the destructor rolls back.
    _open = false;
}

std::optional<Profile> ProfileStore::FindProfile(const std::string& userId) {
    Statement& s = _statements->findProfile;
    s.Bind(1, userId);
    std::optional<Profile> found;
    if (s.Step()) found = Profile{s.Text(0), static_cast<int>(s.Int(1)), s.Int(2)};
    s.Reset();
    return found;
}

bool ProfileStore::InsertProfile(const Profile& profile) {
    _statements->insertProfile.Bind(1, profile.UserId)
        .Bind(2, static_cast<int64_t>(profile.TutorialStatus))
        .Bind(3, profile.LastPlaySeconds)
        .Run();
    // ON CONFLICT DO NOTHING makes a duplicate id a success with 0 rows changed, so the count
    // tells the two apart.
    return sqlite3_changes(_db) == 1;
}

void ProfileStore::SetTutorialStatus(const std::string& userId, int status) {
    _statements->setTutorial.Bind(1, userId).Bind(2, static_cast<int64_t>(status)).Run();
}

void ProfileStore::InsertToken(const std::string& token, const std::string& userId, int64_t expiresAtMs) {
    _statements->insertToken.Bind(1, token).Bind(2, userId).Bind(3, expiresAtMs).Run();
}

std::optional<SessionToken> ProfileStore::FindToken(const std::string& token) {
    Statement& s = _statements->findToken;
    s.Bind(1, token);
    std::optional<SessionToken> found;
    if (s.Step()) {
        found = SessionToken{s.Text(0), s.Int(1), std::nullopt, s.Int(3)};
        // NULL is tested apart because Text turns it into an empty string.
        if (!s.IsNull(2)) found->replacedBy = s.Text(2);
    }
    s.Reset();
    return found;
}

void ProfileStore::MarkReplaced(const std::string& token, const std::string& replacement, int64_t atMs) {
    _statements->markReplaced.Bind(1, token).Bind(2, replacement).Bind(3, atMs).Run();
}

void ProfileStore::DeleteTokensBefore(int64_t expiredBeforeMs) {
    _statements->deleteTokens.Bind(1, expiredBeforeMs).Run();
}

}  // namespace kickvane::server
