// Both stores directly: the schema and its upgrades, reads beside writes, the SQLite journal, and
// what two processes on one PostgreSQL database do when they meet on the same row.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/server/LocalPostgres.h"
#include "tests/server/ServerHarness.h"
#include "tools/server/Migrations.h"
#include "tools/server/PostgresStore.h"
#include "tools/server/SqliteStore.h"

namespace kickvane::server {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The layout a server of the previous release wrote, before the schema had a version.
constexpr const char* kPreviousLayout =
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

void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(SqliteStoreTest, AFileOfThePreviousLayoutIsUpgradedInPlaceWithEveryRow) {
    kvtest::TempDir dir;
    const fs::path file = dir.Path() / "old.sqlite";
    RunSql(file, std::string("PRAGMA journal_mode=WAL;") + kPreviousLayout +
                     "INSERT INTO profiles VALUES ('a@example.com', 1, 1766500000);"
                     "INSERT INTO profiles VALUES ('b@example.com', 0, 0);"
                     "INSERT INTO tokens VALUES ('t1', 'a@example.com', 99, 't2', 50);"
                     "INSERT INTO tokens (token, user_id, expires_at) VALUES ('t2', 'a@example.com', 199);");
    for (int opening = 0; opening < 2; ++opening) {
        SqliteStore store(file.string());
        EXPECT_EQ(store.SchemaVersion(), LatestSchemaVersion());
        ProfileStore::Transaction transaction(store, Access::Read);
        std::optional<Profile> a = transaction->FindProfile("a@example.com");
        ASSERT_TRUE(a);
        EXPECT_EQ(a->TutorialStatus, 1);
        EXPECT_EQ(a->LastPlaySeconds, 1766500000);
        EXPECT_TRUE(transaction->FindProfile("b@example.com"));
        std::optional<SessionToken> renewed = transaction->FindToken("t1");
        ASSERT_TRUE(renewed);
        EXPECT_EQ(renewed->replacedBy.value_or(""), "t2");
        EXPECT_EQ(renewed->replacedAtMs, 50);
        EXPECT_EQ(transaction->FindToken("t2")->expiresAtMs, 199);
    }
    // Each step is recorded once, however often the file is opened.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*), MAX(version) FROM schema_version", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), static_cast<int>(Migrations().size()));
    EXPECT_EQ(sqlite3_column_int(count, 1), LatestSchemaVersion());
    sqlite3_finalize(count);
    sqlite3_close(db);
}

TEST(SqliteStoreTest, ADatabaseOfANewerSchemaIsRefusedAndLeftAsItIs) {
    kvtest::TempDir dir;
    const fs::path file = dir.Path() / "newer.sqlite";
    { SqliteStore store(file.string()); }
    const int newer = LatestSchemaVersion() + 1;
    RunSql(file, "INSERT INTO schema_version VALUES (" + std::to_string(newer) + ", 'from the future')");
    try {
        SqliteStore store(file.string());
        FAIL() << "a newer schema was opened";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("newer than this server"), std::string::npos) << error.what();
    }
    RunSql(file, "SELECT 1");  // still a good file
}

// Every write adds pages to the journal; the journal must be copied back and reused while the
// writes go on, not only when the store closes.
TEST(SqliteStoreTest, TheJournalStaysBoundedUnderEndlessWrites) {
    kvtest::TempDir dir;
    const fs::path file = dir.Path() / "busy.sqlite";
    SqliteStore store(file.string(), 2);
    std::atomic<bool> done{false};
    // A reader beside the writes, as the profile reads of a live server are.
    std::thread reader([&] {
        while (!done) {
            ProfileStore::Transaction transaction(store, Access::Read);
            transaction->FindProfile("player17@example.com");
        }
    });
    uintmax_t largestJournal = 0;
    const int writes = 60000;
    for (int i = 0; i < writes; ++i) {
        ProfileStore::Transaction transaction(store);
        const std::string user = "player" + std::to_string(i) + "@example.com";
        transaction->InsertToken(std::string(64, 'a') + std::to_string(i), user, i);
        transaction->InsertProfile(Profile{user, 0, i});
        transaction.Commit();
        if (i % 500 == 0) {
            std::error_code ec;
            largestJournal = std::max(largestJournal, fs::file_size(fs::path(file.string() + "-wal"), ec));
        }
    }
    done = true;
    reader.join();
    // The hard limit, and the pages of the one transaction that crossed it.
    const uintmax_t bound = static_cast<uintmax_t>(SqliteStore::kJournalHardPages + 50) * 4136;
    EXPECT_LT(largestJournal, bound) << "the journal grew to " << largestJournal << " bytes";
    // The rows went into the database file itself.
    EXPECT_GT(fs::file_size(file), 4u * 1024 * 1024);
}

// The stores to run the shared cases on.
struct StoreKind {
    const char* name;
    bool postgres;
};

class EachStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam().postgres) {
            kvtest::LocalPostgres* server = kvtest::LocalPostgres::Shared();
            if (!server) GTEST_SKIP() << "PostgreSQL cannot start here: " << kvtest::LocalPostgres::StartFailure();
            location = server->NewDatabase();
        } else {
            location = (dir.Path() / "store.sqlite").string();
        }
    }
    std::unique_ptr<ProfileStore> Open(int connections = 4) { return OpenStore({location, connections}); }

    kvtest::TempDir dir;
    std::string location;
};

TEST_P(EachStoreTest, ReadsRunBesideAnOpenWriteAndBesideEachOther) {
    auto store = Open();
    {
        ProfileStore::Transaction seed(*store);
        seed->InsertProfile(Profile{"p@example.com", 1, 7});
        seed.Commit();
    }
    ProfileStore::Transaction write(*store);
    write->SetTutorialStatus("p@example.com", 0);
    ProfileStore::Transaction firstRead(*store, Access::Read);
    EXPECT_EQ(firstRead->FindProfile("p@example.com")->TutorialStatus, 1);
    // A second read while the write and the first read are both still open.
    auto second = std::async(std::launch::async, [&] {
        ProfileStore::Transaction read(*store, Access::Read);
        return read->FindProfile("p@example.com")->TutorialStatus;
    });
    ASSERT_EQ(second.wait_for(5s), std::future_status::ready) << "a read waited behind another transaction";
    EXPECT_EQ(second.get(), 1) << "a read saw a write that was not committed";
    write.Commit();
}

TEST_P(EachStoreTest, AnUncommittedTransactionLeavesNothingAndTheSchemaIsCurrent) {
    auto store = Open();
    EXPECT_EQ(store->SchemaVersion(), LatestSchemaVersion());
    {
        ProfileStore::Transaction abandoned(*store);
        abandoned->InsertProfile(Profile{"gone@example.com", 0, 0});
        abandoned->InsertToken("tok", "gone@example.com", 5);
    }
    auto reopened = Open();
    ProfileStore::Transaction read(*reopened, Access::Read);
    EXPECT_FALSE(read->FindProfile("gone@example.com"));
    EXPECT_FALSE(read->FindToken("tok"));
}

INSTANTIATE_TEST_SUITE_P(Stores, EachStoreTest,
                         ::testing::Values(StoreKind{"SQLite", false}, StoreKind{"PostgreSQL", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class PostgresStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = kvtest::LocalPostgres::Shared();
        if (!server) GTEST_SKIP() << "PostgreSQL cannot start here: " << kvtest::LocalPostgres::StartFailure();
        url = server->NewDatabase();
    }
    kvtest::LocalPostgres* server = nullptr;
    std::string url;
};

// Two stores are two server processes: each has its own connections to the one database.
TEST_F(PostgresStoreTest, AProfileCreatedByTwoProcessesAtOnceIsCreatedOnce) {
    PostgresStore first(url, 2), second(url, 2);
    ProfileStore::Transaction a(first);
    ASSERT_TRUE(a->InsertProfile(Profile{"twice@example.com", 0, 1}));
    auto other = std::async(std::launch::async, [&] {
        ProfileStore::Transaction b(second);
        bool inserted = b->InsertProfile(Profile{"twice@example.com", 1, 2});
        b.Commit();
        return inserted;
    });
    // The second insert waits for the first transaction's outcome...
    EXPECT_EQ(other.wait_for(300ms), std::future_status::timeout);
    a.Commit();
    // ...and, once it committed, finds the profile there.
    EXPECT_FALSE(other.get());
    ProfileStore::Transaction read(second, Access::Read);
    EXPECT_EQ(read->FindProfile("twice@example.com")->LastPlaySeconds, 1);
}

TEST_F(PostgresStoreTest, TwoRenewalsOfOneTokenTakeTurns) {
    PostgresStore first(url, 2), second(url, 2);
    {
        ProfileStore::Transaction seed(first);
        seed->InsertToken("old", "p@example.com", 100);
        seed.Commit();
    }
    ProfileStore::Transaction a(first);
    ASSERT_FALSE(a->FindTokenForRenewal("old")->replacedBy);
    auto other = std::async(std::launch::async, [&] {
        ProfileStore::Transaction b(second);
        return b->FindTokenForRenewal("old");
    });
    EXPECT_EQ(other.wait_for(300ms), std::future_status::timeout);
    a->InsertToken("new", "p@example.com", 200);
    a->MarkReplaced("old", "new", 150);
    a.Commit();
    std::optional<SessionToken> seen = other.get();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->replacedBy.value_or(""), "new") << "the second renewal must see the first one's replacement";
}

TEST_F(PostgresStoreTest, ADatabaseThatRestartsFailsTheRequestsMeanwhileAndServesAgainAfter) {
    PostgresStore store(url, 2);
    {
        ProfileStore::Transaction seed(store);
        seed->InsertProfile(Profile{"kept@example.com", 1, 3});
        seed.Commit();
    }
    ASSERT_TRUE(server->Stop());
    EXPECT_THROW(
        {
            ProfileStore::Transaction read(store, Access::Read);
            read->FindProfile("kept@example.com");
        },
        StoreError);
    ASSERT_TRUE(server->Restart());
    // Every pooled connection broke; each reconnects when it is next used.
    for (int i = 0; i < 4; ++i) {
        ProfileStore::Transaction read(store, Access::Read);
        EXPECT_EQ(read->FindProfile("kept@example.com")->TutorialStatus, 1);
    }
}

TEST(PostgresUrlTest, MessagesNeverCarryThePassword) {
    EXPECT_EQ(WithoutPassword("postgresql://kv:s3cret@db.example.com:5432/kv"), "postgresql://kv@db.example.com:5432/kv");
    EXPECT_EQ(WithoutPassword("postgresql://kv@db/kv"), "postgresql://kv@db/kv");
    EXPECT_EQ(WithoutPassword("postgres://db:5432/kv?user=a"), "postgres://db:5432/kv?user=a");
    try {
        PostgresStore store("postgresql://kv:s3cret@127.0.0.1:1/kv?connect_timeout=2", 1);
        FAIL() << "connected to a port nobody listens on";
    } catch (const StoreError& error) {
        EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("Cannot connect"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace kickvane::server
