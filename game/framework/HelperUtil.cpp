/*
 * Independent helpers that copy a UI rectangle's layout, create scene objects, split numbers into
 * digits and repeat an action.
 */
#include "game/framework/HelperUtil.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutRect.h"

namespace Tromlet::Helper {

void SetAnchoredPosition(engine::LayoutRect& source, const engine::LayoutRect& target) {
    source.SetAnchorMin(target.AnchorMin());
    source.SetAnchorMax(target.AnchorMax());
    source.SetWidth(target.Width());
    source.SetHeight(target.Height());
    source.SetPivot(target.Pivot());
    source.SetAnchoredPosition(target.AnchoredPosition());
}

engine::SceneObject& CreateNewSceneObject(const std::string& name, engine::SceneObject* parent) {
    engine::SceneObject& object =
        parent ? parent->GetScene().Create(name, parent) : engine::World::Current()->CreateObject(name);
    engine::Transform& transform = object.GetTransform();
    // The position is set in world space, so the parent's place does not shift the object; the
    // scale is local, so a scaled parent still scales it.
    transform.SetPosition({0, 0, 0});
    transform.SetRotation(engine::Quat::Identity());
    transform.SetLocalScale(engine::Vec3::One());
    return object;
}

std::vector<int> SplitNumber(long long number) {
    if (number < 0) return {};
    std::vector<int> digits;
    // The body runs once before the test, so 0 still gives one digit. 507 is collected as 7, 0, 5
    // and reversed below.
    do {
        digits.push_back(static_cast<int>(number % 10));
        number /= 10;
    } while (number > 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

void LoopActionBatch(const std::function<void()>& action, int number) {
    if (!action) return;
    // A zero or negative number runs nothing.
    for (int i = 0; i < number; ++i) action();
}

}  // namespace Tromlet::Helper
