#pragma once

namespace engine {

// Which clock a player follows. Scaled time stops when the game is paused (time scale 0); screens
// that must still move over a paused game, such as popups, follow unscaled time.
enum class AnimationTimeMode { Scaled, Unscaled };

}  // namespace engine
