#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

class Settings;

// The application as the game sees it: where it runs, its package identifier, links opened in the
// browser and the request to quit. Main thread only.
class Application {
public:
    static constexpr const char* DefaultPackageIdentifier = "com.tromlet.kickvane";

    // Package identifier from "application.packageIdentifier"; links go to the desktop browser.
    explicit Application(const Settings& settings);
    Application();

    Platform GetPlatform() const { return CurrentPlatform(); }
    const char* GetPlatformName() const { return PlatformName(CurrentPlatform()); }
    const std::string& PackageIdentifier() const { return _packageIdentifier; }

    // Opens an http, https, mailto or market link; any other link is refused with a warning, so
    // text from a server cannot run scripts or open local files. False when refused or not handed
    // over.
    bool OpenUrl(const std::string& url);
    void SetUrlOpener(UrlOpener opener) { _urlOpener = std::move(opener); }
    static bool IsOpenableUrl(const std::string& url);

    // Pages the game writes itself (the personal data page) may be opened as file:// links, but
    // only files inside a folder allowed here, named by an absolute path without "..".
    void AllowLocalFolder(const std::string& absoluteFolder);
    // Escapes are decoded before the checks, so a folder whose path has spaces or other such
    // characters works as well (FileUrl escapes them).
    bool IsOpenableLocalFile(const std::string& url) const;

    // Marks the quit as requested for the frame loop and calls the quit handler, once.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }
    void SetQuitHandler(std::function<void()> handler) { _quitHandler = std::move(handler); }

    // The game cannot go on (a start-up that cannot finish). The first reason is kept, and the run
    // that ends after it is a failed one; the handler decides what the platform does meanwhile
    // (a headless run ends at once, a window keeps the game's error screen up until it is closed).
    void Fail(const std::string& reason);
    const std::string& Failure() const { return _failure; }
    void SetFailHandler(std::function<void(const std::string&)> handler) { _failHandler = std::move(handler); }

private:
    std::string _packageIdentifier;
    UrlOpener _urlOpener;
    std::function<void()> _quitHandler;
    std::function<void(const std::string&)> _failHandler;
    std::string _failure;
    std::vector<std::string> _localFolders;
    bool _quitRequested = false;
};

}  // namespace engine
