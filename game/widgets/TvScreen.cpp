/*
 * Answers questions about the current screen, with false whenever it is not a game screen.
 */
#include "game/widgets/TvScreen.h"

#include "game/framework/GameScreen.h"

namespace Tromlet {

namespace {
// The cast gives null both for no screen and for another kind, so callers need one check.
GameScreen* CurrentGameScreen() { return dynamic_cast<GameScreen*>(ScreenBase::GetInstance()); }
}  // namespace

bool HasGameScreen() { return CurrentGameScreen() != nullptr; }

bool IsGameScreenInitialized() {
    GameScreen* screen = CurrentGameScreen();
    return screen && screen->IsInitialize;
}

bool IsAndroidTvScreen() {
    GameScreen* screen = CurrentGameScreen();
    return screen && screen->IsAndroidTv;
}

}  // namespace Tromlet
