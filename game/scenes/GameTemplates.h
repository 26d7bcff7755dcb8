#pragma once

namespace engine {
class World;
}

namespace Tromlet {

// Registers the templates the start-up instantiates by address: the full-screen loading indicator
// "LoadingFront", the small one "LoadingBack" and the phrase lookup "Localization".
void RegisterGameTemplates(engine::World& world);

}  // namespace Tromlet
