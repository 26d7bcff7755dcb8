#pragma once

namespace Tromlet {

// What menu navigation asks the current game screen.
bool HasGameScreen();
bool IsGameScreenInitialized();
// Selection only ever changes on a TV (or with the TV mode of the desktop build).
bool IsAndroidTvScreen();

}  // namespace Tromlet
