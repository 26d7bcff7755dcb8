/*
 * Finds the link under a click, logs a shortened form and hands the full one to the application.
 */
#include "game/widgets/OpenHyperlinks.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/AppServices.h"

namespace Tromlet {

std::string OpenHyperlinks::LinkForLog(const std::string& link) {
    // Lowering just the first seven characters is enough to match the scheme in any letter case.
    std::string lower = link.substr(0, 7);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "mailto:") return link.substr(0, 7) + "(hidden)";
    // Cuts at the first ? or # but keeps that sign, so page?id=5 is logged as page?(hidden).
    size_t query = link.find_first_of("?#");
    if (query != std::string::npos) return link.substr(0, query) + link[query] + "(hidden)";
    return link;
}

void OpenHyperlinks::OnPointerClick(engine::PointerEvent& event) {
    if (!IsActiveAndEnabled() || !Text) return;
    std::string link = Text->LinkAt(event.position);
    if (link.empty()) return;
    engine::Log::Info("Open URL " + LinkForLog(link));
    AppServices* services = AppServices::Of(GetWorld());
    if (!services) {
        engine::Log::Warning("No application to open a link with");
        return;
    }
    services->GetApplication().OpenUrl(link);
}

}  // namespace Tromlet
