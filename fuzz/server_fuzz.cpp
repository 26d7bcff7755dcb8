// Feeds arbitrary bytes to the reference server's request handling: as the game server's envelope,
// as the inner request inside a valid envelope, as the content server's form, and as an ID token.
// Every input must get a well-formed answer; a crash, an exception or a malformed answer is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/crypto/Bytes.h"
#include "engine/json/Json.h"
#include "game/data/Encryption.h"
#include "engine/platform/IdToken.h"
#include "tools/server/SqliteStore.h"
#include "tools/server/RequestApi.h"

namespace {

using namespace kickvane::server;

constexpr const char* kServerKey = "0618cb90267e2f1ce12a2283cb83561d";
constexpr const char* kGameId = "fuzz-game";
constexpr const char* kIdTokenKey = "fuzz-id-token-key";
// The seeds use this session token of a player who has a profile.
constexpr const char* kUser = "fuzz@example.com";
const std::string kToken(64, 'f');
constexpr int64_t kNowMs = 1766500000000;

struct Target {
    SqliteStore store{":memory:"};
    RequestApi api;

    Target() : api(store, Config(), [] { return kNowMs; }) {
        ProfileStore::Transaction transaction(store);
        transaction->InsertToken(kToken, kUser, kNowMs + 3600000);
        transaction->InsertProfile(Profile{kUser, 0, 0});
        transaction.Commit();
    }
    static ApiConfig Config() {
        ApiConfig config;
        config.serverKey = kServerKey;
        config.gameId = kGameId;
        config.idTokenKey = kIdTokenKey;
        config.policyFile = "/nonexistent/policy.txt";
        return config;
    }
};

// The answer must be {"error":<int>,"message":<string>,"data":...} with "data" a string of the
// game's envelope (decrypting to an object on success), or for the content form an object or null.
void CheckAnswer(const ApiAnswer& answer, bool game) {
    std::optional<engine::JsonValue> json = engine::TryParseJson(answer.body);
    if (!json || !json->is_object() || json->size() != 3) __builtin_trap();
    const engine::JsonValue& error = (*json)["error"];
    if (!error.is_number_integer() || error != answer.error || !(*json)["message"].is_string()) __builtin_trap();
    const engine::JsonValue& data = (*json)["data"];
    if (!game) {
        if (!data.is_object() && !data.is_null()) __builtin_trap();
        return;
    }
    if (!data.is_string()) __builtin_trap();
    const std::string& sealed = data.get_ref<const std::string&>();
    if (answer.error != 0) {
        if (!sealed.empty()) __builtin_trap();
        return;
    }
    std::optional<std::string> plain = Tromlet::Encryption::DecryptAES(sealed, kServerKey);
    if (!plain) __builtin_trap();
    std::optional<engine::JsonValue> object = engine::TryParseJson(*plain);
    if (!object || !object->is_object()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Target* target = [] {
        engine::Log::SetConsole(false);
        return new Target();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);

    CheckAnswer(target->api.HandleGame(text), true);
    CheckAnswer(target->api.HandleContent(text), false);
    VerifyIdToken(text, kIdTokenKey, kNowMs / 1000);

    // The same bytes as the inner request, sealed the way the game seals it.
    try {
        engine::JsonValue envelope = engine::JsonValue::object();
        envelope["game_id"] = kGameId;
        envelope["data"] = Tromlet::Encryption::EncryptAESWith(text, kServerKey, engine::Bytes(16, 0x42));
        CheckAnswer(target->api.HandleGame(engine::ToCompactText(envelope)), true);
    } catch (const std::exception&) {
        // Not UTF-8: the game never sends such a request.
    }
    return 0;
}
