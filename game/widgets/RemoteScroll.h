#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollView.h"

namespace Tromlet {

class PopupBase;

// Up and Down scroll a long text on a TV, where there is no finger to drag it with. Inside a popup
// the keys are taken only while that popup is the top one; outside, only while no popup is open.
class RemoteScroll : public engine::Component {
public:
    engine::Ref<engine::ScrollView> Scroll;
    // The popup the view belongs to; empty for a view on a screen.
    engine::Ref<PopupBase> Popup;
    // Share of the visible height one key press moves the text by.
    float PageShare = 0.6f;

    // Moves the text by `pages` key presses: positive towards the top, negative towards the end.
    void ScrollBy(float pages);

protected:
    void OnFrame() override;

private:
    bool HasTheKeys() const;
};

}  // namespace Tromlet
