#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace kickvane::server {

// A database that cannot be opened, read or written. The request that met it answers 1004.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

struct Profile {
    std::string UserId;
    int TutorialStatus = 0;
    int64_t LastPlaySeconds = 0;
};

struct SessionToken {
    std::string userId;
    int64_t expiresAtMs = 0;
    // Set once the token has been renewed: the token that replaced it, and when.
    std::optional<std::string> replacedBy;
    int64_t replacedAtMs = 0;
};

// What a transaction will do: only read, or also write. A read runs beside other reads (and, on
// PostgreSQL, beside writes); a write takes the store's write path.
enum class Access { Read, Write };

// The reads and writes of one open transaction. Everything a request needs lives in the store, so
// any server process on the same database can answer any request.
class StoreSession {
public:
    virtual ~StoreSession() = default;

    virtual std::optional<Profile> FindProfile(const std::string& userId) = 0;
    // False when a profile with that id exists already (also one another process is creating at
    // the same moment: that creation wins, this one answers false once it has committed).
    virtual bool InsertProfile(const Profile& profile) = 0;
    virtual void SetTutorialStatus(const std::string& userId, int status) = 0;
    virtual void InsertToken(const std::string& token, const std::string& userId, int64_t expiresAtMs) = 0;
    virtual std::optional<SessionToken> FindToken(const std::string& token) = 0;
    // As FindToken, and holds the token's row until the transaction ends, so that two renewals of
    // one token take turns and the second sees what the first wrote.
    virtual std::optional<SessionToken> FindTokenForRenewal(const std::string& token) = 0;
    virtual void MarkReplaced(const std::string& token, const std::string& replacement, int64_t atMs) = 0;
    // Tokens that can no longer be used or renewed.
    virtual void DeleteTokensBefore(int64_t expiredBeforeMs) = 0;

    // Rolled back when the session ends without it.
    virtual void Commit() = 0;
};

// The server's profiles and session tokens: SqliteStore (a file, the default) or PostgresStore (a
// database that several server processes share). Safe to use from many threads at once.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // Starts a transaction. Throws StoreError.
    virtual std::unique_ptr<StoreSession> Begin(Access access) = 0;
    // The schema version the store is at (after the migrations of its start).
    virtual int SchemaVersion() = 0;

    // One transaction for the scope of a request: every read and write of the request happens in
    // it. Rolls back when destroyed without Commit.
    class Transaction {
    public:
        explicit Transaction(ProfileStore& store, Access access = Access::Write) : _session(store.Begin(access)) {}
        StoreSession* operator->() { return _session.get(); }
        void Commit() { _session->Commit(); }

    private:
        std::unique_ptr<StoreSession> _session;
    };
};

struct StoreOptions {
    // A file name (SQLite, ":memory:" for a store that lives only in memory) or a
    // postgresql:// (or postgres://) URL.
    std::string location = "kickvane-server.sqlite";
    // PostgreSQL: connections kept open. SQLite: read connections beside the one writer.
    int connections = 8;
};

// True when location names a PostgreSQL database rather than a SQLite file.
bool IsPostgresLocation(const std::string& location);

// Opens the store location names and brings its schema up to date. Throws StoreError.
std::unique_ptr<ProfileStore> OpenStore(const StoreOptions& options);

}  // namespace kickvane::server
