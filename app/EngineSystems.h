#pragma once
#include <filesystem>

namespace engine {
class GamesService;
class Settings;
class World;
}  // namespace engine

namespace kickvane {

struct RunContext;

// Adds the engine's systems that come after input: the asset loader, HTTP, drawing, the UI's
// pointer routing and sound, each with its headless backend when the run is headless; and fills in
// the harness hooks they answer (screenshots, where a UI element is on the screen, label texts).
void AddEngineSystems(RunContext& context);

// The games service with the game's leaderboards and achievements (the table in the assets, the
// identifiers in the settings): the headless twin, or the desktop backend keeping its record in
// dataDir (the --data-dir value; empty for the per-user folder).
engine::GamesService& AddGamesService(engine::World& world, const engine::Settings& settings, bool headless,
                                      const std::filesystem::path& dataDir, const std::filesystem::path& assetRoot);

}  // namespace kickvane
