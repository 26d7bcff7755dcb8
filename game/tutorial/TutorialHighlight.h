#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace Tromlet {

class TutorialManager;

// On a control: while one of its steps is current the control is lifted out of its screen onto
// the tutorial canvas, so it shows over the tutorial's dimming, and it goes home afterwards.
class TutorialHighlight : public engine::Component {
public:
    // The home parent.
    engine::Ref<engine::SceneObject> Parent;
    engine::Ref<engine::LayoutRect> Rect;
    // Its picture shapes the mask's hole.
    engine::Ref<engine::UiImage> Image;
    std::vector<int> Steps;
    // Topmost on the canvas; otherwise below the two topmost aids.
    bool IsPriority = false;

    // Bound to the control's click: advances when the control's step is current.
    void NextStep();
    // Bound to the control's click: hides the aids, goes home, then a plain "continue".
    void CheckNextStep();
    // Back under the home parent, at its old place among the siblings and its old position.
    void SetOriginParent();
    bool IsLifted() const { return _isChange; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

private:
    bool IsMyStep() const;
    void CheckHighlight();
    engine::Routine LiftRoutine();

    bool _isChange = false;
    int _childIndex = 0;
    engine::Vec2 _originPosition;
    engine::Ref<TutorialManager> _tutorial;
    int _listener = 0;
};

}  // namespace Tromlet
