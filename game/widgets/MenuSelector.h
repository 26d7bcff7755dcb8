#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/framework/Enum.h"

namespace Tromlet {

// One navigable button for a TV remote: its neighbour in each direction, a marker shown while it
// is selected, a slight growth while selected, and its button's click on the confirm key.
class MenuSelector : public engine::Component {
public:
    struct DirectionLink {
        Enum::SelectDirection Direction = Enum::SelectDirection::Left;
        engine::Ref<MenuSelector> Selector;
    };

    std::vector<DirectionLink> Link = {{Enum::SelectDirection::Left, {}},
                                       {Enum::SelectDirection::Right, {}},
                                       {Enum::SelectDirection::Up, {}},
                                       {Enum::SelectDirection::Down, {}}};
    // The selection marker: this selector is selected exactly while it is active in the scene.
    engine::Ref<engine::SceneObject> SelectObject;
    // Clicked by the confirm key.
    engine::Ref<engine::Button> ClickAction;
    // Clicked each time this selector becomes selected (scrolling it into view and the like).
    engine::Ref<engine::Button> SelectAction;
    bool UseScaleAnimation = true;
    float ScalingFactor = 1.2f;
    bool IsForPopup = false;
    // For a popup selector: act whatever the popup stack holds.
    bool IsLastPopup = true;
    // For a popup selector that is not IsLastPopup: act only at exactly this stack depth.
    int PopupStack = 0;
    // Told the new state when SetSelect is asked to notify.
    std::function<void(bool)> OnSelect;

    static constexpr float SCALE_DURATION = 0.1f;

    // Does nothing unless the game runs on a TV.
    void SetSelect(bool isSelect, bool invokeOnSelect);
    // Throws std::out_of_range when Link has no entry for the direction.
    void SetLink(Enum::SelectDirection direction, MenuSelector* selector);
    bool IsSelectActive() const { return SelectObject && SelectObject->ActiveInHierarchy(); }
    engine::Button* GetClickButton() const { return ClickAction.Get(); }

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    void Select(Enum::SelectDirection direction);
    void Click();
    DirectionLink& GetLink(Enum::SelectDirection direction);
    bool CheckPopup() const;
    engine::Routine MoveRoutine(Enum::SelectDirection direction);
    void StartScaling(bool isSelect);
    engine::Routine ScaleRoutine(bool isSelect);

    bool _isAnimConfig = false;
    engine::Vec3 _source;
    engine::Vec3 _target;
};

}  // namespace Tromlet
