#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The speakers, through SDL_mixer: each voice is a mixer channel playing the clip decoded once into
// memory (kept while the clip lives). Only one can be open at a time, since the mixer is one per
// process. SDL picks the audio driver; SDL_AUDIODRIVER=dummy gives a device that plays to nowhere.
class MixerBackend : public AudioBackend {
public:
    // nullptr, with a warning giving SDL's reason, when no audio device opens.
    static std::unique_ptr<MixerBackend> Open();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    std::string Name() const override;
    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsAlive(VoiceId voice) const override;
    void Update(uint64_t frame, float seconds) override;

private:
    struct Device;
    explicit MixerBackend(std::unique_ptr<Device> device);
    int ChannelOf(VoiceId voice) const;
    std::unique_ptr<Device> _device;
};

}  // namespace engine
