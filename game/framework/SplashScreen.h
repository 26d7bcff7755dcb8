#pragma once
#include "engine/core/Alpha.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

#include <string>

namespace Tromlet {

// The first screen: fades the background and the logo in, runs the start-up chain of the hub and
// the data holders meanwhile, holds the logo, fades out and loads the game scene. A start-up that
// cannot finish (an asset catalogue or a data table that did not load) shows the error screen
// instead, and the application is told it cannot go on.
class SplashScreen : public engine::Component {
public:
    // The in-game log viewer, hidden on the first frame.
    engine::Ref<engine::SceneObject> Reporter;
    engine::Ref<engine::UiImage> Background;
    engine::Ref<engine::UiImage> Logo;
    // Shown, with its text, in place of the game when the start-up cannot finish.
    engine::Ref<engine::SceneObject> ErrorScreen;
    engine::Ref<engine::Label> ErrorText;
    float BackgroundFadeInDuration = 1;
    float LogoFadeInDuration = 1.5f;
    float ShowDuration = 1.5f;
    float FadeOutDuration = 1;

    bool IsDone() const { return _isDone; }
    // Why the start-up could not finish; empty while it can.
    const std::string& Failure() const { return _failure; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Task<void> StartUpAsync();
    // What the finished chain left out that the game cannot run without; empty when nothing.
    std::string MissingForTheGame() const;
    void FailStartUp(const std::string& reason);
    engine::Routine SplashRoutine();
    float AlphaOf(const engine::Ref<engine::UiImage>& image, float absent) const;
    void Raise(const engine::Ref<engine::UiImage>& image, float amount);

    bool _isDone = false;
    std::string _failure;
};

}  // namespace Tromlet
