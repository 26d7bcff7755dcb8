#pragma once

namespace kickvane {

struct RunContext;

// Everything the game needs from the run before its first scene loads: the local save and the
// analytics log in the data directory, the settings and device facts, the game's asset kinds,
// templates and its two scenes.
void AddGame(RunContext& context);

}  // namespace kickvane
