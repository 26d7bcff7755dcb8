#pragma once
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Alpha.h"
#include "engine/core/Routine.h"
#include "engine/json/JsonRecord.h"

namespace engine {
class Animator;
class Dropdown;
class SceneObject;
}  // namespace engine

namespace Tromlet {

// Helpers called on values: collections, text, opacity of graphics, layers.
class Extension {
public:
    // Fisher–Yates from the last position down.
    template <class Container>
    static void Shuffle(Container& items) {
        using std::size;
        for (size_t i = size(items); i-- > 1;) std::swap(items[Pick(i + 1)], items[i]);
    }

    // The elements' texts joined with "," and no spaces; an absent element gives an empty part.
    template <class Sequence>
    static std::string ToString(const Sequence& items) {
        std::string out;
        bool first = true;
        for (const auto& item : items) {
            if (!first) out += ',';
            first = false;
            out += TextOf(item);
        }
        return out;
    }

    static std::string ToUpperFirst(const std::string& str);

    // The element nearest to target, the earliest on a tie; INT_MAX for an empty collection.
    template <class Collection>
    static int ClosestTo(const Collection& collection, int target) {
        int closest = INT_MAX;
        long long best = -1;
        for (int value : collection) {
            long long distance = std::llabs(static_cast<long long>(value) - target);
            if (best < 0 || distance < best) {
                best = distance;
                closest = value;
            }
        }
        return closest;
    }

    // A deep copy through JSON: written as the source type, read back as the target type.
    template <class Target, class Source>
    static Target Clone(const Source& source) {
        Target copy{};
        engine::FromJson(engine::ToJson(source), copy);
        return copy;
    }
    template <class T>
    static T Clone(const T& source) {
        return Clone<T, T>(source);
    }

    // The character's code minus that of '0', unchecked.
    static int ToInt(char c) { return c - '0'; }
    // The integer the whole text spells, 0 otherwise.
    static int ToInt(const std::string& str);

    // Opacity clamped to 0..1; the colour stays.
    static void SetAlpha(engine::AlphaTarget& graphic, float alpha);
    static void ModifyAlpha(engine::AlphaTarget& graphic, float alpha);
    // Lowers the opacity to targetAlpha in about `seconds`; a higher target ends at once.
    static engine::Routine FadeAlpha(engine::AlphaTarget& graphic, float targetAlpha, float seconds);

    // Sets the layer of every active object of the subtree, the object itself included.
    static void SetLayerInChildren(engine::SceneObject& object, int layer);

    static std::string GetDropdownValue(const engine::Dropdown& dropdown);
    // Seconds played in the animator's current state: clip length times normalised time.
    static float GetCurrentAnimationTime(const engine::Animator& animator);

private:
    // A position below count, from the world's random source.
    static size_t Pick(size_t count);

    template <class T>
    static std::string TextOf(const T& item) {
        if constexpr (std::is_same_v<T, std::string>) {
            return item;
        } else if constexpr (std::is_convertible_v<T, const char*>) {
            return item ? std::string(item) : std::string{};
        } else if constexpr (std::is_same_v<T, bool>) {
            return item ? "True" : "False";
        } else if constexpr (std::is_pointer_v<T>) {
            return item ? TextOf(*item) : std::string{};
        } else if constexpr (requires { item.has_value(); }) {
            return item.has_value() ? TextOf(*item) : std::string{};
        } else if constexpr (requires { item.get(); static_cast<bool>(item); }) {
            return item ? TextOf(*item) : std::string{};
        } else {
            std::ostringstream text;
            text << item;
            return text.str();
        }
    }
};

}  // namespace Tromlet
