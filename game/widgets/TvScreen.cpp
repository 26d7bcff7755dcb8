#include "game/widgets/TvScreen.h"

namespace Tromlet {

// INTERIM until the game screen lands: no screen yet, so never a TV.
bool HasGameScreen() { return false; }
bool IsGameScreenInitialized() { return false; }
bool IsAndroidTvScreen() { return false; }

}  // namespace Tromlet
