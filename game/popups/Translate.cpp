#include "game/popups/Translate.h"

#include "engine/core/World.h"
#include "engine/text/Localization.h"

namespace Tromlet {

// The lookup lives under the service hub and is kept across scenes; including inactive objects
// keeps texts right while the hub's branch is being set up.
std::string Translate(const std::string& key) {
    if (key.empty()) return {};
    engine::World* world = engine::World::Current();
    if (!world) return {};
    engine::Localization* localization = world->FindFirst<engine::Localization>(true);
    return localization ? localization->Get(key) : std::string{};
}

}  // namespace Tromlet
