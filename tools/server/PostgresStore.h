#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/server/ProfileStore.h"

struct pg_conn;

namespace kickvane::server {

// The store in a PostgreSQL database (libpq), shared by any number of server processes. A pool of
// connections, one per request at a time; a request waits for a free one. Every request is one
// transaction at READ COMMITTED: its writes are single-row statements whose outcome the database
// decides (a profile inserted twice at once is inserted once, the other insert finds it there),
// and a renewal holds its token's row (SELECT ... FOR UPDATE), so no interleaving of two
// processes answers differently from one after the other. A read-only request waits for no
// writer.
class PostgresStore final : public ProfileStore {
public:
    // url: a libpq connection URI (postgresql://user:password@host:port/name?options).
    // connections: kept open for the life of the store. Throws StoreError.
    PostgresStore(const std::string& url, int connections);
    ~PostgresStore() override;

    std::unique_ptr<StoreSession> Begin(Access access) override;
    int SchemaVersion() override;

private:
    friend class PostgresSession;
    struct Pooled {
        pg_conn* connection;
        bool prepared;  // the statements exist on this connection (lost when it reconnects)
    };
    Pooled* Acquire();
    void Release(Pooled* pooled);

    std::string _url;
    std::vector<std::unique_ptr<Pooled>> _connections;
    std::vector<Pooled*> _free;
    std::mutex _mutex;
    std::condition_variable _freed;
    int _schemaVersion = 0;
};

// The URL with its password left out, for messages.
std::string WithoutPassword(const std::string& url);

}  // namespace kickvane::server
