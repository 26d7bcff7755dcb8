/*
 * Runs the login as a chain of eight steps, each of which must lead to one Next, at once or from a
 * later callback. Guarded wraps the direct part of a step and Resume the part run in a callback,
 * so an exception is logged and the chain moves on. The steps share _userId, set by the platform
 * sign-in, and _serverToken, so their order matters: the records are loaded before the server's
 * profile is applied, and the consent question needs the device record. Finish lowers the running
 * flag before the waiting callbacks are called.
 */
#include "game/net/LoginManager.h"

#include <chrono>
#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/platform/GamesService.h"
#include "game/data/AnalyticsData.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/PlayerPrefManager.h"
#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/net/RequestData.h"
#include "game/net/RequestManager.h"
#include "game/popups/PopupConsent.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"

namespace Tromlet {
namespace {

// Throws rather than returning null, so that a step without player data ends in the catch of
// Guarded or Resume and the login goes on.
DataSelf& Self() {
    DataSelf* self = DataSelf::GetInstance();
    if (!self) throw std::logic_error("the player data is not there");
    return *self;
}

Manager& Hub() {
    Manager* hub = Manager::GetInstance();
    if (!hub) throw std::logic_error("the service hub is not there");
    return *hub;
}

int64_t DeviceTimeMilliseconds() {
    return engine::WallClock::NowMilliseconds();
}

}  // namespace

engine::GamesService* LoginManager::Games() { return GetWorld().GetSystem<engine::GamesService>(); }

bool LoginManager::IsPlatformLogin() const {
    auto* games = const_cast<LoginManager*>(this)->Games();
    return games && games->IsSignedIn();
}

// Covers only what the step throws before it returns; a callback that comes later runs outside
// this try and needs Resume. If the manager is gone when the step's turn comes, nothing runs.
SequenceAction::Step LoginManager::Guarded(const char* name, void (LoginManager::*step)()) {
    engine::Ref<LoginManager> self(this);
    return SequenceAction::MakeStep([self, name, step] {
        LoginManager* login = self.Get();
        if (!login) return;
        try {
            (login->*step)();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Login step ") + name + " failed: " + e.what());
            login->Next();
        }
    });
}

// Next follows whether or not work threw, so work must not call Next itself, or the sequence would
// advance twice.
void LoginManager::Resume(const char* name, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Login step ") + name + " failed: " + e.what());
    }
    Next();
}

void LoginManager::DoLoginSequence(std::function<void()> onComplete) {
    // Queued before the running check, so a call during a run still gets its callback. An empty
    // function becomes a no-op, because calling an empty std::function throws.
    _onComplete.push_back(onComplete ? std::move(onComplete) : [] {});
    if (IsLoginSequence) return;
    IsLoginSequence = true;
    if (Manager* hub = Manager::GetInstance(); hub && hub->Request) hub->Request->ResetPopupWarnings();

    engine::Ref<LoginManager> self(this);
    _sequence.StartSequence(
        std::vector<SequenceAction::Step>{
            Guarded("ActivatePlatform", &LoginManager::ActivatePlatform),
            Guarded("CheckLocalData", &LoginManager::CheckLocalData),
            Guarded("InitializeServer", &LoginManager::InitializeServer),
            Guarded("CheckServerData", &LoginManager::CheckServerData),
            Guarded("InitializeSelfData", &LoginManager::InitializeSelfData),
            Guarded("PopulateDynamicData", &LoginManager::PopulateDynamicData),
            Guarded("AskConsent", &LoginManager::AskConsent),
            Guarded("Finish", &LoginManager::Finish),
        },
        [self] {
            LoginManager* login = self.Get();
            if (!login) return;
            // Every caller that waited for this run, each once.
            std::vector<std::function<void()>> waiting = std::move(login->_onComplete);
            // The list is emptied before the callbacks run: one that calls DoLoginSequence again
            // adds to the member, not to the vector being walked.
            login->_onComplete.clear();
            for (auto& done : waiting) {
                try {
                    done();
                } catch (const std::exception& e) {
                    engine::Log::Error(std::string("The login's completion failed: ") + e.what());
                }
            }
        });
}

// Goes on by itself on both paths, so a caller returns straight after it and must not call Next.
// Without a popup to close, the step would wait forever, hence the direct Next.
void LoginManager::ShowInfoThenNext(const std::string& phrase) {
    Manager& hub = Hub();
    if (!hub.Popup || !hub.Popup->HasInfo()) {
        engine::Log::Warning("The popup \"" + phrase + "\" could not be shown; the login goes on");
        Next();
        return;
    }
    engine::Ref<LoginManager> self(this);
    hub.Popup->Info()
        .SetPhraseText(phrase)
        .SetButtonListener([self] {
            if (LoginManager* login = self.Get()) login->Next();
        })
        .Show();
}

void LoginManager::ActivatePlatform() {
    engine::GamesService* games = Games();
    if (games) games->Initialize();
    // The game's own lines leave the console; the log file and captures keep them.
    engine::Log::SetConsole(false);

    DataStatic* data = DataStatic::GetInstance();
    if (data && data->IsDeviceHasPlayServices) {
        if (!games) {
            _userId.clear();
            engine::Log::Info(std::string("Google play games service sign in. Success: ") +
                              engine::SignInStatusName(engine::SignInStatus::NotConfigured));
            ShowInfoThenNext("NotLogin");
            return;
        }
        engine::Ref<LoginManager> self(this);
        games->SignIn(true, [self](engine::SignInStatus status) {
            LoginManager* login = self.Get();
            if (!login) return;
            engine::GamesService* service = login->Games();
            // Empty unless signed in, which also clears an id left by a former run.
            login->_userId = service && service->IsSignedIn() ? service->GetEmail() : std::string();
            engine::Log::Info(std::string("Google play games service sign in. Success: ") +
                              engine::SignInStatusName(status));
            // The service's own state decides here; the status passed in is only logged.
            if (login->IsPlatformLogin()) {
                login->Next();
            } else {
                login->ShowInfoThenNext("NotLogin");
            }
        });
        // No Next here: the sequence waits for the sign-in callback.
        return;
    }
    _userId.clear();
    ShowInfoThenNext("NoPlayServices");
}

void LoginManager::CheckLocalData() {
    DataSelf& self = Self();
    if (_hasRun) {
        // A run from the options screen: what is live now is the newest, so it is what gets read.
        PlayerPrefManager& store = *Hub().PlayerPref;
        // Saved before the reload below, which could otherwise put older stored values in place of
        // live changes. The first run skips this, having loaded nothing yet.
        if (self.User) store.SaveTable(*self.User, false);
        if (self.Device) store.SaveTable(*self.Device, true);
    }
    _hasRun = true;
    self.LoadDataFromDevice();
    if (!self.User) {
        self.CreateUser(_userId);
    } else if (self.User->UserId.empty()) {
        // A stored id is kept as it is; only an empty one takes the id of this sign-in.
        self.User->UserId = _userId;
    }
    Next();
}

void LoginManager::InitializeServer() {
    RequestManager& request = *Hub().Request;
    request.Initialize(_userId);
    // Without a sign-in there is no id token to send, so the server token is blanked and the step
    // ends at once.
    if (!IsPlatformLogin()) {
        _serverToken.clear();
        request.SetServerToken("");
        Next();
        return;
    }
    engine::Ref<LoginManager> self(this);
    request.Post<TokenReturnData>(Const::AUTH_LOGIN, std::make_shared<TokenRequestData>(Games()->GetIdToken()),
                                  [self](const TokenReturnData& answer) {
                                      LoginManager* login = self.Get();
                                      if (!login) return;
                                      login->Resume("InitializeServer", [&] {
                                          // An error leaves an empty token rather than the one
                                          // from an earlier run.
                                          login->_serverToken = answer.Error == 0 ? answer.token : std::string();
                                          Hub().Request->SetServerToken(login->_serverToken);
                                      });
                                  });
}

// Asks for the profile and, if the server does not know the player, posts a second request to
// create it. Whichever answer comes last calls Resume, so the sequence advances once.
void LoginManager::CheckServerData() {
    engine::Ref<LoginManager> self(this);
    Hub().Request->Post<UserReturnData>(Const::USER_GET_PROFILE, nullptr, [self](const UserReturnData& answer) {
        LoginManager* login = self.Get();
        if (!login) return;
        if (answer.Error == static_cast<int>(Error::Type::UserNotExist)) {
            Hub().Request->Post<UserReturnData>(
                Const::USER_CREATE_PROFILE, nullptr, [self](const UserReturnData& created) {
                    LoginManager* again = self.Get();
                    if (!again) return;
                    again->Resume("CheckServerData", [&] {
                        if (created.Error == 0) {
                            Self().SetUserDataFromServer(created);
                        } else {
                            // The local record stays; the server learns of the player at the next login.
                            engine::Log::Warning("Unexpected error. Error:" + std::to_string(created.Error));
                        }
                    });
                });
            return;
        }
        login->Resume("CheckServerData", [&] {
            if (answer.Error == 0) {
                Self().SetUserDataFromServer(answer);
            } else {
                engine::Log::Warning("Unexpected error. Error:" + std::to_string(answer.Error));
            }
        });
    });
}

void LoginManager::InitializeSelfData() {
    engine::Ref<LoginManager> self(this);
    Hub().Request->Post<TimeReturnData>(Const::UTILITY_GET_TIME, nullptr, [self](const TimeReturnData& answer) {
        LoginManager* login = self.Get();
        if (!login) return;
        login->Resume("InitializeSelfData", [&] {
            // An answer without an error can still lack a timestamp, so both are tested; otherwise
            // the device clock in milliseconds starts the game time.
            const bool fromServer = answer.Error == 0 && answer.timestamp.has_value();
            Self().CreateTime(fromServer ? *answer.timestamp : DeviceTimeMilliseconds());
        });
    });
}

void LoginManager::PopulateDynamicData() {
    DataSelf& self = Self();
    Manager& hub = Hub();
    // An id still empty after the profile step is filled from the sign-in and saved at once; with
    // no sign-in id there is nothing to write.
    if (self.User && self.User->UserId.empty() && !_userId.empty()) {
        self.User->UserId = _userId;
        hub.PlayerPref->SaveTable(*self.User, false);
    }
    hub.Audio->SyncVolume();
    // The client's token, not this run's: a renewal during the login replaced the older one.
    _serverToken = hub.Request->ServerToken();
    if (self.Device) {
        self.Device->ServerToken = _serverToken;
        hub.PlayerPref->SaveTable(*self.Device, true);
    }
    Next();
}

void LoginManager::AskConsent() {
    DataSelf& self = Self();
    DataStatic* data = DataStatic::GetInstance();
    if (!self.Device) throw std::logic_error("there is no device record");
    // An answer the player gave, here or in Options, is kept on every kind of device.
    if (self.Device->IsConsentData.has_value()) {
        // A stored refusal counts as an answer too: has_value() is true for an optional holding
        // false, and that false is passed on here.
        SetConsent(*self.Device->IsConsentData);
        Next();
        return;
    }
    // Without play services there is no question to ask: consent is taken as given until the
    // player says otherwise in Options.
    if (!data || !data->IsDeviceHasPlayServices) {
        self.Device->IsConsentData = true;
        SetConsent(true);
        Next();
        return;
    }
    engine::Ref<LoginManager> login(this);
    // The popup keeps its callback for later answers; this run takes the first one only.
    auto answered = std::make_shared<bool>(false);
    Hub().Popup->Consent().Show([login, answered](bool isConsent) {
        LoginManager* manager = login.Get();
        // A second answer would run Resume again and push the sequence past a step that has not
        // finished.
        if (!manager || *answered) return;
        *answered = true;
        manager->Resume("AskConsent", [&] {
            DataSelf& data = Self();
            data.Device->IsConsentData = isConsent;
            Hub().PlayerPref->SaveTable(*data.Device, true);
            manager->SetConsent(isConsent);
        });
    });
}

void LoginManager::Finish() {
    // Lowered before Next, so a callback that calls DoLoginSequence is not turned away as if this
    // run were still going.
    IsLoginSequence = false;
    Next();
}

void LoginManager::SetConsent(bool isConsent) {
    engine::Log::Info(std::string("Set User Consent: ") + (isConsent ? "True" : "False"));
    AnalyticsData::SetConsent(isConsent);
    // Analytics gets the answer even when there is no hub or ads manager.
    if (Manager* hub = Manager::GetInstance(); hub && hub->Ads) hub->Ads->SetConsent(isConsent);
}

}  // namespace Tromlet
