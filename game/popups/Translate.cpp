#include "game/popups/Translate.h"

#include "engine/text/Localization.h"
#include "game/data/DataSelf.h"

namespace Tromlet {

// The lookup is the one the player data owner made; before it exists texts read empty.
std::string Translate(const std::string& key) {
    if (key.empty()) return {};
    DataSelf* owner = DataSelf::Existing();
    engine::Localization* localization = owner ? owner->Localization.Get() : nullptr;
    return localization ? localization->Get(key) : std::string{};
}

}  // namespace Tromlet
