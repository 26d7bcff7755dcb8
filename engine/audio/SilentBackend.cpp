/*
 * Stands in for a sound device by bookkeeping alone. Start adds a voice to a map, the other calls
 * change it, and each real change is noted through Record with the frame number last given to
 * Update. Update adds time to unpaused voices and removes finished ones, so being alive is simply
 * being in the map.
 */
#include "engine/audio/SilentBackend.h"

namespace engine {

const char* AudioCallKindName(AudioCallKind kind) {
    switch (kind) {
        case AudioCallKind::Play: return "Play";
        case AudioCallKind::PlayOnce: return "PlayOnce";
        case AudioCallKind::Pause: return "Pause";
        case AudioCallKind::UnPause: return "UnPause";
        case AudioCallKind::Stop: return "Stop";
        case AudioCallKind::Volume: return "Volume";
    }
    return "?";
}

void SilentBackend::Record(AudioCallKind kind, VoiceId id, const Voice& voice) {
    _calls.push_back({kind, voice.player, voice.clip->Name(), voice.volume, voice.loop, _frame, id});
}

VoiceId SilentBackend::Start(const VoiceStart& start) {
    if (!start.clip) return 0;
    VoiceId id = _nextVoice++;
    Voice& voice = _voices[id] = Voice{start.clip, start.player, start.volume, start.loop && !start.layered};
    Record(start.layered ? AudioCallKind::PlayOnce : AudioCallKind::Play, id, voice);
    return id;
}

void SilentBackend::Stop(VoiceId id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    // Recorded before the erase, since Record reads the voice's clip and player.
    Record(AudioCallKind::Stop, id, it->second);
    _voices.erase(it);
}

void SilentBackend::Pause(VoiceId id) {
    auto it = _voices.find(id);
    // Unknown ids and requests that change nothing leave no call; Resume and SetVolume follow the
    // same rule.
    if (it == _voices.end() || it->second.paused) return;
    it->second.paused = true;
    Record(AudioCallKind::Pause, id, it->second);
}

void SilentBackend::Resume(VoiceId id) {
    auto it = _voices.find(id);
    if (it == _voices.end() || !it->second.paused) return;
    it->second.paused = false;
    Record(AudioCallKind::UnPause, id, it->second);
}

void SilentBackend::SetVolume(VoiceId id, float volume) {
    auto it = _voices.find(id);
    if (it == _voices.end() || it->second.volume == volume) return;
    it->second.volume = volume;
    Record(AudioCallKind::Volume, id, it->second);
}

void SilentBackend::Update(uint64_t frame, float seconds) {
    _frame = frame;
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        if (!voice.paused) voice.elapsed += seconds;
        // A 1.0 s clip updated by 0.4 s reaches 0.4, 0.8, then 1.2 and ends on the third update. A
        // natural end is not recorded, unlike Stop.
        bool ended = !voice.paused && !voice.loop && voice.elapsed >= voice.clip->Length();
        it = ended ? _voices.erase(it) : std::next(it);
    }
}

double SilentBackend::Elapsed(VoiceId id) const {
    auto it = _voices.find(id);
    return it == _voices.end() ? 0.0 : it->second.elapsed;
}

std::vector<std::string> SilentBackend::Audible() const {
    std::vector<std::string> names;
    // Ids only grow and the map is sorted by id, which gives the oldest-first order.
    for (const auto& [id, voice] : _voices)
        if (!voice.paused) names.push_back(voice.clip->Name());
    return names;
}

}  // namespace engine
