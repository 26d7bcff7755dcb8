#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/server/ProfileStore.h"

struct sqlite3;

namespace kickvane::server {

// The store in one SQLite file with a WAL journal. One connection writes, and requests that write
// take turns on it; requests that only read use read connections of their own and run side by
// side, each on the last committed state. A commit is in the journal before Commit returns, so an
// answered request survives the server being killed; only a power failure can lose the last
// commits (synchronous=NORMAL).
//
// The journal is copied into the database file by a thread of its own once it holds
// kCheckpointPages pages, so that no request waits for the file to be synced; when writes go on
// without a pause the journal cannot start over by itself, and the writer empties it once it
// reaches kJournalHardPages (most of it copied already), so it stays bounded however long the
// writes go on.
class SqliteStore final : public ProfileStore {
public:
    static constexpr int kCheckpointPages = 1000;
    static constexpr int kJournalHardPages = 8000;
    static constexpr long long kJournalKeepBytes = 16LL * 1024 * 1024;

    // ":memory:" keeps everything in memory (one connection), for the fuzz target and the tests.
    // readers: read connections beside the writer. Throws StoreError.
    explicit SqliteStore(const std::string& path, int readers = 4);
    ~SqliteStore() override;

    std::unique_ptr<StoreSession> Begin(Access access) override;
    int SchemaVersion() override;

    struct Connection;

private:
    friend class SqliteSession;
    Connection* AcquireReader();
    void ReleaseReader(Connection* reader);
    void CheckpointLoop();
    static int OnCommit(void* store, sqlite3* db, const char* name, int pages);

    std::string _path;
    std::unique_ptr<Connection> _writer;
    std::mutex _writeMutex;

    std::vector<std::unique_ptr<Connection>> _readers;
    std::vector<Connection*> _freeReaders;
    std::mutex _readerMutex;
    std::condition_variable _readerFreed;

    sqlite3* _checkpointDb = nullptr;
    std::thread _checkpointer;
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWake;
    bool _checkpointDue = false;
    bool _closing = false;
    int _schemaVersion = 0;
};

}  // namespace kickvane::server
