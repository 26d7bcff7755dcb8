#pragma once
#include <cstdint>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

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

// The server's profiles and session tokens in one SQLite file (WAL journal). A commit is in the
// journal before Commit returns, so an answered request survives the server being killed; only a
// power failure can lose the last commits (synchronous=NORMAL).
class ProfileStore {
public:
    // ":memory:" keeps everything in memory, for the fuzz target. Throws StoreError.
    explicit ProfileStore(const std::string& path);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // One transaction: every read and write of a request happens inside one, and the requests of
    // all connections take turns. Rolls back when destroyed without Commit.
    class Transaction {
    public:
        explicit Transaction(ProfileStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        ProfileStore& _store;
        std::unique_lock<std::mutex> _lock;
        bool _open = false;
    };

    // Only inside a Transaction.
    std::optional<Profile> FindProfile(const std::string& userId);
    // False when a profile with that id exists already.
    bool InsertProfile(const Profile& profile);
    void SetTutorialStatus(const std::string& userId, int status);
    void InsertToken(const std::string& token, const std::string& userId, int64_t expiresAtMs);
    std::optional<SessionToken> FindToken(const std::string& token);
    void MarkReplaced(const std::string& token, const std::string& replacement, int64_t atMs);
    // Tokens that can no longer be used or renewed.
    void DeleteTokensBefore(int64_t expiredBeforeMs);

private:
    struct Statements;
    void Exec(const char* sql);

    void CheckpointLoop(std::string path);

    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;
    std::mutex _mutex;
    // Copies the journal into the database file now and then, on its own connection, so that no
    // request waits for the file to be synced.
    std::thread _checkpointer;
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWake;
    bool _closing = false;
};

}  // namespace kickvane::server
