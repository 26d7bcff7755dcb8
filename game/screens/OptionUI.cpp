/*
 * Runs the options screen as a main list with sections, where the At flags record what is open and
 * BackClicked reads them to decide what to close. Volume changes go to the device record and the
 * audio manager at once, but reach storage only through SaveDevice, on Back or before a sign-in.
 * The sign-in runs in the login manager, and its callback refreshes the login and connected
 * objects.
 */
#include "game/screens/OptionUI.h"

#include "game/data/DataSelf.h"
#include "game/data/DeviceData.h"
#include "game/data/PlayerPrefManager.h"
#include "game/framework/Manager.h"
#include "game/gameplay/RoundCalls.h"
#include "game/net/LoginManager.h"
#include "game/screens/ConsentSetting.h"
#include "game/screens/HomeUI.h"
#include "game/services/AudioManager.h"

namespace Tromlet {

namespace {
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
void SaveDevice() {
    Manager* hub = Manager::GetInstance();
    if (hub && hub->PlayerPref) hub->PlayerPref->SaveTable<DeviceData>(true);
}
}  // namespace

void OptionUI::OnFirstFrame() {
    engine::Ref<OptionUI> self(this);
    auto bind = [self](const engine::Ref<engine::Button>& button, void (OptionUI::*handler)()) {
        if (button) button->onClick.AddListener([self, handler] {
            if (OptionUI* o = self.Get()) (o->*handler)();
        });
    };
    bind(Back, &OptionUI::BackClicked);
    bind(Login, &OptionUI::LoginClicked);
    bind(Credits, &OptionUI::CreditsClicked);
    bind(PrivacyPolicy, &OptionUI::PrivacyPolicyClicked);
    SetButtonGooglePlay();
}

void OptionUI::SyncVolume(float index) {
    DataSelf* data = DataSelf::GetInstance();
    // The record is written first because the audio manager's SyncVolume is given no value.
    if (data && data->Device) data->Device->BGM = index;
    Manager* hub = Manager::GetInstance();
    if (hub && hub->Audio) hub->Audio->SyncVolume();
}

void OptionUI::SetVolume() {
    if (!SoundBar) return;
    float v = SoundBar->Value();
    // Applied before the icons are chosen, so the sound follows the slider at any value. For the
    // icons, 0 shows the first, 0.3 the second and 0.8 the third.
    SyncVolume(v);
    // Exactly 0.5 belongs to neither range: the icons keep what they showed.
    if (v <= 0) {
        SetShown(SoundUI1, true);
        SetShown(SoundUI2, false);
        SetShown(SoundUI3, false);
    } else if (v < 0.5f) {
        SetShown(SoundUI1, false);
        SetShown(SoundUI2, true);
        SetShown(SoundUI3, false);
    } else if (v > 0.5f) {
        SetShown(SoundUI1, false);
        SetShown(SoundUI2, false);
        SetShown(SoundUI3, true);
    }
}

// Leaves the policy content and AtConsent alone, so BackClicked hides the policy itself and the
// consent page returns through SetActiveConsent instead.
void OptionUI::ToMainList() {
    SetShown(OptionObj, true);
    SetShown(CreditsObj, false);
    AtOption = true;
    AtCredits = false;
    AtPrivacyPolicy = false;
}

void OptionUI::BackClicked() {
    Round::PlaySound(Enum::Sound::CloseButton);
    // A changed volume reaches storage here.
    SaveDevice();
    // One press goes back one step, and the first flag found true decides. From the credits, the
    // first press returns to the main list and the second goes home.
    if (AtOption) {
        if (HomeUI* home = homeUI.Get()) {
            SetShown(home->homeUI, true);
            SetShown(home->LineUI, true);
            SetShown(home->OptionUI, false);
            home->InOptionUI = false;
        }
    } else if (AtCredits) {
        ToMainList();
    } else if (AtPrivacyPolicy) {
        SetShown(PrivacyPolicyContent, false);
        ToMainList();
    } else if (AtConsent) {
        SetActiveConsent(false);
    }
}

void OptionUI::LoginClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    Manager* hub = Manager::GetInstance();
    // A player already signed in has nothing to do, so the login sequence is not run again.
    if (!hub || !hub->Login || hub->Login->IsPlatformLogin()) return;
    // The second run reloads the records from the store: what changed here must be there first.
    SaveDevice();
    engine::Ref<OptionUI> self(this);
    hub->Login->DoLoginSequence([self] {
        // The sequence may finish after this screen is gone, so the reference is checked before
        // use.
        if (OptionUI* o = self.Get()) o->SetButtonGooglePlay();
    });
}

void OptionUI::CreditsClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    // The flags must change together with the objects, or Back would close the wrong section.
    AtOption = false;
    AtCredits = true;
    AtPrivacyPolicy = false;
    SetShown(OptionObj, false);
    SetShown(CreditsObj, true);
}

void OptionUI::PrivacyPolicyClicked() {
    Round::PlaySound(Enum::Sound::ClickButton);
    AtOption = false;
    AtCredits = false;
    AtPrivacyPolicy = true;
    SetShown(OptionObj, false);
}

// Opens or closes the consent page and sets the main list to the opposite. Passing false leaves
// AtOption true and AtConsent false, so the next Back goes home.
void OptionUI::SetActiveConsent(bool isActive) {
    if (ConsentSetting) {
        if (isActive)
            ConsentSetting->Show();
        else
            ConsentSetting->Close();
    }
    SetShown(OptionObj, !isActive);
    SetShown(CreditsObj, false);
    SetShown(PrivacyPolicyContent, false);
    AtCredits = false;
    AtPrivacyPolicy = false;
    AtOption = !isActive;
    AtConsent = isActive;
}

void OptionUI::SetButtonGooglePlay() {
    Manager* hub = Manager::GetInstance();
    // Without a login manager the player counts as signed out, so the login object is shown. The
    // two objects always get opposite states.
    bool signedIn = hub && hub->Login && hub->Login->IsPlatformLogin();
    SetShown(LoginObj, !signedIn);
    SetShown(ConnectedObj, signedIn);
}

}  // namespace Tromlet
