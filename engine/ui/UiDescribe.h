#pragma once
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

class Component;
class SceneObject;

// Where a tap on the object lands: the centre of its rectangle on the screen, when the object is
// active and has a rectangle.
std::optional<Vec2> ScreenCenterOf(const SceneObject& object);

// Adds what a scene dump should show of a UI component: a label's text, whether a graphic can be
// seen, whether a control can be used, its value, a rectangle's place on the screen. Returns false
// (adding nothing) for components that are not UI.
bool DescribeUi(const Component& component, nlohmann::ordered_json& out);

// Whether the graphic would show on the screen now: active, enabled, on a live canvas, not fully
// transparent once its groups are counted in.
bool IsShown(const Component& graphic);

}  // namespace engine
