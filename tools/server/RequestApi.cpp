#include "tools/server/RequestApi.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Random.h"
#include "engine/crypto/TextEncoding.h"
#include "engine/json/Json.h"
#include "engine/platform/IdToken.h"
#include "game/data/Encryption.h"
#include "game/framework/Const.h"
#include "game/framework/Error.h"
#include "game/framework/HelperHex.h"

namespace kickvane::server {
namespace {

using Tromlet::Const;
using Code = Tromlet::Error::Type;

constexpr int kOk = static_cast<int>(Code::NoError);
constexpr int kUndefined = static_cast<int>(Code::Undefined);
constexpr int kWrongBody = static_cast<int>(Code::WrongBodyData);
constexpr int kUnknownType = static_cast<int>(Code::RequestTypeNotFound);
constexpr int kDatabase = static_cast<int>(Code::DatabaseError);
constexpr int kJson = static_cast<int>(Code::JSON);
constexpr int kNoProfile = static_cast<int>(Code::UserNotExist);
constexpr int kProfileExists = static_cast<int>(Code::UserAlreadyExist);
constexpr int kBadToken = static_cast<int>(Code::AuthError);
constexpr int kExpired = static_cast<int>(Code::TokenExpired);

// A policy is a page of text; anything larger is a mistake in the file given.
constexpr uintmax_t kMaxPolicyBytes = 1024 * 1024;

// A token expired longer ago than this is forgotten and can no longer be renewed.
constexpr int64_t kRenewalWindowMs = 30LL * 24 * 3600 * 1000;
// Counted since the server started, so the sweep comes with login 1000, 2000 and so on; the
// constructor does the first one.
constexpr uint64_t kLoginsPerSweep = 1000;

const char* MessageOf(int error) {
    switch (error) {
        case kOk: return "OK";
        case kWrongBody: return "Wrong body data";
        case kUnknownType: return "Request type not found";
        case kDatabase: return "Database error";
        case kJson: return "The body is not valid JSON";
        case kNoProfile: return "User does not exist";
        case kProfileExists: return "User already exists";
        case kBadToken: return "Authentication failed";
        case kExpired: return "Token expired";
        default: return "Undefined error";
    }
}

int64_t SystemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Rounds to the nearest millisecond where a cast would cut: 0.0006 gives 1, not 0.
int64_t Millis(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1000.0)); }

// "2026-12-23T21:23:24.123Z"
std::string IsoTime(int64_t ms) {
    // Splits ms into whole seconds and a rest: 1500 gives "1970-01-01T00:00:01.500Z". Division
    // cuts toward zero, so ms must not be negative. gmtime_r fills the local struct, which keeps
    // concurrent requests from sharing one.
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(ms % 1000));
    return full;
}

// The optional string member of a request; a member of another type is a malformed request.
bool ReadString(const engine::JsonValue& object, const char* key, std::string& out) {
    auto it = object.find(key);
    // A missing or null member leaves out as it was, so the caller's starting value is the
    // default.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool IsHexText(std::string_view text) {
    // An empty text passes here; OpenEnvelope checks the lengths itself. The unsigned char
    // matters, as isxdigit is undefined for negative values other than EOF.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// "<vector>:<cipher text>" in hexadecimal back to the inner request text; none when it is not
// exactly that, does not decrypt or is not UTF-8.
std::optional<std::string> OpenEnvelope(std::string_view data, const engine::Bytes& key) {
    size_t separator = data.find(':');
    if (separator == std::string_view::npos) return std::nullopt;
    std::string_view iv = data.substr(0, separator);
    std::string_view cipher = data.substr(separator + 1);
    // Two digits make a byte, so the vector must be 32 digits long for AES's 16-byte block and the
    // cipher text must have an even count.
    if (iv.size() != 2 * engine::kAesBlockSize || cipher.empty() || cipher.size() % 2 != 0 || !IsHexText(iv) ||
        !IsHexText(cipher)) {
        return std::nullopt;
    }
    try {
        engine::Bytes plain =
            engine::AesCbcDecrypt(key, Tromlet::Helper::FromHexString(iv), Tromlet::Helper::FromHexString(cipher));
        std::string text(plain.begin(), plain.end());
        if (!engine::IsValidUtf8(text)) return std::nullopt;
        return text;
    } catch (const engine::CryptoError&) {
        return std::nullopt;
    }
}

std::string ProfileJson(const Profile& profile) {
    engine::JsonValue data = engine::JsonValue::object();
    data["UserId"] = profile.UserId;
    data["TutorialStatus"] = profile.TutorialStatus;
    data["LastPlaySeconds"] = profile.LastPlaySeconds;
    return engine::ToCompactText(data);
}

std::string TokenJson(const std::string& token) {
    engine::JsonValue data = engine::JsonValue::object();
    data["token"] = token;
    return engine::ToCompactText(data);
}

}  // namespace

std::optional<std::string> VerifyIdToken(std::string_view token, std::string_view key, int64_t nowSeconds) {
    // An empty key counts as no key: every token is then refused.
    if (key.empty()) return std::nullopt;
    engine::IdTokenClaims claims;
    if (engine::CheckIdToken(token, key, nowSeconds, &claims) != engine::IdTokenCheck::Valid) return std::nullopt;
    if (claims.email.empty()) return std::nullopt;
    return claims.email;
}

// The inner request, read and checked for its members' types.
struct RequestApi::Inner {
    // HandleGame accepts no request with an empty reqType. An empty userId or token means that the
    // request had none, and each method decides whether that is allowed.
    std::string reqType;
    std::string userId;
    std::string token;
    engine::JsonValue data;  // an object, or null when the request has none
};

RequestApi::RequestApi(ProfileStore& store, ApiConfig config, Clock clock)
    : _store(store), _config(std::move(config)), _clock(clock ? std::move(clock) : Clock(SystemMillis)) {
    // Throws for a key that is not hexadecimal; the settings check refuses such a key earlier.
    _key = Tromlet::Helper::FromHexString(_config.serverKey);
    ProfileStore::Transaction transaction(_store);
    transaction->DeleteTokensBefore(_clock() - kRenewalWindowMs);
    transaction.Commit();
}

bool RequestApi::IsKnownType(std::string_view reqType) {
    for (const std::string* known : {&Const::AUTH_LOGIN, &Const::AUTH_REFRESH_TOKEN, &Const::USER_GET_PROFILE,
                                     &Const::USER_CREATE_PROFILE, &Const::USER_FINISH_TUTORIAL,
                                     &Const::UTILITY_GET_TIME, &Const::TROMLET_POLICY}) {
        if (reqType == *known) return true;
    }
    return false;
}

std::string RequestApi::GameAnswer(int error, const std::string& answerJson) {
    engine::JsonValue answer = engine::JsonValue::object();
    answer["error"] = error;
    answer["message"] = MessageOf(error);
    std::string data;
    // An answer without data carries an empty string there, not null and not an encrypted empty
    // text.
    if (!answerJson.empty()) {
        std::optional<std::string> sealed = Tromlet::Encryption::EncryptAES(answerJson, _config.serverKey);
        if (!sealed) {
            answer["error"] = kUndefined;
            answer["message"] = MessageOf(kUndefined);
        } else {
            data = std::move(*sealed);
        }
    }
    answer["data"] = data;
    return engine::ToCompactText(answer);
}

ApiAnswer RequestApi::HandleGame(std::string_view body) {
    ApiAnswer result;
    auto finish = [&](int error, const std::string& answerJson = {}) {
        result.error = error;
        result.body = GameAnswer(error, answerJson);
        return result;
    };

    std::optional<engine::JsonValue> envelope = engine::TryParseJson(body);
    if (!envelope) return finish(kJson);
    if (!envelope->is_object()) return finish(kWrongBody);
    auto gameId = envelope->find("game_id");
    auto data = envelope->find("data");
    if (gameId == envelope->end() || !gameId->is_string() || *gameId != _config.gameId || data == envelope->end() ||
        !data->is_string()) {
        return finish(kWrongBody);
    }
    std::optional<std::string> innerText = OpenEnvelope(data->get_ref<const std::string&>(), _key);
    if (!innerText) return finish(kWrongBody);

    std::optional<engine::JsonValue> inner = engine::TryParseJson(*innerText);
    // Data that does not open is a wrong body, while data that opens but is not JSON gets the JSON
    // error, so the client can tell the two apart.
    if (!inner) return finish(kJson);
    if (!inner->is_object()) return finish(kWrongBody);
    Inner request;
    // Starts as the expected id, so an inner request may leave game_id out, but one that names
    // another game is refused.
    std::string innerGameId = _config.gameId;
    if (!ReadString(*inner, "req_type", request.reqType) || request.reqType.empty() ||
        !ReadString(*inner, "user_id", request.userId) || !ReadString(*inner, "token", request.token) ||
        !ReadString(*inner, "game_id", innerGameId) || innerGameId != _config.gameId) {
        return finish(kWrongBody);
    }
    auto payload = inner->find("data");
    if (payload != inner->end() && !payload->is_null()) {
        if (!payload->is_object()) return finish(kWrongBody);
        request.data = *payload;
    }
    result.reqType = request.reqType;

    std::string answerJson;
    int error;
    // By the time the catch runs, the method's Transaction is gone and its writes are undone.
    // Exceptions other than StoreError go on to the caller.
    try {
        error = Dispatch(request, answerJson);
    } catch (const StoreError& failure) {
        engine::Log::Error(std::string("Database failure: ") + failure.what());
        error = kDatabase;
        answerJson.clear();
    }
    if (error != kOk) answerJson.clear();
    return finish(error, answerJson);
}

int RequestApi::Dispatch(const Inner& request, std::string& answerJson) {
    const std::string& type = request.reqType;
    if (type == Const::AUTH_LOGIN) return Login(request, answerJson);
    if (type == Const::AUTH_REFRESH_TOKEN) return RefreshToken(request, answerJson);
    if (type == Const::USER_GET_PROFILE || type == Const::USER_CREATE_PROFILE || type == Const::USER_FINISH_TUTORIAL) {
        return UserRequest(request, answerJson);
    }
    if (type == Const::UTILITY_GET_TIME) return GetTime(answerJson);
    // The policy type ends here too: IsKnownType lists it, but it is HandleContent that serves it.
    return kUnknownType;
}

std::string RequestApi::NewToken(ProfileStore::Transaction& transaction, const std::string& userId) {
    engine::Bytes random = engine::RandomBytes(32);
    std::string token = Tromlet::Helper::ToHexString(random);
    std::transform(token.begin(), token.end(), token.begin(), [](unsigned char c) { return std::tolower(c); });
    transaction->InsertToken(token, userId, _clock() + Millis(_config.tokenLifetimeSeconds));
    return token;
}

int RequestApi::Login(const Inner& request, std::string& answerJson) {
    std::string idToken;
    if (request.data.is_null() || !ReadString(request.data, "token", idToken)) return kWrongBody;
    std::optional<std::string> email = VerifyIdToken(idToken, _config.idTokenKey, _clock() / 1000);
    // The player is who the games service says; the id the game sends must be that account.
    if (!email || request.userId.empty() || *email != request.userId) return kBadToken;

    {
        ProfileStore::Transaction transaction(_store);
        answerJson = TokenJson(NewToken(transaction, *email));
        transaction.Commit();
    }
    // Every login adds a token; now and then the ones that can no longer be renewed go, in a
    // transaction of their own so that the login's answer does not wait on it or fail with it.
    if (++_logins % kLoginsPerSweep == 0) {
        try {
            ProfileStore::Transaction sweep(_store);
            sweep->DeleteTokensBefore(_clock() - kRenewalWindowMs);
            sweep.Commit();
        } catch (const StoreError& failure) {
            engine::Log::Warning(std::string("The sweep of spent tokens failed: ") + failure.what());
        }
    }
    return kOk;
}

int RequestApi::RefreshToken(const Inner& request, std::string& answerJson) {
    std::string oldToken;
    if (request.data.is_null() || !ReadString(request.data, "token", oldToken)) return kWrongBody;
    if (oldToken.empty()) return kBadToken;

    ProfileStore::Transaction transaction(_store);
    std::optional<SessionToken> stored = transaction->FindTokenForRenewal(oldToken);
    if (!stored || (!request.userId.empty() && request.userId != stored->userId)) return kBadToken;
    const int64_t now = _clock();
    if (stored->replacedBy) {
        // A second renewal of the same token inside the grace period gets the same answer as the first.
        if (now - stored->replacedAtMs > Millis(_config.graceSeconds)) return kBadToken;
        answerJson = TokenJson(*stored->replacedBy);
        return kOk;
    }
    if (now - stored->expiresAtMs > kRenewalWindowMs) return kBadToken;
    std::string token = NewToken(transaction, stored->userId);
    transaction->MarkReplaced(oldToken, token, now);
    transaction.Commit();
    answerJson = TokenJson(token);
    return kOk;
}

int RequestApi::UserRequest(const Inner& request, std::string& answerJson) {
    if (request.userId.empty() || request.token.empty()) return kBadToken;
    // The optional profile fields a creation may carry.
    std::optional<int> tutorialStatus;
    std::optional<int64_t> lastPlaySeconds;
    if (!request.data.is_null()) {
        auto status = request.data.find("TutorialStatus");
        if (status != request.data.end() && !status->is_null()) {
            if (!status->is_number_integer() || (*status != 0 && *status != 1)) return kWrongBody;
            tutorialStatus = status->get<int>();
        }
        auto seconds = request.data.find("LastPlaySeconds");
        if (seconds != request.data.end() && !seconds->is_null()) {
            if (!seconds->is_number_integer() || (seconds->is_number_unsigned() && seconds->get<uint64_t>() > INT64_MAX)) {
                return kWrongBody;
            }
            lastPlaySeconds = seconds->get<int64_t>();
        }
    }

    // A profile read only reads, and runs beside other requests.
    ProfileStore::Transaction transaction(
        _store, request.reqType == Const::USER_GET_PROFILE ? Access::Read : Access::Write);
    std::optional<SessionToken> session = transaction->FindToken(request.token);
    if (!session || session->userId != request.userId) return kBadToken;
    if (session->replacedBy || session->expiresAtMs <= _clock()) return kExpired;

    std::optional<Profile> profile = transaction->FindProfile(request.userId);
    if (request.reqType == Const::USER_CREATE_PROFILE) {
        if (profile) return kProfileExists;
        profile = Profile{request.userId, tutorialStatus.value_or(0), lastPlaySeconds.value_or(0)};
        if (!transaction->InsertProfile(*profile)) return kProfileExists;
    } else if (!profile) {
        return kNoProfile;
    } else if (request.reqType == Const::USER_FINISH_TUTORIAL) {
        profile->TutorialStatus = 1;
        transaction->SetTutorialStatus(profile->UserId, 1);
    }
    transaction.Commit();
    answerJson = ProfileJson(*profile);
    return kOk;
}

int RequestApi::GetTime(std::string& answerJson) {
    const int64_t now = _clock();
    engine::JsonValue data = engine::JsonValue::object();
    data["timestamp"] = now;
    data["date_time"] = IsoTime(now);
    answerJson = engine::ToCompactText(data);
    return kOk;
}

ApiAnswer RequestApi::HandleContent(std::string_view body) {
    ApiAnswer result;
    engine::JsonValue answer = engine::JsonValue::object();
    // Unlike on the game path, the data goes out unencrypted and is null in an error answer.
    auto finish = [&](int error, engine::JsonValue data) {
        result.error = error;
        answer["error"] = error;
        answer["message"] = MessageOf(error);
        answer["data"] = std::move(data);
        result.body = engine::ToCompactText(answer);
        return result;
    };

    std::optional<engine::JsonValue> form = engine::TryParseJson(body);
    if (!form) return finish(kJson, nullptr);
    std::string reqType, appId;
    if (!form->is_object() || !ReadString(*form, "req_type", reqType) || reqType.empty() ||
        !ReadString(*form, "app_id", appId)) {
        return finish(kWrongBody, nullptr);
    }
    result.reqType = reqType;
    if (reqType != Const::TROMLET_POLICY) return finish(kUnknownType, nullptr);

    // Read on every request, so an edited policy is served without a restart.
    std::error_code ec;
    // The size is asked first so that a file over the limit is not read into memory; with an error
    // code given, a missing file sets ec instead of throwing.
    const uintmax_t length = std::filesystem::file_size(_config.policyFile, ec);
    std::ifstream file(_config.policyFile, std::ios::binary);
    std::ostringstream text;
    if (!ec && length <= kMaxPolicyBytes && file) text << file.rdbuf();
    // An empty file passes and gives an empty content: inserting nothing marks the text stream as
    // failed, but not the file stream tested here.
    if (ec || length > kMaxPolicyBytes || !file || !engine::IsValidUtf8(text.str())) {
        engine::Log::Error("The privacy policy file " + _config.policyFile.string() +
                           " cannot be read as UTF-8 text of at most 1 MiB");
        return finish(kUndefined, nullptr);
    }
    engine::JsonValue policy = engine::JsonValue::object();
    policy["id"] = "privacy-policy";
    // A configured app id wins; without one the request's own is echoed, which may be empty.
    policy["app_id"] = _config.appId.empty() ? appId : _config.appId;
    policy["doc_type"] = "privacy";
    policy["content"] = text.str();
    return finish(kOk, std::move(policy));
}

}  // namespace kickvane::server
