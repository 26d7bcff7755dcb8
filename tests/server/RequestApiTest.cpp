// The request handling with a clock of the test's own, for what takes days to happen.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "game/data/Encryption.h"
#include "engine/platform/IdToken.h"
#include "tools/server/SqliteStore.h"
#include "tools/server/RequestApi.h"

namespace kickvane::server {
namespace {

constexpr const char* kKey = "00112233445566778899aabbccddeeff";
// 64-bit because the tests multiply it: 29 days are 2505600000 ms, more than a 32-bit int holds.
constexpr int64_t kDayMs = 24LL * 3600 * 1000;

class RequestApiTest : public ::testing::Test {
protected:
    // The clock reads the now member at each call, so a test moves time by adding to it. Both
    // store and now are declared before api and so exist before it is built.
    RequestApiTest() : api(store, Config(), [this] { return now; }) {}
    static ApiConfig Config() {
        ApiConfig config;
        config.serverKey = kKey;
        config.gameId = "g";
        config.idTokenKey = "id-key";
        config.tokenLifetimeSeconds = 3600;
        return config;
    }
    // The error code and the decrypted answer of one request.
    std::pair<int, engine::JsonValue> Post(const std::string& type, const std::string& token,
                                           const engine::JsonValue& data = nullptr) {
        engine::JsonValue inner = {{"req_type", type}, {"user_id", "p@example.com"}, {"token", token},
                                   {"game_id", "g"}};
        if (!data.is_null()) inner["data"] = data;
        engine::JsonValue envelope = {{"game_id", "g"},
                                      {"data", *Tromlet::Encryption::EncryptAES(inner.dump(), kKey)}};
        engine::JsonValue answer = engine::ParseJson(api.HandleGame(envelope.dump()).body);
        engine::JsonValue object;
        // An answer with empty data is not decrypted, and the returned object stays null.
        if (!answer["data"].get<std::string>().empty()) {
            object = engine::ParseJson(*Tromlet::Encryption::DecryptAES(answer["data"].get<std::string>(), kKey));
        }
        return {answer["error"].get<int>(), object};
    }
    std::string Login() {
        // now is in milliseconds but ID tokens expire in seconds, hence the division. Ten minutes
        // past the test's clock keeps the login valid however far now has moved.
        auto [error, data] = Post("auth.login", "", {{"token", engine::MakeIdToken({"p@example.com", now / 1000 + 600}, "id-key")}});
        return error == 0 ? data["token"].get<std::string>() : "";
    }

    int64_t now = 1766500000000;
    // An in-memory database, so each test begins with an empty store.
    SqliteStore store{":memory:"};
    RequestApi api;
};

TEST_F(RequestApiTest, AnExpiredTokenRenewsForThirtyDaysAndNotAfter) {
    const std::string recent = Login();
    const std::string old = Login();
    ASSERT_FALSE(recent.empty());
    // The one-hour token lifetime is long over, so ordinary requests get 3002 while renewal still
    // works.
    now += 29 * kDayMs;
    EXPECT_EQ(Post("user.get_profile", recent).first, 3002);
    EXPECT_EQ(Post("auth.refresh_token", recent, {{"token", recent}}).first, 0);
    // 31 days in all. The old token was not used before this, so its refusal is due to age and not
    // to an earlier renewal.
    now += 2 * kDayMs;
    EXPECT_EQ(Post("auth.refresh_token", old, {{"token", old}}).first, 3001);
}

TEST_F(RequestApiTest, SpentTokensAreSweptWhilePlayersLogIn) {
    const std::string spent = Login();
    now += 31 * kDayMs;
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(Login().empty());
    // Looks in the store itself, because a refusal from the API would not show whether the token's
    // row is gone.
    ProfileStore::Transaction transaction(store);
    EXPECT_FALSE(transaction->FindToken(spent));
}

}  // namespace
}  // namespace kickvane::server
