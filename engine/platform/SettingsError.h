#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A settings file that cannot be read or is not a JSON object. It stops the start: running on
// half-read deployment values would be worse. Messages name the file and the fault, never a value.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
