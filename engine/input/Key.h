#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The keys the game reads. Escape is also the back key (the Android back button produces it);
// ControllerButton0 is the confirm button of a game pad or TV remote.
enum class Key {
    Unknown,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    ControllerButton0,
    F11,  // saves the session recording, when the run records one
    F12,  // toggles the in-game log viewer
};

inline constexpr size_t KeyCount = static_cast<size_t>(Key::F12) + 1;

inline constexpr size_t KeyIndex(Key key) { return static_cast<size_t>(key); }

const char* KeyName(Key key);

// The key of a name, in any letter case; a few aliases are accepted ("Enter", "Back", "Button0").
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
