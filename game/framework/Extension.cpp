/*
 * Carries out the helpers that need no template: random picks, text, opacity and layers. Every
 * opacity change passes through SetAlpha and its clamp, with FadeAlpha stepping through
 * ModifyAlpha once a frame. Random numbers and frame time come from the current world; Pick
 * manages without one, but a timed fade needs it.
 */
#include "game/framework/Extension.h"

#include <cctype>
#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"

namespace Tromlet {

size_t Extension::Pick(size_t count) {
    engine::World* world = engine::World::Current();
    // Without a world each pick is 0, so Shuffle gives a fixed order: 1,2,3 becomes 2,3,1.
    if (!world || count < 2) return 0;
    return static_cast<size_t>(world->Random().Range(0, static_cast<int>(count)));
}

std::string Extension::ToUpperFirst(const std::string& str) {
    if (str.empty()) return {};
    std::string out = str;
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

int Extension::ToInt(const std::string& str) {
    int value = 0;
    const char* begin = str.data();
    const char* end = begin + str.size();
    // from_chars accepts a minus sign but no plus, so the plus is skipped by hand.
    if (begin != end && *begin == '+') ++begin;
    auto [stop, error] = std::from_chars(begin, end, value);
    // Trailing text and overflow both give 0, so "12a" cannot be told from "0".
    return error == std::errc{} && stop == end && begin != end ? value : 0;
}

void Extension::SetAlpha(engine::AlphaTarget& graphic, float alpha) { graphic.SetAlpha(engine::Clamp01(alpha)); }

void Extension::ModifyAlpha(engine::AlphaTarget& graphic, float alpha) { SetAlpha(graphic, graphic.Alpha() + alpha); }

engine::Routine Extension::FadeAlpha(engine::AlphaTarget& graphic, float targetAlpha, float seconds) {
    if (seconds <= 0) {
        if (graphic.Alpha() > targetAlpha) SetAlpha(graphic, targetAlpha);
        co_return;
    }
    // Opacity per second, negative when fading: from 1 to 0 in 2 seconds it is -0.5, so a frame of
    // 0.1 seconds takes off 0.05.
    const float step = (targetAlpha - graphic.Alpha()) / seconds;
    while (graphic.Alpha() - targetAlpha >= 0.005f) {
        ModifyAlpha(graphic, step * engine::World::Current()->GetTime().DeltaTime());
        co_await engine::EndOfFrame();
    }
}

void Extension::SetLayerInChildren(engine::SceneObject& object, int layer) {
    // Stops the walk at an inactive object, since everything below it is inactive in the hierarchy
    // too.
    if (!object.ActiveInHierarchy()) return;
    object.SetLayer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerInChildren(object.Child(i), layer);
}

std::string Extension::GetDropdownValue(const engine::Dropdown& dropdown) { return dropdown.SelectedText(); }

float Extension::GetCurrentAnimationTime(const engine::Animator& animator) {
    return animator.ClipLength() * animator.NormalizedTime();
}

}  // namespace Tromlet
