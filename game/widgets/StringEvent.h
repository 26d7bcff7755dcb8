#pragma once
#include <string>

#include "engine/ui/UiEvent.h"

namespace Tromlet {

// A scene event with one text argument: listeners bound in the scene, plus any added at run time.
using StringEvent = engine::UiEvent<const std::string&>;

}  // namespace Tromlet
