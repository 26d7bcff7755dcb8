#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

std::string SchemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    // The cast is needed because std::isalpha is undefined for negative values, which a char
    // beyond ASCII can have.
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
    for (char& c : scheme) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}

bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" escapes to their bytes; empty when an escape is cut short or not hexadecimal.
std::optional<std::string> DecodePercent(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int high = HexValue(text[i + 1]);
        int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool IsAllowedScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market";
}

std::string DescribeRefusedUrl(const std::string& url) {
    std::string scheme = SchemeOf(url);
    if (scheme.empty()) return "a link without a scheme";
    if (IsAllowedScheme(scheme)) return "a malformed " + scheme + " link";
    return "a link of scheme " + scheme;
}

}  // namespace

Application::Application(const Settings& settings)
    : _packageIdentifier(settings.GetString("application.packageIdentifier", DefaultPackageIdentifier)),
      _urlOpener(ProgramUrlOpener()) {}

Application::Application() : _packageIdentifier(DefaultPackageIdentifier), _urlOpener(ProgramUrlOpener()) {}

bool Application::IsOpenableUrl(const std::string& url) {
    std::string scheme = SchemeOf(url);
    if (scheme.empty() || HasControlCharacter(url)) return false;
    std::string rest = url.substr(scheme.size() + 1);
    if (!IsAllowedScheme(scheme)) return false;
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.compare(0, 2, "//") == 0;
    return !rest.empty();
}

bool Application::OpenUrl(const std::string& url) {
    // The link itself stays out of the log: a mailto link holds an e-mail address, others may
    // carry tokens.
    if (!IsOpenableUrl(url) && !IsOpenableLocalFile(url)) {
        Log::Warning("Refused to open " + DescribeRefusedUrl(url));
        return false;
    }
    // An empty opener counts as a failed hand-over instead of being called.
    if (!_urlOpener || !_urlOpener(url)) {
        Log::Warning("The link could not be handed to the browser");
        return false;
    }
    return true;
}

void Application::AllowLocalFolder(const std::string& absoluteFolder) {
    std::string folder = absoluteFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty() || folder[0] != '/') return;
    // The closing slash keeps "/data/pages" from also matching "/data/pages-old/x.html".
    _localFolders.push_back(folder + "/");
}

bool Application::IsOpenableLocalFile(const std::string& url) const {
    const std::string prefix = "file://";
    if (url.compare(0, prefix.size(), prefix) != 0 || HasControlCharacter(url)) return false;
    // Checked as the path it names: escapes are decoded first, so none can hide a "/" or "..".
    std::optional<std::string> decoded = DecodePercent(url.substr(prefix.size()));
    if (!decoded || HasControlCharacter(*decoded)) return false;
    const std::string& path = *decoded;
    if (path.empty() || path[0] != '/' || path.find("/../") != std::string::npos ||
        path.find("/./") != std::string::npos)
        return false;
    return std::any_of(_localFolders.begin(), _localFolders.end(), [&](const std::string& folder) {
        if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
        std::string name = path.substr(folder.size());
        return name.find('/') == std::string::npos && name != "." && name != "..";
    });
}

void Application::Fail(const std::string& reason) {
    if (!_failure.empty()) return;
    _failure = reason.empty() ? "the game cannot go on" : reason;
    if (_failHandler) _failHandler(_failure);
}

void Application::Quit() {
    if (_quitRequested) return;
    // Set before the handler runs, so a handler that calls Quit again returns at once.
    _quitRequested = true;
    Log::Info("Quit requested");
    if (_quitHandler) _quitHandler();
}

}  // namespace engine
