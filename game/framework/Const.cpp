/*
 * Turns the settings file into the static values of Const. LoadSettings takes the game secret
 * first, so a missing one throws before anything else changes; it then filters both hosts through
 * CheckedEndpoint, copies the rest and finally warns about badly formed secrets.
 * IsGameServerConfigured reads the stored statics, so it answers false until they are loaded.
 */
#include "game/framework/Const.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsError.h"
#include "game/framework/GPGSIds.h"

namespace Tromlet {
namespace {

// True for empty text, as all_of is, so callers test the length as well. The unsigned char
// parameter matters: the ctype functions are undefined for negative values.
bool IsLowerHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

bool IsHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// Only the form is checked and reported, never the value: these are secrets.
void CheckForms() {
    // A malformed secret only draws a warning; the loaded value stays in use.
    if (Const::GAME_SECRET.size() != 32 || !IsLowerHex(Const::GAME_SECRET)) {
        engine::Log::Warning("The setting gameSecret is not 32 lowercase hexadecimal digits");
    }
    const size_t keyLength = Const::SERVER_KEY_SECRET.size();
    // An empty key is passed over without a warning, while one of 40 digits is reported.
    if (keyLength != 0 && (!IsHex(Const::SERVER_KEY_SECRET) || (keyLength != 32 && keyLength != 48 && keyLength != 64))) {
        engine::Log::Warning("The setting server.serverKey is not 32, 48 or 64 hexadecimal digits");
    }
}

bool IsServerKey(const std::string& key) {
    return (key.size() == 32 || key.size() == 48 || key.size() == 64) && IsHex(key);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The host of an address, without scheme, port, path or credentials.
std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    // When nothing ends the authority, the count is npos minus start, still huge, and substr stops
    // at the end of the text.
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // The last '@' ends the credentials: "me@LOCALHOST:8080" is cut to "LOCALHOST:8080" and comes
    // out below as "localhost".
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A bracketed IPv6 host contains colons itself, so it is cut after ']' instead: "[::1]:80"
    // gives "[::1]". With no closing bracket, npos + 1 wraps to 0 and the host is empty.
    if (!authority.empty() && authority.front() == '[') return Lower(authority.substr(0, authority.find(']') + 1));
    return Lower(authority.substr(0, authority.find(':')));
}

bool IsLoopbackHost(const std::string& host) {
    const bool dottedNumbers =
        std::all_of(host.begin(), host.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
    return host == "localhost" || host == "[::1]" || (host.rfind("127.", 0) == 0 && dottedNumbers);
}

// Basic credentials would travel in clear over plain http, so only this machine may be reached so.
std::string CheckedEndpoint(const char* settingName, const std::string& host, const std::string& path) {
    std::string url = Const::Endpoint(host, path);
    // An unset host gives an empty address, which is returned without a warning.
    if (!url.empty() && !Const::IsSafeEndpoint(url)) {
        engine::Log::Warning(std::string("The setting ") + settingName +
                             " names a plain http address away from this machine; it is not used (use https)");
        return "";
    }
    return url;
}

}  // namespace

bool Const::IsSafeEndpoint(const std::string& url) {
    // Text without "://" is taken whole as the scheme, so unless it is exactly one of the two
    // words it is refused.
    const std::string scheme = Lower(url.substr(0, url.find("://")));
    if (scheme == "https") return true;
    return scheme == "http" && IsLoopbackHost(HostOf(url));
}

bool Const::IsGameServerConfigured() { return !URL_REQUEST.empty() && IsServerKey(SERVER_KEY_SECRET); }

std::string Const::Endpoint(const std::string& host, const std::string& path) {
    if (host.empty()) return "";
    std::string url = host.find("://") == std::string::npos ? "https://" + host : host;
    // The empty host has already returned, so back() has a character to read. A host given with
    // its trailing slash does not get a second one.
    if (url.back() != '/') url += '/';
    return url + path;
}

void Const::LoadGameSecret(const engine::Settings& settings) {
    // Checked in a local first, so a failed load leaves the previous GAME_SECRET untouched.
    std::string secret = settings.GetString("gameSecret");
    if (secret.empty()) {
        throw engine::SettingsError("The setting gameSecret is missing or empty; saves cannot be read or written");
    }
    GAME_SECRET = std::move(secret);
}

void Const::LoadSettings(const engine::Settings& settings) {
    LoadGameSecret(settings);
    URL_REQUEST = CheckedEndpoint("server.gameHost", settings.GetString("server.gameHost"), GAME_REQUEST_PATH);
    URL_GET_CONTENT =
        CheckedEndpoint("server.contentHost", settings.GetString("server.contentHost"), CONTENT_REQUEST_PATH);
    AUTH_USERNAME = settings.GetString("server.gameUsername");
    AUTH_PASSWORD = settings.GetString("server.gamePassword");
    AUTH_CONTENT_USERNAME = settings.GetString("server.contentUsername");
    AUTH_CONTENT_PASSWORD = settings.GetString("server.contentPassword");
    SERVER_KEY_SECRET = settings.GetString("server.serverKey");
    GAME_ID = settings.GetString("server.gameId");
    ADS_GAME_ID = settings.GetString("ads.gameId");
    APP_ID = settings.GetString("server.appId");
    // Reads the statics rather than the settings, so it must follow the assignments above.
    CheckForms();
    GPGSIds::LoadSettings(settings);
}

}  // namespace Tromlet
