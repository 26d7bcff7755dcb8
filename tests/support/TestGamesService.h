/*
 * Queues sign-in callbacks and answers them on the next PollInput with the outcome the test chose;
 * the e-mail, the ID token and the result of both reports then follow the signed-in flag.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/platform/GamesService.h"

namespace testsupport {

// A games service for tests: the sign-in ends as the test says, on the frame after it started,
// and every call is counted.
class TestGamesService : public engine::GamesService {
public:
    // Read when PollInput runs, so a test can still change it after SignIn.
    engine::SignInStatus outcome = engine::SignInStatus::Success;
    std::string email = "player@example.com";
    std::string idToken = "id-token-of-the-player";

    int initializeCount = 0;
    int signInCount = 0;

    void Initialize() override {
        ++initializeCount;
        _signedIn = false;
    }
    void SignIn(bool, SignInCallback callback) override {
        ++signInCount;
        _pending.push_back(std::move(callback));
    }
    bool IsSignedIn() const override { return _signedIn; }
    std::string GetEmail() const override { return _signedIn ? email : std::string(); }
    std::string GetIdToken() const override { return _signedIn ? idToken : std::string(); }
    void ReportScore(long long, const std::string&, ReportCallback callback) override {
        if (callback) callback(_signedIn);
    }
    void ReportProgress(const std::string&, double, ReportCallback callback) override {
        if (callback) callback(_signedIn);
    }
    void ShowLeaderboard(const std::string&) override {}
    void ShowAchievements() override {}

    void PollInput(engine::World&) override {
        // The queue is emptied before any callback runs, so a callback that calls SignIn again
        // waits for the next poll and cannot disturb this loop.
        std::vector<SignInCallback> due = std::move(_pending);
        _pending.clear();
        for (auto& callback : due) {
            // Set before the callback, which may already ask IsSignedIn or GetIdToken.
            _signedIn = outcome == engine::SignInStatus::Success;
            callback(outcome);
        }
    }

private:
    bool _signedIn = false;
    std::vector<SignInCallback> _pending;
};

}  // namespace testsupport
