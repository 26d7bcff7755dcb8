#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioCallKind { Play, PlayOnce, Pause, UnPause, Stop, Volume };

const char* AudioCallKindName(AudioCallKind kind);

// One thing asked of the silent backend.
struct AudioCall {
    AudioCallKind kind;
    std::string player;
    std::string clip;
    float volume;  // the voice's volume after the call
    bool loop;
    uint64_t frame;
    VoiceId voice;
};

// Plays nothing and remembers everything: every start, pause, resume, stop and volume change, with
// the clip, volume, loop flag and frame number, so tests and headless runs can tell what would have
// been heard. Voices keep time with the frames: one that does not loop ends once its clip's length
// has passed (unpaused).
class SilentBackend : public AudioBackend {
public:
    std::string Name() const override { return "silent"; }

    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsAlive(VoiceId voice) const override { return _voices.count(voice) > 0; }
    void Update(uint64_t frame, float seconds) override;

    const std::vector<AudioCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Seconds a live voice has played (for a looping voice, all loops together); 0 when it has ended.
    double Elapsed(VoiceId voice) const;
    // Names of the clips of live, unpaused voices, oldest first.
    std::vector<std::string> Audible() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::string player;
        float volume;
        bool loop;
        bool paused = false;
        double elapsed = 0;
    };
    void Record(AudioCallKind kind, VoiceId id, const Voice& voice);

    std::map<VoiceId, Voice> _voices;
    std::vector<AudioCall> _calls;
    VoiceId _nextVoice = 1;
    uint64_t _frame = 0;
};

}  // namespace engine
