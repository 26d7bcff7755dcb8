/*
 * Looks the address up on each call and hands it to the application; missing services count as an
 * empty address, so the early return also guards the services pointer used last.
 */
#include "game/widgets/WebsiteButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/AppServices.h"

namespace Tromlet {

void WebsiteButton::OpenWebsite() {
    AppServices* services = AppServices::Of(GetWorld());
    std::string address = services ? services->GetSettings().GetString(SettingKey) : std::string();
    if (address.empty()) {
        engine::Log::Warning(std::string("No website address is set (") + SettingKey + ")");
        return;
    }
    services->GetApplication().OpenUrl(address);
}

}  // namespace Tromlet
