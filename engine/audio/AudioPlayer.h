#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a clip at a volume on its scene object: its own clip (Play, Pause, Stop) and, layered over
// it, any number of sounds played once (PlayOnce). Pause, UnPause and Stop act on all of them;
// IsPlaying tells of the player's own clip only. A player that is disabled, or whose object is
// deactivated or destroyed, stops its sounds.
class AudioPlayer : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // Another clip stops the one playing; the same clip changes nothing.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float Volume() const { return _volume; }
    // Kept within 0..1 and applied at once to the sounds playing; a value that is not a number is
    // logged and ignored.
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool Loop() const { return _loop; }
    // Takes effect with the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    // Whether the clip starts by itself on the player's first frame (as players do unless told not to),
    // if it was not played already.
    bool PlayOnStart() const { return _playOnStart; }
    void SetPlayOnStart(bool play) { _playOnStart = play; }

    // The player's clip from its start, replacing what it played as its own; sounds played once go on.
    void Play();
    // The clip once, at the player's volume times volumeScale, over whatever plays; the player's own
    // clip is neither changed nor stopped.
    void PlayOnce(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();

    // The player's own clip is playing: started, not paused, and not at its end.
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }

protected:
    void OnFirstFrame() override;
    void OnDisabled() override;

private:
    struct Layer {
        VoiceId voice;
        float scale;
    };
    AudioBackend* Backend() const;
    bool CanPlay(const char* call) const;
    float Heard(float scale) const { return _mute ? 0.0f : _volume * scale; }
    void ForgetEnded(AudioBackend& backend);
    void ApplyVolume();
    std::vector<VoiceId> LiveVoices() const;

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    bool _mute = false;
    bool _loop = false;
    bool _playOnStart = true;
    bool _paused = false;
    VoiceId _main = 0;
    std::vector<Layer> _layers;
    mutable bool _toldNoSystem = false;
};

}  // namespace engine
