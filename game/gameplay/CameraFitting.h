#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

class ObstacleDetector;

namespace Tromlet {

// Keeps the interface camera's size equal to the main camera's, so interface effects placed
// over the pitch line up with it.
class CameraUI : public engine::Component {
public:
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Camera> cameraUI;

    void ChangeCameraUISize();
};

// Fits its camera so that exactly sceneWidth world units span the screen's width, or on a
// screen wider than 9:16 the height that a 9:16 screen shows. The scene fits its cameras with
// this one.
class CameraHandler : public engine::Component {
public:
    // Height per width of the portrait screen the round is laid out for.
    static constexpr float kPortraitHeightPerWidth = 16.0f / 9.0f;
    float sceneWidth = 10;

    // The orthographic size (half the visible height) for a screen in pixels.
    static float SizeFor(float sceneWidth, float screenWidth, float screenHeight);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Camera> _camera;
};

// Sizes cameras from a reference screen height, corrected for the width in some orientations.
class Camera2d : public engine::Component {
public:
    std::vector<engine::Ref<engine::Camera>> CameraArray;
    int Widht = 1080;
    int Height = 1920;
    std::vector<engine::ScreenOrientation> OrientationArray;

    void ChangeOrto();

protected:
    void OnFirstFrame() override { ChangeOrto(); }
};

// Sizes the camera so the pitch picture fills the screen's height or width.
class camerafit : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> rink;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::SceneObject> Kickvane;

protected:
    void OnFirstFrame() override;
};

// An alternative rig mover: glides towards a fixed point and moves obstacles ahead instead of
// pitch segments.
class CameraMotor2 : public engine::Component {
public:
    float speed = 1;
    engine::Vec3 Forward;
    std::array<engine::Ref<::ObstacleDetector>, 6> obstacleDetectors;
    std::array<engine::Ref<engine::SceneObject>, 6> ObstacleObject;
    int i = 0;
    engine::Vec3 size;
    engine::Vec3 RandomPos;

protected:
    void OnFrame() override;
};

}  // namespace Tromlet
