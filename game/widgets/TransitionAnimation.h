#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutRect.h"

namespace Tromlet {

// Slides a UI element from where it was created by Distance in one direction over Duration.
class TransitionAnimation : public engine::Component {
public:
    enum class Direction : int { Up = 0, Down = 1, Right = 2, Left = 3 };

    Direction Type = Direction::Up;
    float Distance = 0;
    float Duration = 0;
    engine::Ref<engine::LayoutRect> Rect;

    // Every play starts from the origin, wherever the element is.
    void Play();
    void ResetAnimation();

    engine::Vec3 Origin() const { return _origin; }

protected:
    void OnCreate() override;

private:
    engine::Vec3 TargetPosition() const;
    engine::Routine SlideRoutine(engine::Vec3 target);

    engine::Vec3 _origin;
};

}  // namespace Tromlet
