#pragma once

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace Tromlet {

class GameScreen;

// The round's pieces as templates: "CameraRig", "Pitch", "RoundBall", "GoalGate", "TapMarker",
// "RoundHud", "GoalCelebration", "ResultScreen", "HomeScreen", "TutorialPages".
void RegisterRoundTemplates(engine::World& world);

// Instantiates the round's templates into the game scene and wires them to each other and to the
// game screen (when given), as a scene file would.
void BuildRound(engine::Scene& scene, GameScreen* screen);

// Layout of the pitch, in world units. The pitch lies in the x-z plane, +z up the screen.
namespace Pitch {
constexpr float kCentreX = -0.9f;      // the gate's band is centred here
constexpr float kGroundY = 5.04f;      // top of the turf
constexpr float kBallRadius = 0.46f;   // the ball's centre sits at the tap height, 5.5
constexpr float kWidth = 10.0f;        // what the camera spans
constexpr float kTouchline = 4.35f;    // from the centre to the painted touchline, where the walls stand
constexpr float kSegmentLength = 9.981f;  // five segments make the pitch's 49.905
constexpr float kRigHeight = 20.0f;    // the camera rig, well above anything that collides
constexpr float kMouthHalfWidth = 1.75f;
constexpr float kGoalDepth = 1.2f;       // from the goal line to the back of the net
constexpr float kGateRestZ = 3.5f;       // where the goal stands ahead of the camera rig
constexpr float kBallRestZ = -4.5f;      // where the ball starts, behind the rig's centre
// Layer of the effects the interface camera draws over the pitch.
constexpr int kEffectsLayer = 5;
}  // namespace Pitch

}  // namespace Tromlet
