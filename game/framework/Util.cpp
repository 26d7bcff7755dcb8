/*
 * Offers helpers that keep no state between calls: random identifiers, padded time text, a timer
 * that can be paused, range mapping and the conversion of layout positions.
 */
#include "game/framework/Util.h"

#include "engine/core/World.h"
#include "engine/crypto/Random.h"
#include "engine/ui/LayoutRect.h"

namespace Tromlet {

std::string Util::GetNewGUID() {
    engine::Bytes bytes = engine::RandomBytes(16);
    // Marked as a random (version 4, RFC 4122 variant) identifier.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // A byte of 0xFF becomes 0xBF, so digit 17 of the text is one of 8, 9, a or b; the line above
    // makes digit 13 a 4.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    static const char* digits = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

std::string Util::TimePadding(int number, int padding) {
    std::string text = std::to_string(number);
    // Text that is already long enough is left whole: with a padding of 2, 7 gives "07" and 123
    // stays "123".
    if (static_cast<int>(text.size()) < padding) text.insert(0, static_cast<size_t>(padding) - text.size(), '0');
    return text;
}

// Minutes do not roll over into hours: 3725 gives "62:05".
std::string Util::TimeFormatMinuteSecond(int second) {
    return TimePadding(second / 60, 2) + ":" + TimePadding(second % 60, 2);
}

engine::Routine Util::CreatePauseableRoutine(float duration, std::function<bool()> condition,
                                             std::function<void()> onComplete) {
    if (!condition || !onComplete) co_return;
    float timer = 0;
    // Without a duration the completion runs at once, and the condition is not asked.
    if (duration <= 0) {
        onComplete();
        co_return;
    }
    for (;;) {
        // A true condition pauses the timer. With a duration of 1 and frames of 0.4 seconds, the
        // timer goes 0.4, 0.8, 1.2 and completes after the third frame.
        if (!condition()) timer += engine::World::Current()->GetTime().DeltaTime();
        co_await engine::NextFrame();
        if (timer >= duration) {
            onComplete();
            co_return;
        }
    }
}

float Util::MapToNewRange(float from, float to, float from2, float to2, float value) {
    if (value <= from2) return from;
    if (value >= to2) return to;
    return from + (to - from) * (value - from2) / (to2 - from2);
}

engine::Vec2 Util::SwitchToLayoutRect(const engine::LayoutRect& from, const engine::LayoutRect& to) {
    engine::RectF fromRect = from.Rect();
    // The pivot's position within the rectangle: width 100, pivot 0.5 and x -50 give 0.
    engine::Vec2 fromPivotOffset{fromRect.width * from.Pivot().x + fromRect.x,
                                 fromRect.height * from.Pivot().y + fromRect.y};
    engine::Vec2 screenPoint = from.LocalToScreen({0, 0}) + fromPivotOffset;
    // A screen point without a local position falls back to a default vector.
    engine::Vec2 localPoint = to.ScreenToLocal(screenPoint).value_or(engine::Vec2{});
    engine::RectF toRect = to.Rect();
    engine::Vec2 toPivotOffset{toRect.width * to.Pivot().x + toRect.x, toRect.height * to.Pivot().y + toRect.y};
    return to.AnchoredPosition() + localPoint - toPivotOffset;
}

}  // namespace Tromlet
