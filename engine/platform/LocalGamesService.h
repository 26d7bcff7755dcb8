#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/GamesPages.h"
#include "engine/platform/GamesRecord.h"
#include "engine/platform/GamesService.h"

namespace engine {

class Canvas;
class Settings;
class World;

// The leaderboards and achievements the game has at the service, with the names its pages show.
struct GamesCatalogue {
    struct Entry {
        std::string id;
        std::string title;
        std::string description;
    };
    std::vector<Entry> leaderboards;
    std::vector<Entry> achievements;

    // From a table of the game's entries, each naming the setting that holds its identifier:
    //   {"leaderboards": [{"setting": "leaderboard_high_score", "title": "...", "description": "..."}],
    //    "achievements": [...]}
    // Identifiers are read from "gamesService.<setting>"; an entry without one is left out with a
    // warning. Throws std::runtime_error for a table of another shape.
    static GamesCatalogue FromTable(const std::string& tableJson, const Settings& settings);

    const Entry* FindLeaderboard(const std::string& id) const;
    const Entry* FindAchievement(const std::string& id) const;
};

// How the local games service behaves; FromSettings reads the "gamesService" keys.
struct GamesServiceOptions {
    // The player's e-mail address; empty: "<system user>@localhost".
    std::string account;
    // False refuses every sign-in (reported as Canceled), to try the paths of a player who is not
    // signed in.
    bool signIn = true;
    // How a sign-in ends when signIn is on; the desktop always succeeds.
    SignInStatus outcome = SignInStatus::Success;
    // The development key the ID token is signed with, and how long a token lasts (seconds).
    std::string idTokenKey;
    int64_t idTokenLifetime = 3600;
    // Where scores and achievements are kept; empty keeps them in memory.
    std::filesystem::path recordFile;
    GamesCatalogue catalogue;
    GamesPageStyle pageStyle;
    // Unix seconds now; the system clock when empty.
    std::function<int64_t()> clock;

    // "gamesService.account", ".signIn", ".idTokenKey", ".idTokenLifetime", and for the headless
    // twin ".headlessOutcome" ("success", "cancelled" or "failed").
    static GamesServiceOptions FromSettings(const Settings& settings, bool headless);
};

// "<name>@localhost" for the user running the game.
std::string LocalProfileAccount();
// Whether text has the shape of an e-mail address: one "@" between non-empty parts, no spaces
// or control characters.
bool LooksLikeEmail(const std::string& text);

// The games service without a remote end: a local profile signs in, the ID token is signed with
// the development key, scores and achievements are kept in a GamesRecord, and the leaderboard and
// achievements are pages drawn by the engine. Callbacks wait for the next frame's input poll.
// While a page is open the back key or a remote's confirm button closes it, and the game sees no
// key at all.
class LocalGamesService : public GamesService {
public:
    LocalGamesService(World& world, GamesServiceOptions options);

    void Initialize() override;
    void SignIn(bool allowPrompt, SignInCallback callback) override;
    bool IsSignedIn() const override { return _signedIn; }
    std::string GetEmail() const override;
    std::string GetIdToken() const override;
    void ReportScore(long long score, const std::string& leaderboardId, ReportCallback callback) override;
    void ReportProgress(const std::string& achievementId, double progress, ReportCallback callback) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void ShowAchievements() override;

    void PollInput(World& world) override;

    // The page on the screen, if any.
    bool IsPageOpen() const;
    void ClosePage();

    const GamesRecord& Record() const { return _record; }
    const GamesServiceOptions& Options() const { return _options; }

protected:
    // The work of the four calls above; each answers whether the service took the call.
    bool SubmitScore(long long score, const std::string& leaderboardId, ReportCallback callback);
    bool SubmitProgress(const std::string& achievementId, double progress, ReportCallback callback);
    bool OpenLeaderboard(const std::string& leaderboardId);
    bool OpenAchievements();
    // Runs fn at the next frame's input poll.
    void Later(std::function<void()> fn);
    int64_t Now() const;

private:
    void Answer(ReportCallback callback, bool success);
    void OpenPage(const GamesPageContent& content);

    World& _world;
    GamesServiceOptions _options;
    GamesRecord _record;
    bool _initialized = false;
    bool _signedIn = false;
    // Grows at every Initialize, so a sign-in still on its way from before does not sign anyone in.
    int _generation = 0;
    std::string _email;
    mutable std::string _idToken;
    mutable int64_t _idTokenExpiry = 0;
    std::vector<std::function<void()>> _later;
    Ref<Canvas> _page;
    bool _warnedKey = false;
};

// The desktop backend: the record lives in the data directory.
class DesktopGamesService : public LocalGamesService {
public:
    DesktopGamesService(World& world, GamesServiceOptions options);
};

// The headless twin: the sign-in outcome comes from the settings, the record stays in memory,
// and every call that reaches the service is written down for tests to read.
class HeadlessGamesService : public LocalGamesService {
public:
    struct Report {
        enum class Kind { Score, Progress, ShowLeaderboard, ShowAchievements };
        Kind kind;
        std::string id;
        double value = 0;
        // Whether the service took it (signed in, known identifier, sensible value).
        bool accepted = false;
    };

    HeadlessGamesService(World& world, GamesServiceOptions options);

    void ReportScore(long long score, const std::string& leaderboardId, ReportCallback callback) override;
    void ReportProgress(const std::string& achievementId, double progress, ReportCallback callback) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void ShowAchievements() override;

    const std::vector<Report>& Reports() const { return _reports; }
    void ClearReports() { _reports.clear(); }
    int SignInCount() const { return _signIns; }
    void SignIn(bool allowPrompt, SignInCallback callback) override;

private:
    std::vector<Report> _reports;
    int _signIns = 0;
};

}  // namespace engine
