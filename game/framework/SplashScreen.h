#pragma once
#include "engine/core/Alpha.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/ui/UiImage.h"

namespace Tromlet {

// The first screen: fades the background and the logo in, runs the start-up chain of the hub and
// the data holders meanwhile, holds the logo, fades out and loads the game scene.
class SplashScreen : public engine::Component {
public:
    // The in-game log viewer, hidden on the first frame.
    engine::Ref<engine::SceneObject> Reporter;
    engine::Ref<engine::UiImage> Background;
    engine::Ref<engine::UiImage> Logo;
    float BackgroundFadeInDuration = 1;
    float LogoFadeInDuration = 1.5f;
    float ShowDuration = 1.5f;
    float FadeOutDuration = 1;

    bool IsDone() const { return _isDone; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Task<void> StartUpAsync();
    engine::Routine SplashRoutine();
    float AlphaOf(const engine::Ref<engine::UiImage>& image, float absent) const;
    void Raise(const engine::Ref<engine::UiImage>& image, float amount);

    bool _isDone = false;
};

}  // namespace Tromlet
