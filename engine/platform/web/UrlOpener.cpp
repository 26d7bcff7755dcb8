#include "engine/platform/UrlOpener.h"

#include <emscripten.h>

namespace engine {

// In a page the browser itself opens the link, in a new tab; the desktop's program is not used.
UrlOpener ProgramUrlOpener(std::string) {
    return [](const std::string& url) {
        // With noopener the browser answers null even when it opened the tab, so there is nothing
        // to check: a blocked pop-up is the browser's to report.
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
        return true;
    };
}

}  // namespace engine
