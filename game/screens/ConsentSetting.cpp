/*
 * Keeps three things in step: the consent control, the stored device record and the login
 * manager's idea of the consent. A press asks for the opposite of _isOn; switching on goes
 * straight to SetConsent, while switching off first goes through a selection popup whose confirm
 * listener calls it. The listeners hold a Ref to the page and look it up again when they run, so
 * they do nothing when it no longer resolves.
 */
#include "game/screens/ConsentSetting.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsService.h"
#include "game/data/DataSelf.h"
#include "game/data/DeviceData.h"
#include "game/data/PlayerPrefManager.h"
#include "game/framework/AppServices.h"
#include "game/framework/Manager.h"
#include "game/net/LoginManager.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupSelection.h"

namespace Tromlet {

engine::Button* ConsentSetting::ToggleButton() const {
    return ConsentToggle ? ConsentToggle->Owner().Get<engine::Button>() : nullptr;
}

void ConsentSetting::OnFirstFrame() {
    engine::Ref<ConsentSetting> self(this);
    if (engine::Button* toggle = ToggleButton()) toggle->onClick.AddListener([self] {
        if (ConsentSetting* page = self.Get()) page->ChangeConsent(!page->_isOn);
    });
    if (DeleteDataButton) DeleteDataButton->onClick.AddListener([self] {
        if (ConsentSetting* page = self.Get()) page->DeleteData();
    });
}

// _isOn is set even without a picture control, because the next press asks for its opposite.
void ConsentSetting::ShowControl(bool isOn) {
    _isOn = isOn;
    if (ConsentToggle) ConsentToggle->SetActive(isOn);
}

void ConsentSetting::Show() {
    DataSelf* data = DataSelf::GetInstance();
    // A missing record and a consent that was never stored both read as off.
    bool stored = data && data->Device && data->Device->IsConsentData.value_or(false);
    ShowControl(stored);
    if (Page) Page->SetActive(true);
}

void ConsentSetting::Close() {
    if (Page) Page->SetActive(false);
}

void ConsentSetting::ChangeConsent(bool isOn) {
    if (isOn) {
        SetConsent(true);
        return;
    }
    Manager* hub = Manager::GetInstance();
    // Without the popup manager the question cannot be asked, so consent stays as it was.
    if (!hub || !hub->Popup) return;
    engine::Ref<ConsentSetting> self(this);
    // Rejecting changes nothing: the control still shows consent on.
    hub->Popup->Selection()
        .SetQuestionText("Consent/OptOutQuestion")
        .SetTitleText("Consent/OptOutQuestionTitle")
        .SetBackgroundSize(600, 650)
        .SetConfirmListener([self] {
            if (ConsentSetting* page = self.Get()) page->SetConsent(false);
        })
        .Show();
}

void ConsentSetting::SetConsent(bool isConsent) {
    DataSelf* data = DataSelf::GetInstance();
    // The record changes before SaveTable below, so that the save carries the new value.
    if (data && data->Device) data->Device->IsConsentData = isConsent;
    ShowControl(isConsent);
    Manager* hub = Manager::GetInstance();
    if (hub && hub->PlayerPref) hub->PlayerPref->SaveTable<DeviceData>(true);
    if (hub && hub->Login) hub->Login->SetConsent(isConsent);
}

void ConsentSetting::DeleteData() {
    std::optional<std::string> url;
    if (auto* analytics = GetWorld().GetSystem<engine::AnalyticsService>()) url = analytics->PersonalDataPageUrl();
    AppServices* services = AppServices::Of(GetWorld());
    // Only a link that was really opened ends here; a refused one goes on to the popup.
    if (url && services && services->GetApplication().OpenUrl(*url)) return;
    if (url && !services) engine::Log::Warning("No application to open the personal data page with");
    Manager* hub = Manager::GetInstance();
    if (!hub || !hub->Popup || !hub->Popup->HasInfo()) return;
    // Either no browser took the link, or the page could not be written on this device.
    hub->Popup->Info().SetPhraseText(url ? "NoBrowser" : "NoDataPage").Show();
}

}  // namespace Tromlet
