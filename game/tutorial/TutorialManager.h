#pragma once
#include "engine/core/Component.h"

namespace Tromlet {

// The guided tutorial's step manager. The hub creates it, but nothing at start-up calls it; its
// steps and visual aids come with the guided tutorial.
class TutorialManager : public engine::Component {};

}  // namespace Tromlet
