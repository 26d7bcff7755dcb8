#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Sound data that cannot be read: not WAV or Ogg Vorbis, cut short, or damaged.
class AudioError : public std::runtime_error {
public:
    explicit AudioError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
