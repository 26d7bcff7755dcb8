/*
 * Plays sounds for one scene object by keeping voice ids and passing commands to the backend of
 * the world's audio system. _main is the voice of the player's own clip, with 0 for none, and
 * _layers holds the sounds played once. The backend does not report when a voice ends, so several
 * calls first run ForgetEnded to drop dead ids. One _paused flag covers the clip and the layers
 * together.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

AudioBackend* AudioPlayer::Backend() const {
    if (auto* system = GetWorld().GetSystem<AudioSystem>()) return &system->Backend();
    if (!_toldNoSystem) {
        // Warns once per player, as Backend is asked again on many calls.
        _toldNoSystem = true;
        Log::Warning("AudioPlayer on '" + Owner().Path() + "': the world has no audio system, nothing is heard");
    }
    return nullptr;
}

bool AudioPlayer::CanPlay(const char* call) const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning("AudioPlayer on '" + Owner().Path() + "': " + call + " on a disabled or inactive player does nothing");
    return false;
}

void AudioPlayer::ForgetEnded(AudioBackend& backend) {
    if (_main && !backend.IsAlive(_main)) _main = 0;
    std::erase_if(_layers, [&](const Layer& layer) { return !backend.IsAlive(layer.voice); });
    // With no voice left there is nothing to resume, so the pause ends too.
    if (!_main && _layers.empty()) _paused = false;
}

std::vector<VoiceId> AudioPlayer::LiveVoices() const {
    std::vector<VoiceId> voices;
    if (_main) voices.push_back(_main);
    for (const Layer& layer : _layers) voices.push_back(layer.voice);
    return voices;
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip) return;
    _clip = std::move(clip);
    if (_main)
        if (AudioBackend* backend = Backend()) backend->Stop(_main);
    _main = 0;
}

void AudioPlayer::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Warning("AudioPlayer on '" + Owner().Path() + "': a volume that is not a number is ignored");
        return;
    }
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioPlayer::SetMute(bool mute) {
    _mute = mute;
    ApplyVolume();
}

void AudioPlayer::ApplyVolume() {
    // The backend is asked for only when there is a voice, so setting the volume of a silent
    // player does not set off the warning about a missing audio system.
    AudioBackend* backend = _main || !_layers.empty() ? Backend() : nullptr;
    if (!backend) return;
    ForgetEnded(*backend);
    if (_main) backend->SetVolume(_main, Heard(1));
    // Each layer keeps its own scale so it can be worked out anew: a scale of 0.8 is heard at 0.4
    // with volume 0.5, and at 0.8 once the volume is 1.
    for (const Layer& layer : _layers) backend->SetVolume(layer.voice, Heard(layer.scale));
}

void AudioPlayer::Play() {
    if (!CanPlay("Play")) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    ForgetEnded(*backend);
    if (_main) backend->Stop(_main);
    _main = 0;
    // Layers paused along with the old clip must be resumed before the flag is cleared, since
    // UnPause does nothing without it and they would stay silent.
    if (_paused)
        for (const Layer& layer : _layers) backend->Resume(layer.voice);
    _paused = false;
    if (!_clip) return;  // a clip that failed to load plays nothing
    // Start answers 0 when it cannot play, which leaves the player with no voice of its own.
    _main = backend->Start({_clip, Owner().Name(), Heard(1), _loop, false});
}

void AudioPlayer::PlayOnce(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !CanPlay("PlayOnce")) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    ForgetEnded(*backend);
    // A scale that is not a number counts as 1 and a negative one as 0; there is no upper limit.
    float scale = std::isnan(volumeScale) ? 1.0f : std::max(0.0f, volumeScale);
    if (VoiceId voice = backend->Start({std::move(clip), Owner().Name(), Heard(scale), false, true}))
        _layers.push_back({voice, scale});
}

void AudioPlayer::Pause() {
    AudioBackend* backend = _main || !_layers.empty() ? Backend() : nullptr;
    if (!backend) return;
    ForgetEnded(*backend);
    for (VoiceId voice : LiveVoices()) backend->Pause(voice);
    // Pausing a player whose sounds have all ended leaves it unpaused.
    _paused = _main || !_layers.empty();
}

void AudioPlayer::UnPause() {
    if (!_paused) return;
    if (AudioBackend* backend = Backend())
        for (VoiceId voice : LiveVoices()) backend->Resume(voice);
    _paused = false;
}

void AudioPlayer::Stop() {
    AudioBackend* backend = _main || !_layers.empty() ? Backend() : nullptr;
    if (backend)
        for (VoiceId voice : LiveVoices()) backend->Stop(voice);
    _main = 0;
    _layers.clear();
    _paused = false;
}

bool AudioPlayer::IsPlaying() const {
    if (!_main || _paused) return false;
    AudioBackend* backend = Backend();
    // _main may still name a voice that has ended, so the backend has the last word.
    return backend && backend->IsAlive(_main);
}

void AudioPlayer::OnFirstFrame() {
    if (_playOnStart && _clip && !_main) Play();  // not when already told to play before its first frame
}

// Stop does not go through CanPlay, so it still works on a player that is no longer enabled.
void AudioPlayer::OnDisabled() { Stop(); }

}  // namespace engine
