#pragma once
#include "engine/core/System.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Settings.h"

namespace engine {
class World;
}

namespace Tromlet {

// The platform as the game reaches it from anywhere: the settings the run was started with, the
// application (links, quit) and the device facts. Added to the world once, at start-up.
class AppServices : public engine::System {
public:
    explicit AppServices(engine::Settings settings);

    const engine::Settings& GetSettings() const { return _settings; }
    engine::Application& GetApplication() { return _application; }
    const engine::DeviceInfo& Device() const { return _device; }

    // The world's services; nullptr when none were added (tests of single parts).
    static AppServices* Of(engine::World& world);
    static AppServices* Current();

private:
    engine::Settings _settings;
    engine::Application _application;
    engine::DeviceInfo _device;
};

}  // namespace Tromlet
