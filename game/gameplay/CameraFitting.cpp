/*
 * Sets orthographic camera sizes, which are half the visible height, from the shape of the screen.
 * CameraHandler refits its camera every frame, so a size written to that camera by another
 * component does not last, while Camera2d and camerafit work once on their first frame.
 * CameraMotor2 sizes nothing: it glides its own object and moves obstacles in turn.
 */
#include "game/gameplay/CameraFitting.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/FieldActors.h"

namespace Tromlet {

void CameraUI::ChangeCameraUISize() {
    if (MainCamera && cameraUI) cameraUI->orthographicSize = MainCamera->orthographicSize;
}

// For a sceneWidth of 10, a 1080x2400 screen gives 5 * 2.22 = 11.1, and a 1920x1080 one is held at
// 5 * 1.78 = 8.9.
float CameraHandler::SizeFor(float sceneWidth, float screenWidth, float screenHeight) {
    if (screenWidth <= 0) return 0;
    // A screen wider than 9:16 still shows the height a 9:16 one would (the pitch runs on at
    // the sides), so the goal and the ball stay in view in landscape and at 4:3.
    return 0.5f * sceneWidth * std::max(screenHeight / screenWidth, kPortraitHeightPerWidth);
}

void CameraHandler::OnFirstFrame() { _camera = Owner().Get<engine::Camera>(); }

void CameraHandler::OnFrame() {
    if (!_camera) return;
    engine::Screen screen = engine::RenderSystem::ScreenOf(GetWorld());
    _camera->orthographicSize = SizeFor(sceneWidth, float(screen.width), float(screen.height));
}

void Camera2d::ChangeOrto() {
    engine::Screen screen = engine::RenderSystem::ScreenOf(GetWorld());
    float size = Height / 200.0f;
    for (engine::ScreenOrientation o : OrientationArray)
        if (o == screen.orientation) {
            // The factor is 1 when the screen has the reference shape; at 1080x2160 it is 0.5625 -
            // 0.5 + 1 = 1.0625, turning 9.6 into 10.2.
            size *= float(Widht) / float(Height) - float(screen.width) / float(screen.height) + 1;
            break;
        }
    for (auto& camera : CameraArray)
        if (camera) camera->orthographicSize = size;
}

void camerafit::OnFirstFrame() {
    if (!rink || !cam) return;
    engine::Screen screen = engine::RenderSystem::ScreenOf(GetWorld());
    float a = float(screen.width) / float(screen.height);
    engine::Vec3 extent = rink->Bounds().size;
    float height = extent.z;
    float p = height > 0 ? extent.x / height : 1;
    // A pitch 10 wide and 20 high has p = 0.5: a screen with a = 0.5625 gives 10, and a narrower
    // one with a = 0.45 gives 11.1 so the width still fits.
    cam->orthographicSize = a >= p ? height / 2 : (p / a) * height / 2;
    if (static_cast<double>(cam->orthographicSize) == 6.080256 && Kickvane) {
        engine::Transform& t = Kickvane->GetTransform();
        t.SetLocalScale(t.LocalScale() + engine::Vec3{0.8f, 0.8f, 0.8f});
    }
}

void CameraMotor2::OnFrame() {
    engine::Transform& t = GetTransform();
    // Each frame covers a share of the distance left; the clamp stops a long frame from
    // overshooting.
    t.SetPosition(engine::Lerp(t.Position(), Forward, engine::Clamp01(speed * GetWorld().GetTime().DeltaTime())));
    // Must come before the arrays are indexed, as they hold six entries. The frame that resets i
    // moves no obstacle.
    if (i >= 6) {
        i = 0;
        return;
    }
    // The turn stays with this obstacle until its detector clears.
    if (obstacleDetectors[i] && obstacleDetectors[i]->isCameraHere) return;
    engine::Log::Debug(std::to_string(i) + " pindah");
    if (engine::SceneObject* obstacle = ObstacleObject[i].Get()) {
        engine::Transform& ot = obstacle->GetTransform();
        engine::Vec3 p = ot.Position();
        float x = GetWorld().Random().Range(-size.x / 2, size.x / 2);
        ot.SetPosition({x, p.y, p.z + 15.006f});
        RandomPos = {x, 0, 15.006f};
        engine::Log::Debug(std::to_string(x));
        engine::Log::Debug(std::to_string(RandomPos.x));
    }
    i += 1;
}

}  // namespace Tromlet
