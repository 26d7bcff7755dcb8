#pragma once
#include "app/SceneDump.h"
#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace kickvane {

// A small scene at build index 0 for the harness tests: enough objects to show the
// harness at work. Taps are logged as "tap N" with their tap count and move the marker to the
// finger; the back key ends the run.
void RegisterDemoScene(engine::World& world);

// Adds the demo components' state to a scene dump.
void DescribeDemoComponent(const engine::Component& component, engine::JsonValue& entry);

// Logs each touch as it lands and follows it.
class TapLogger : public engine::Component {
public:
    int Taps() const { return _taps; }
    int LastTapCount() const { return _lastTapCount; }

protected:
    void OnFrame() override;

private:
    int _taps = 0;
    int _lastTapCount = 0;
};

// Quits when the back key goes down.
class BackKeyQuit : public engine::Component {
protected:
    void OnFrame() override;
};

}  // namespace kickvane
