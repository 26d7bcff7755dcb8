#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/widgets/ToggleObject.h"

namespace Tromlet {

// The consent page of the options screen: a two-state control showing whether the player lets
// the game collect data, and a button that opens the page of what the analytics service holds.
// Switching consent off asks first; switching it on does not.
class ConsentSetting : public engine::Component {
public:
    // The two-state picture control. A press on the button of its object asks for the other state.
    engine::Ref<ToggleObject> ConsentToggle;
    engine::Ref<engine::Button> DeleteDataButton;
    // The page itself.
    engine::Ref<engine::SceneObject> Page;

    // The control set to the stored consent (off when none is stored), and the page shown.
    void Show();
    void Close();
    // What the control asks for.
    void ChangeConsent(bool isOn);
    // Stores the consent, shows it and hands it to the analytics and the ads.
    void SetConsent(bool isConsent);
    // Opens the personal data page in the browser, or tells the player it could not be had.
    void DeleteData();

    bool ControlIsOn() const { return _isOn; }
    // The button that turns the control, on the control's own object.
    engine::Button* ToggleButton() const;

protected:
    void OnFirstFrame() override;

private:
    void ShowControl(bool isOn);
    bool _isOn = false;
};

}  // namespace Tromlet
