#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the desktop games service keeps for each account: the best score on each leaderboard and
// the progress (0 to 100) of each achievement. Kept in one JSON file in the data directory,
// replaced atomically on every change:
//
//   {"format":1,"players":{"<account>":{"scores":{"<id>":12},"achievements":{"<id>":100}}}}
//
// A file that cannot be understood (not that format, or over MaxFileBytes) is set aside as
// "<file>.corrupt-<UTC time>" and the record starts empty, so the game never stops over it. A
// file that exists but cannot be read is left where it is and nothing is written over it for the
// rest of the run. Main thread only.
class GamesRecord {
public:
    static constexpr const char* FileName = "games-service.json";
    static constexpr size_t MaxFileBytes = 1 << 20;

    struct Player {
        std::map<std::string, long long> scores;
        std::map<std::string, double> achievements;
    };

    enum class LoadOutcome { Loaded, Missing, SetAside, Unreadable };

    // An empty path keeps the record in memory only.
    explicit GamesRecord(std::filesystem::path file = {});

    // Reads the file; logs what it did with a damaged or unreadable one.
    LoadOutcome Load();

    // Keeps the higher of the stored and the given score. False when the change could not be
    // written (it still holds for this run).
    bool SubmitScore(const std::string& account, const std::string& leaderboardId, long long score);
    // Keeps the higher progress, clamped to 0..100. False when it could not be written.
    bool SetProgress(const std::string& account, const std::string& achievementId, double progress);

    // The record in the file's format, and the reverse: false, leaving the record as it was, for
    // text that is not that format.
    std::string Text() const;
    bool ReadText(std::string_view text);

    std::optional<long long> BestScore(const std::string& account, const std::string& leaderboardId) const;
    double Progress(const std::string& account, const std::string& achievementId) const;

    const std::filesystem::path& File() const { return _file; }

private:
    bool Save();

    std::filesystem::path _file;
    std::map<std::string, Player> _players;
    // Off when the file could not be read: writing would replace what may still be intact.
    bool _writable = true;
};

}  // namespace engine
