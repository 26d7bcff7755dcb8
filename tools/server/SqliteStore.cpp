#include "tools/server/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "tools/server/Migrations.h"

namespace kickvane::server {
namespace {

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
        const unsigned char* text = sqlite3_column_text(_stmt, column);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(_stmt, column)) : "";
    }
    bool IsNull(int column) const { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }
    int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    void Reset() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("Cannot bind a value: ") + sqlite3_errmsg(_db));
    }
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string what = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError(what);
    }
}

sqlite3* OpenConnection(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string what = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("Cannot open the database " + path + ": " + what);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

int QueryInt(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    int value = s.Step() ? static_cast<int>(s.Int(0)) : 0;
    s.Reset();
    return value;
}

}  // namespace

struct SqliteStore::Connection {
    Connection(sqlite3* opened) : db(opened) {}
    ~Connection() {
        statements.reset();
        sqlite3_close(db);
    }
    void Prepare() { statements = std::make_unique<Statements>(db); }

    struct Statements {
        explicit Statements(sqlite3* db)
            : beginRead(db, "BEGIN DEFERRED"),
              beginWrite(db, "BEGIN IMMEDIATE"),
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
        Statement beginRead, beginWrite, commit, rollback;
        Statement findProfile, insertProfile, setTutorial;
        Statement insertToken, findToken, markReplaced, deleteTokens;
    };

    sqlite3* db;
    std::unique_ptr<Statements> statements;
};

// One transaction on the writer (held for the whole transaction) or on a read connection.
class SqliteSession final : public StoreSession {
public:
    SqliteSession(SqliteStore& store, Access access) : _store(store) {
        if (access == Access::Write || store._readers.empty()) {
            _writeLock = std::unique_lock<std::mutex>(store._writeMutex);
            _connection = store._writer.get();
            // A read on the writer (a store in memory) still only reads.
            (access == Access::Write ? S().beginWrite : S().beginRead).Run();
        } else {
            _connection = store.AcquireReader();
            try {
                S().beginRead.Run();
            } catch (...) {
                store.ReleaseReader(_connection);
                throw;
            }
        }
        _open = true;
    }
    ~SqliteSession() override {
        if (_open) {
            try {
                S().rollback.Run();
            } catch (const StoreError&) {
                // A failed step may already have rolled the transaction back.
            }
        }
        if (!_writeLock.owns_lock()) _store.ReleaseReader(_connection);
    }

    std::optional<Profile> FindProfile(const std::string& userId) override {
        Statement& s = S().findProfile;
        s.Bind(1, userId);
        std::optional<Profile> found;
        if (s.Step()) found = Profile{s.Text(0), static_cast<int>(s.Int(1)), s.Int(2)};
        s.Reset();
        return found;
    }
    bool InsertProfile(const Profile& profile) override {
        S().insertProfile.Bind(1, profile.UserId)
            .Bind(2, static_cast<int64_t>(profile.TutorialStatus))
            .Bind(3, profile.LastPlaySeconds)
            .Run();
        return sqlite3_changes(_connection->db) == 1;
    }
    void SetTutorialStatus(const std::string& userId, int status) override {
        S().setTutorial.Bind(1, userId).Bind(2, static_cast<int64_t>(status)).Run();
    }
    void InsertToken(const std::string& token, const std::string& userId, int64_t expiresAtMs) override {
        S().insertToken.Bind(1, token).Bind(2, userId).Bind(3, expiresAtMs).Run();
    }
    std::optional<SessionToken> FindToken(const std::string& token) override {
        Statement& s = S().findToken;
        s.Bind(1, token);
        std::optional<SessionToken> found;
        if (s.Step()) {
            found = SessionToken{s.Text(0), s.Int(1), std::nullopt, s.Int(3)};
            if (!s.IsNull(2)) found->replacedBy = s.Text(2);
        }
        s.Reset();
        return found;
    }
    // Writes take turns on the one writer, so a plain read already holds the row.
    std::optional<SessionToken> FindTokenForRenewal(const std::string& token) override { return FindToken(token); }
    void MarkReplaced(const std::string& token, const std::string& replacement, int64_t atMs) override {
        S().markReplaced.Bind(1, token).Bind(2, replacement).Bind(3, atMs).Run();
    }
    void DeleteTokensBefore(int64_t expiredBeforeMs) override { S().deleteTokens.Bind(1, expiredBeforeMs).Run(); }
    void Commit() override {
        S().commit.Run();
        _open = false;
    }

private:
    SqliteStore::Connection::Statements& S() { return *_connection->statements; }

    SqliteStore& _store;
    std::unique_lock<std::mutex> _writeLock;
    SqliteStore::Connection* _connection = nullptr;
    bool _open = false;
};

SqliteStore::SqliteStore(const std::string& path, int readers) : _path(path) {
    const bool inMemory = path == ":memory:" || path.empty();
    _writer = std::make_unique<Connection>(OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    try {
        sqlite3* db = _writer->db;
        Exec(db, "PRAGMA journal_mode=WAL");
        Exec(db, "PRAGMA synchronous=NORMAL");
        // The checkpoints are this store's own (below), off the request path.
        Exec(db, "PRAGMA wal_autocheckpoint=0");
        Exec(db, "PRAGMA journal_size_limit=" + std::to_string(kJournalKeepBytes));

        // The schema, brought up to date in one transaction that no other writer can enter.
        Exec(db, "BEGIN IMMEDIATE");
        try {
            Exec(db, kSchemaVersionTable);
            int current = QueryInt(db, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
            _schemaVersion = ApplyMigrations(current, [db](const std::string& sql) { Exec(db, sql); });
            Exec(db, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        _writer->Prepare();

        if (!inMemory) {
            for (int i = 0; i < readers; ++i) {
                auto reader = std::make_unique<Connection>(OpenConnection(path, SQLITE_OPEN_READONLY));
                Exec(reader->db, "PRAGMA cache_size=-1024");
                reader->Prepare();
                _freeReaders.push_back(reader.get());
                _readers.push_back(std::move(reader));
            }
            _checkpointDb = OpenConnection(path, SQLITE_OPEN_READWRITE);
            // A connection learns that the file is in WAL mode only by reading it; until then a
            // checkpoint on it does nothing at all.
            QueryInt(_checkpointDb, "SELECT COUNT(*) FROM sqlite_master");
            sqlite3_wal_hook(_writer->db, &SqliteStore::OnCommit, this);
            _checkpointer = std::thread([this] { CheckpointLoop(); });
        }
    } catch (const StoreError& error) {
        _readers.clear();
        _writer.reset();
        sqlite3_close(_checkpointDb);
        throw StoreError("Cannot use the database " + path + ": " + error.what());
    }
}

SqliteStore::~SqliteStore() {
    if (_checkpointer.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_checkpointMutex);
            _closing = true;
        }
        _checkpointWake.notify_all();
        _checkpointer.join();
    }
    sqlite3_close(_checkpointDb);
    _readers.clear();
    // Closing the last connection checkpoints the journal into the main file.
    _writer.reset();
}

std::unique_ptr<StoreSession> SqliteStore::Begin(Access access) {
    return std::make_unique<SqliteSession>(*this, access);
}

int SqliteStore::SchemaVersion() { return _schemaVersion; }

SqliteStore::Connection* SqliteStore::AcquireReader() {
    std::unique_lock<std::mutex> lock(_readerMutex);
    _readerFreed.wait(lock, [this] { return !_freeReaders.empty(); });
    Connection* reader = _freeReaders.back();
    _freeReaders.pop_back();
    return reader;
}

void SqliteStore::ReleaseReader(Connection* reader) {
    {
        std::lock_guard<std::mutex> lock(_readerMutex);
        _freeReaders.push_back(reader);
    }
    _readerFreed.notify_one();
}

// Runs on the writer's thread after each commit, with the writer held.
int SqliteStore::OnCommit(void* context, sqlite3* db, const char* name, int pages) {
    auto* store = static_cast<SqliteStore*>(context);
    if (pages >= kJournalHardPages) {
        // While writes go on without a pause, the journal is never all copied at the moment a
        // write starts, so it is never started over by itself: the writer copies the rest and
        // empties it, waiting for the readers still on it. It meets the checkpoint thread's own
        // pass now and then, and tries again once that is through.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_BUSY) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else if (pages >= kCheckpointPages) {
        {
            std::lock_guard<std::mutex> lock(store->_checkpointMutex);
            store->_checkpointDue = true;
        }
        store->_checkpointWake.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStore::CheckpointLoop() {
    std::unique_lock<std::mutex> lock(_checkpointMutex);
    while (true) {
        _checkpointWake.wait_for(lock, std::chrono::seconds(1), [this] { return _closing || _checkpointDue; });
        if (_closing) break;
        _checkpointDue = false;
        lock.unlock();
        // Passive: copies what no reader still needs and never blocks a writer or a reader. Once
        // all of it is copied, the next commit starts the journal over from its beginning, and
        // journal_size_limit cuts the file back.
        sqlite3_wal_checkpoint_v2(_checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}

}  // namespace kickvane::server
