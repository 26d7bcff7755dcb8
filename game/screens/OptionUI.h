#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace Tromlet {

class ConsentSetting;
class HomeUI;

// The options screen: the one volume, the games-service sign-in, the credits, the privacy policy
// and the consent page. Back leaves a section for the main list, and the main list for home.
class OptionUI : public engine::Component {
public:
    engine::Ref<HomeUI> homeUI;
    engine::Ref<engine::Button> Back, Login, Credits, PrivacyPolicy;
    bool AtOption = false;
    bool AtCredits = false;
    bool AtPrivacyPolicy = false;
    bool AtConsent = false;
    // The volume, 0 to 1.
    engine::Ref<engine::Slider> SoundBar;
    engine::Ref<engine::SceneObject> OptionObj;
    engine::Ref<engine::SceneObject> PrivacyPolicyContent;
    // Volume icons: muted, low, high.
    engine::Ref<engine::SceneObject> SoundUI1, SoundUI2, SoundUI3;
    engine::Ref<engine::SceneObject> CreditsObj;
    engine::Ref<Tromlet::ConsentSetting> ConsentSetting;
    // Shown while not signed in to the games service, and while signed in.
    engine::Ref<engine::SceneObject> LoginObj;
    engine::Ref<engine::SceneObject> ConnectedObj;

    // Stores the volume in the device record and applies it to every channel.
    void SyncVolume(float index);
    // The slider's value-changed call: the volume, then the icons.
    void SetVolume();
    void BackClicked();
    void SetActiveConsent(bool isActive);
    void SetButtonGooglePlay();

protected:
    void OnFirstFrame() override;

private:
    void LoginClicked();
    void CreditsClicked();
    void PrivacyPolicyClicked();
    void ToMainList();
};

}  // namespace Tromlet
