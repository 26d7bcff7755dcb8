#pragma once
#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "game/framework/Enum.h"

namespace Tromlet {

class AddressableManager;

// Plays every sound of the game through three players on the "Audio Controller" object: one for
// sounds played once and layered, one for effects, one for the music. Which player a sound uses is
// the audio table's choice (GameInitData). All players share the music volume of the device record.
class AudioManager : public engine::Component {
public:
    // Loads the clip of every sound, one after another, by the sound's name.
    engine::Task<void> LoadAssetAsync(AddressableManager& addressable);

    // Puts the sound's clip on its player and starts it from the beginning.
    void PlayClip(Enum::Sound sound);
    // The sound once on the one-shot player, over whatever it plays; that player's clip stays.
    void PlayOneShot(Enum::Sound sound);
    // Puts the sound's clip on its player and hands the player over without starting it.
    engine::AudioPlayer* GetAudioSource(Enum::Sound sound);
    // nullptr when the sound's clip did not load.
    std::shared_ptr<const engine::AudioClip> GetClip(Enum::Sound sound) const;

    // All three players to the device record's music volume.
    void SyncVolume();
    void SetVolume(Enum::AudioSource source, float volume);
    // All three players to 0; the device record keeps its volume for the next SyncVolume.
    void Mute();

    engine::AudioPlayer* Player(Enum::AudioSource source) const;

protected:
    void OnCreate() override;

private:
    Enum::AudioSource SourceOf(Enum::Sound sound) const;
    void SetAll(float volume);

    engine::Ref<engine::SceneObject> _audioObject;
    std::map<Enum::AudioSource, engine::Ref<engine::AudioPlayer>> _audioSourceDictionary;
    std::map<Enum::Sound, std::shared_ptr<const engine::AudioClip>> _soundDictionary;
};

}  // namespace Tromlet
