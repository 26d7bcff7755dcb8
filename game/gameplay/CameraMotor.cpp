#include "game/gameplay/CameraMotor.h"

#include <limits>

#include "engine/core/World.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"

namespace Tromlet {

void CameraMotor::OnFrame() {
    // A smoothing time of five frames: the glide takes as many frames at any frame rate.
    float dt = GetWorld().GetTime().DeltaTime();
    engine::Transform& t = GetTransform();
    t.SetPosition(engine::SmoothDamp(t.Position(), CamPos, velocity, 5 * dt,
                                     std::numeric_limits<float>::infinity(), dt));
    CameraMechanism();
}

void CameraMotor::CameraMechanism() {
    if (!GoalEf || !GoalEf->Goal || !GoalEf->isGoalGateMove) {
        CamIsMove = false;
        return;
    }
    MoveCamera();
    CamIsMove = true;
    if (GoalEf->Tap) GoalEf->Tap->SetEnabled(true);
    if (SecondLine) SecondLine->SetActive(false);
    for (auto& line : FirstLine)
        if (line) line->SetActive(true);
    if (timer) timer->ResetCounting();
    GoalEf->Goal = false;
    GoalEf->isGoalGateMove = false;

    if (i <= 4) {
        // The camera still over this segment: try the same one at the next advance.
        if (fieldDetects[i] && fieldDetects[i]->isCameraHere) return;
        if (FieldManager* field = FieldManag[i].Get()) {
            if (field->Field) {
                engine::Transform& ft = field->Field->GetTransform();
                engine::Vec3 p = ft.Position();
                ft.SetPosition({p.x, p.y, p.z + kPitchLength});
            }
            field->isBallOutsideField = false;
        }
        i += 1;
    } else {
        i -= 5;
    }
}

void CameraMotor::MoveCamera() { CamPos = GetTransform().Position() + engine::Vec3{0, 0, GoalEffect::kGateStep}; }

}  // namespace Tromlet
