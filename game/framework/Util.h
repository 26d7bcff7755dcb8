#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/json/JsonRecord.h"

namespace engine {
class LayoutRect;
}

namespace Tromlet {

// Small general helpers shared by every subsystem.
class Util {
public:
    // Runs a stored callback once: the caller's reference is cleared before the call, so a
    // callback that stores a new one keeps it. Nothing happens when the callback is unset.
    template <class... Args>
    static void ExecuteCallback(std::function<void(Args...)>& callback, std::type_identity_t<Args>... args) {
        if (!callback) return;
        std::function<void(Args...)> run = std::move(callback);
        callback = nullptr;
        run(std::forward<Args>(args)...);
    }

    // A new random GUID: 32 lower-case hexadecimal digits, no hyphens.
    static std::string GetNewGUID();

    // The decimal text of number, padded on the left with "0" to padding characters.
    static std::string TimePadding(int number, int padding);
    // "MM:SS"; 125 gives 02:05.
    static std::string TimeFormatMinuteSecond(int second);

    // Waits duration seconds of frame time during which condition does not hold, then runs
    // onComplete. Nothing runs when either function is missing.
    static engine::Routine CreatePauseableRoutine(float duration, std::function<bool()> condition,
                                                  std::function<void()> onComplete);

    // value mapped from from2..to2 onto from..to, held at the ends.
    static float MapToNewRange(float from, float to, float from2, float to2, float value);

    // The anchored position that puts `to` over the screen place of `from` (both on an overlay
    // canvas).
    static engine::Vec2 SwitchToLayoutRect(const engine::LayoutRect& from, const engine::LayoutRect& to);

    // Copies the public fields of a component declared as a JSON record from original to dst.
    template <class T>
    static T& CopyComponent(const T& original, T& dst) {
        engine::FromJson(engine::ToJson(original), dst);
        return dst;
    }
};

}  // namespace Tromlet
