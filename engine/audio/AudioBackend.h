#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// One sound being played by a backend; 0 is no voice.
using VoiceId = uint64_t;

struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    // The name of the player's object, for records and log lines.
    std::string player;
    float volume = 1;
    bool loop = false;
    // Played once over the player's own clip rather than as it.
    bool layered = false;
};

// Where voices are heard: the speakers, or nowhere. Players talk to it through the audio system.
// Calls on a voice that has ended are ignored.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string Name() const = 0;

    // A voice playing the clip from its start; 0 when it cannot play (the backend logs why).
    virtual VoiceId Start(const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Playing or paused, and not yet ended.
    virtual bool IsAlive(VoiceId voice) const = 0;

    // Once a frame, with the frame's number and its real length in seconds.
    virtual void Update(uint64_t frame, float seconds) = 0;
};

}  // namespace engine
