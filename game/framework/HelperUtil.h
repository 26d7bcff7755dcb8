#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class LayoutRect;
class SceneObject;
}  // namespace engine

namespace Tromlet::Helper {

// Gives source the anchors, width, height, pivot and anchored position of target, in this order.
void SetAnchoredPosition(engine::LayoutRect& source, const engine::LayoutRect& target);

// A new object under parent (nullptr: at the root of the active scene) at world position zero,
// unturned, at local scale one.
engine::SceneObject& CreateNewSceneObject(const std::string& name, engine::SceneObject* parent);

// The decimal digits, most significant first; [0] for 0; empty for a negative number.
std::vector<int> SplitNumber(long long number);

// Runs the action number times; nothing when it is absent.
void LoopActionBatch(const std::function<void()>& action, int number);

}  // namespace Tromlet::Helper
