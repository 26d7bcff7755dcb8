#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A failure the loader reports to its caller instead of answering nothing: a catalogue that is not
// valid, a kind nobody can decode, an asset of another type than the one asked for.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
