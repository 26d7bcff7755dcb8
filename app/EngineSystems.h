#pragma once

namespace kickvane {

struct RunContext;

// Adds the engine's systems that come after input: the asset loader, HTTP, drawing, the UI's
// pointer routing and sound, each with its headless backend when the run is headless; and fills in
// the harness hooks they answer (screenshots, where a UI element is on the screen, label texts).
void AddEngineSystems(RunContext& context);

}  // namespace kickvane
