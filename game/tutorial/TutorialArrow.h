#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/LayoutRect.h"

namespace Tromlet {

class TutorialManager;

// The arrow that points at a control, placed beside the target's rectangle.
class TutorialArrow : public engine::Component {
public:
    enum class Direction { Bottom = 0, Top = 1 };

    engine::Ref<engine::LayoutRect> Rect;
    // Extra displacement, canvas units; y runs along the pointing direction.
    engine::Vec2 Offset;
    // The arrow's picture, pointing down; turned over to point up.
    engine::Ref<engine::LayoutRect> Picture;

    void Show(const engine::LayoutRect& target) { Show(target, Direction::Bottom); }
    // Bottom: the arrow stands on the target's top edge pointing down; Top: under its bottom edge.
    void Show(const engine::LayoutRect& target, Direction direction);
    void Hide();
    // The tutorial canvas's rectangle, looked up on first use.
    engine::LayoutRect* Canvas();

protected:
    // The picture bobs back and forth from the target, on unscaled time so it still moves over a
    // paused round.
    void OnFrame() override;

private:
    engine::Ref<engine::LayoutRect> _canvas;
    float _pointing = 1;
};

// On a control: points the arrow at it two frames after its step becomes current.
class TutorialArrowSelect : public engine::Component {
public:
    engine::Ref<engine::LayoutRect> Rect;
    TutorialArrow::Direction Direction = TutorialArrow::Direction::Bottom;
    int Step = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void SetArrow();
    engine::Routine ShowArrowRoutine();

    engine::Ref<TutorialManager> _tutorial;
    int _listener = 0;
};

}  // namespace Tromlet
