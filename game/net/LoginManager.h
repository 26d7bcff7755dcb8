#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/SequenceAction.h"

namespace engine {
class GamesService;
}

namespace Tromlet {

// Brings the player from start-up to a playable state: games-service sign-in, the local records
// (loaded or created), the game server's login and profile, the server's time as the game clock,
// the stored volume and session token, and the data consent. Every step has a fallback, so the
// sequence always completes; without the games service or the server the game plays on its
// local records.
class LoginManager : public engine::Component {
public:
    // True from the start of DoLoginSequence until its last step; the request client shows each
    // kind of error popup only once meanwhile.
    bool IsLoginSequence = false;

    // Runs the steps in order; onComplete (may be empty) runs once, after the last. Called while
    // a run is under way it starts nothing: onComplete then runs when that run ends.
    void DoLoginSequence(std::function<void()> onComplete);

    // Whether the games service reports the player signed in.
    bool IsPlatformLogin() const;
    bool GetUserLogin() const { return IsPlatformLogin(); }

    // Passes the player's data-consent answer to the analytics events and to the ads.
    void SetConsent(bool isConsent);

private:
    void ActivatePlatform();
    void CheckLocalData();
    void InitializeServer();
    void CheckServerData();
    void InitializeSelfData();
    void PopulateDynamicData();
    void AskConsent();
    void Finish();

    // The information popup with the phrase, whose close goes on to the next step.
    void ShowInfoThenNext(const std::string& phrase);
    void Next() { _sequence.NextSequence(); }
    // The rest of a step, run from a callback: a failure is logged and the sequence goes on.
    void Resume(const char* name, const std::function<void()>& work);
    // A step's failure is logged and the sequence goes on: the player must reach the game.
    SequenceAction::Step Guarded(const char* name, void (LoginManager::*step)());
    engine::GamesService* Games();

    SequenceAction _sequence;
    std::string _userId;
    std::string _serverToken;
    std::vector<std::function<void()>> _onComplete;
    // A run has loaded the records once: a later run saves the live ones before reloading.
    bool _hasRun = false;
};

}  // namespace Tromlet
