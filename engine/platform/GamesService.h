#pragma once
#include <functional>
#include <string>

#include "engine/core/System.h"

namespace engine {

// How a sign-in ended, as the games service reports it.
enum class SignInStatus { Success, Canceled, Failed, NotConfigured };

// The platform's name of a status ("Success", "Canceled", ...), as the login log line prints it.
const char* SignInStatusName(SignInStatus status);

// The games service: sign-in, the signed-in player's identity, the leaderboard and achievements.
// Added to the world once as a system; the desktop backend keeps a local profile and its scores
// in the data directory, the headless twin takes its outcomes from the settings and records every
// report for tests. Main thread only: every callback runs on the main thread, never inside the
// call that started it.
class GamesService : public System {
public:
    using SignInCallback = std::function<void(SignInStatus)>;
    using ReportCallback = std::function<void(bool success)>;

    // Prepares the client for a sign-in that asks for the player's e-mail address. Calling it
    // again (a second login run) starts afresh and signs the player out.
    virtual void Initialize() = 0;
    // Starts the sign-in; allowPrompt lets the service ask the player. callback runs once; before
    // Initialize it answers NotConfigured.
    virtual void SignIn(bool allowPrompt, SignInCallback callback) = 0;
    virtual bool IsSignedIn() const = 0;
    // The signed-in player's e-mail address and ID token; empty when not signed in.
    virtual std::string GetEmail() const = 0;
    virtual std::string GetIdToken() const = 0;

    // Reports a score to a leaderboard / progress (0 to 100) of an achievement. callback may be
    // empty; it runs once with the outcome.
    virtual void ReportScore(long long score, const std::string& leaderboardId, ReportCallback callback) = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress, ReportCallback callback) = 0;

    // Opens the service's own display of a leaderboard / of the achievements.
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    virtual void ShowAchievements() = 0;
};

}  // namespace engine
