/*
 * Fills the static identifiers from the settings, one key per field, so LoadSettings has to run
 * before anything reads them.
 */
#include "game/framework/GPGSIds.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace Tromlet {
namespace {

// The field is overwritten even when the setting is empty, so a second load can clear an earlier
// value. The warning gives the full key, such as gamesService.achievement_collector.
void Read(const engine::Settings& settings, const char* name, std::string& field) {
    std::string key = std::string("gamesService.") + name;
    field = settings.GetString(key);
    if (field.empty()) engine::Log::Warning("The games-service identifier " + key + " is not set");
}

}  // namespace

void GPGSIds::LoadSettings(const engine::Settings& settings) {
    Read(settings, "leaderboard_high_score", leaderboard_high_score);
    Read(settings, "achievement_top_scorer", achievement_top_scorer);
    Read(settings, "achievement_master_dribbler", achievement_master_dribbler);
    Read(settings, "achievement_crossbar_challenge", achievement_crossbar_challenge);
    Read(settings, "achievement_collector", achievement_collector);
    Read(settings, "achievement_talented", achievement_talented);
}

}  // namespace Tromlet
