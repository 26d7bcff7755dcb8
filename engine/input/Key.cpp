/*
 * Converts keys to names and back, using a table indexed by enum value and then a short list of
 * aliases.
 */
#include "engine/input/Key.h"
#include "engine/input/NameMatch.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

// Entry i names the key with value i, so a key inserted into the enum needs its name at the same
// place. A name left out still compiles and leaves a null pointer at the end.
constexpr std::array<const char*, KeyCount> kNames = {
    "Unknown", "Escape", "Return", "Space", "Backspace", "Tab", "Up", "Down", "Left", "Right", "ControllerButton0", "F11", "F12",
};

constexpr std::array<std::pair<const char*, Key>, 4> kAliases = {{
    {"Enter", Key::Return},
    {"Back", Key::Escape},
    {"Button0", Key::ControllerButton0},
    {"JoystickButton0", Key::ControllerButton0},
}};

}  // namespace

const char* KeyName(Key key) {
    size_t i = KeyIndex(key);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

// The search starts at 1, so the name Unknown gives no key instead of Key::Unknown.
std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (SameLetters(name, kNames[i])) return static_cast<Key>(i);
    for (const auto& [alias, key] : kAliases)
        if (SameLetters(name, alias)) return key;
    return std::nullopt;
}

}  // namespace engine
