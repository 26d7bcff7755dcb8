#include "game/framework/Const.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsError.h"
#include "game/framework/GPGSIds.h"

namespace Tromlet {
namespace {

bool IsLowerHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

bool IsHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// Only the form is checked and reported, never the value: these are secrets.
void CheckForms() {
    if (Const::GAME_SECRET.size() != 32 || !IsLowerHex(Const::GAME_SECRET)) {
        engine::Log::Warning("The setting gameSecret is not 32 lowercase hexadecimal digits");
    }
    const size_t keyLength = Const::SERVER_KEY_SECRET.size();
    if (keyLength != 0 && (!IsHex(Const::SERVER_KEY_SECRET) || (keyLength != 32 && keyLength != 48 && keyLength != 64))) {
        engine::Log::Warning("The setting server.serverKey is not 32, 48 or 64 hexadecimal digits");
    }
}

}  // namespace

std::string Const::Endpoint(const std::string& host, const std::string& path) {
    if (host.empty()) return "";
    std::string url = host.find("://") == std::string::npos ? "https://" + host : host;
    if (url.back() != '/') url += '/';
    return url + path;
}

void Const::LoadGameSecret(const engine::Settings& settings) {
    std::string secret = settings.GetString("gameSecret");
    if (secret.empty()) {
        const std::string where = settings.Source().empty() ? "" : " in " + settings.Source().string();
        throw engine::SettingsError("The setting gameSecret" + where +
                                    " is missing or empty; without it no save can be read or written");
    }
    GAME_SECRET = std::move(secret);
}

void Const::LoadSettings(const engine::Settings& settings) {
    LoadGameSecret(settings);
    URL_REQUEST = Endpoint(settings.GetString("server.gameHost"), GAME_REQUEST_PATH);
    URL_GET_CONTENT = Endpoint(settings.GetString("server.contentHost"), CONTENT_REQUEST_PATH);
    AUTH_USERNAME = settings.GetString("server.gameUsername");
    AUTH_PASSWORD = settings.GetString("server.gamePassword");
    AUTH_CONTENT_USERNAME = settings.GetString("server.contentUsername");
    AUTH_CONTENT_PASSWORD = settings.GetString("server.contentPassword");
    SERVER_KEY_SECRET = settings.GetString("server.serverKey");
    GAME_ID = settings.GetString("server.gameId");
    ADS_GAME_ID = settings.GetString("ads.gameId");
    CheckForms();
    GPGSIds::LoadSettings(settings);
}

}  // namespace Tromlet
