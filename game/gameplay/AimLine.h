#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Collider;
}

namespace Tromlet {

class TapArea;

// Shows what a kick from under the finger would do before it is made: a line from the ball, the
// way the kick pushes it (away from the finger), to the first thing the ball would meet. A point
// out of the kick's reach turns the ring red and draws no line. On a desktop the mouse pointer
// aims the same way before any click. After a kick the line stays where it was and fades out.
// It reads the touches the tap area reads and changes nothing of the kick itself.
class AimLine : public engine::Component {
public:
    engine::Ref<TapArea> Tap;
    // Each piece is a flat picture of one world unit each way before its scale (or its plain
    // stand-in quad): a strip whose picture's up runs along the kick, stretched from the ball to
    // the end; the ball's outline where it would first meet something; the ring under the mouse
    // pointer (and under a finger out of reach). Under a finger the tap area's own marker is
    // tinted as well.
    engine::Ref<engine::SceneObject> Line;
    engine::Ref<engine::SceneObject> End;
    engine::Ref<engine::SceneObject> Ring;
    engine::Ref<engine::SceneObject> TapMarker;
    float BallRadius = 0.46f;   // world units
    float LineWidth = 0.26f;    // world units
    float MaxLength = 30;       // world units the path is followed at most
    float FadeSeconds = 0.5f;   // after a kick
    engine::Color InReach = engine::Color::FromBytes(255, 236, 140);
    engine::Color OutOfReach = engine::Color::FromBytes(255, 70, 70);

    struct Path {
        bool inReach = false;
        engine::Vec3 aim;    // the tap point, at the tap area's height
        engine::Vec3 start;  // the ball's centre
        engine::Vec3 end;    // the ball's centre where it first meets something (start when out of reach)
        engine::Collider* first = nullptr;  // what it meets; nullptr when nothing within MaxLength
    };

    // What a kick from a tap at this screen point would do now.
    Path PathFrom(engine::Vec2 screenPoint);
    // What is drawn: the path, and whether the line shows (and how strongly).
    const Path& Shown() const { return _shown; }
    bool LineShown() const;
    float LineAlpha() const { return _alpha; }
    // The colour a piece is drawn in (its picture's tint, or its stand-in's colour).
    static engine::Color ColourOf(const engine::SceneObject& piece);

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    // The finger on the screen; else the mouse pointer once it has moved, while no kick fades.
    std::optional<engine::Vec2> Pointer(bool& fromMouse);
    void Draw(bool ringShown);
    void Hide();

    Path _shown;
    float _alpha = 0;
    float _fade = 0;
    int _kicksSeen = 0;
    std::optional<engine::Vec2> _mouseStart;
    bool _mouseMoved = false;
};

}  // namespace Tromlet
