#pragma once
#include <string>

namespace engine {
class Settings;
}

namespace Tromlet {

// The identifiers the games service issued for this game's leaderboard and achievements.
class GPGSIds {
public:
    inline static std::string leaderboard_high_score;
    inline static std::string achievement_top_scorer;
    inline static std::string achievement_master_dribbler;
    inline static std::string achievement_crossbar_challenge;
    inline static std::string achievement_collector;
    inline static std::string achievement_talented;

    // Reads "gamesService.<name>" for each; a missing one stays empty with a warning.
    static void LoadSettings(const engine::Settings& settings);
};

}  // namespace Tromlet
