#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Every failure of the json module: text that is not JSON, a record member of the wrong type, text
// that cannot be written. Messages name positions and members, never the values themselves, since
// those may be tokens.
class JsonError : public std::runtime_error {
public:
    explicit JsonError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
