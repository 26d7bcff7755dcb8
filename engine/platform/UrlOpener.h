#pragma once
#include <functional>
#include <string>

namespace engine {

// Hands a URL to whatever shows it to the player. True when it was handed over; whether a browser
// then shows it is up to the desktop.
using UrlOpener = std::function<bool(const std::string& url)>;

// Starts program with the URL as its one argument, without a shell, and does not wait for it.
// The desktop's choice of browser is behind "xdg-open".
UrlOpener ProgramUrlOpener(std::string program = "xdg-open");

}  // namespace engine
