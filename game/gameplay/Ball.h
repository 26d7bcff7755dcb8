#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace Tromlet {

// Keeps the trail with the ball, shown only while the ball moves.
class Ball : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball;
    engine::Ref<engine::SceneObject> trail;
    engine::Ref<engine::RigidBody> ballRigid;

protected:
    void OnFrame() override;
};

}  // namespace Tromlet
