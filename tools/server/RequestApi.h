#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"
#include "tools/server/ProfileStore.h"

namespace kickvane::server {

// The account an ID token of the games service names (engine/platform/IdToken.h has the format),
// or none when it is malformed, not signed with key, expired at nowSeconds, or names no account.
// Without a key no token is trusted.
std::optional<std::string> VerifyIdToken(std::string_view token, std::string_view key, int64_t nowSeconds);

// What both endpoints need to know beyond the HTTP layer.
struct ApiConfig {
    std::string serverKey;   // hexadecimal AES key of the game server's envelope
    std::string gameId;      // the game id every envelope must carry
    std::string idTokenKey;  // HMAC key of the games service's ID tokens
    std::string appId;       // answered as the policy's "app_id" when set
    std::filesystem::path policyFile;
    double tokenLifetimeSeconds = 3600;
    // How long a renewed token may be renewed again and answers its replacement, so that two
    // requests that met the same expiry both recover.
    double graceSeconds = 10;
};

// One answer: the body to send (HTTP 200), and for the request log the request type (empty when
// it could not be read) and the error code.
struct ApiAnswer {
    std::string body;
    std::string reqType;
    int error = 0;
};

// The two request protocols without the HTTP around them: a body in, an answer body out. Safe to
// call from many threads at once; every request is one transaction of the store.
class RequestApi {
public:
    using Clock = std::function<int64_t()>;  // Unix time in milliseconds

    RequestApi(ProfileStore& store, ApiConfig config, Clock clock = {});

    // The game server: the encrypted envelope of "api/v2/request".
    ApiAnswer HandleGame(std::string_view body);
    // The content server: the plain form of "api/v1/request".
    ApiAnswer HandleContent(std::string_view body);

    // The request types of each endpoint, for the request log (anything else is not logged).
    static bool IsKnownType(std::string_view reqType);

private:
    struct Inner;
    int Dispatch(const Inner& request, std::string& answerJson);
    int Login(const Inner& request, std::string& answerJson);
    int RefreshToken(const Inner& request, std::string& answerJson);
    int UserRequest(const Inner& request, std::string& answerJson);
    int GetTime(std::string& answerJson);
    std::string NewToken(ProfileStore::Transaction& transaction, const std::string& userId);
    std::string GameAnswer(int error, const std::string& answerJson);

    ProfileStore& _store;
    ApiConfig _config;
    engine::Bytes _key;
    Clock _clock;
    std::atomic<uint64_t> _logins{0};
};

}  // namespace kickvane::server
