/*
 * Keeps the run's settings with the application and device objects built from them, and finds that
 * set through a world.
 */
#include "game/framework/AppServices.h"

#include "engine/core/World.h"

namespace Tromlet {

// Both later members are built from _settings, so it must stay declared first in the class.
AppServices::AppServices(engine::Settings settings)
    : _settings(std::move(settings)), _application(_settings), _device(_settings) {}

AppServices* AppServices::Of(engine::World& world) { return world.GetSystem<AppServices>(); }

AppServices* AppServices::Current() {
    engine::World* world = engine::World::Current();
    return world ? Of(*world) : nullptr;
}

}  // namespace Tromlet
