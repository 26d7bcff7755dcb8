/*
 * Plays the game's sounds through one audio player per source, all on a child object. OnCreate
 * builds the players silent, LoadAssetAsync fills the clip table, and SyncVolume makes them
 * audible once the device settings exist. PlayClip picks the player from the static audio table,
 * while PlayOneShot goes straight to the OneShot player.
 */
#include "game/services/AudioManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/framework/AddressableManager.h"

namespace Tromlet {

void AudioManager::OnCreate() {
    engine::SceneObject& controller = Owner().GetScene().Create("Audio Controller", &Owner());
    _audioObject = &controller;
    _audioSourceDictionary.clear();
    _soundDictionary.clear();
    // Silent until the stored volume is applied.
    for (Enum::AudioSource source : Enum::Values<Enum::AudioSource>()) {
        engine::AudioPlayer& player = controller.Add<engine::AudioPlayer>();
        player.SetVolume(0);
        player.SetPlayOnStart(false);
        _audioSourceDictionary[source] = &player;
    }
}

engine::Task<void> AudioManager::LoadAssetAsync(AddressableManager& addressable) {
    for (Enum::Sound sound : Enum::Values<Enum::Sound>()) {
        // The enum name is the asset key, so renaming a Sound value means renaming its asset too.
        // Clips load one after another, each awaited before the next.
        engine::Task<std::shared_ptr<engine::AudioClip>> load =
            addressable.LoadAssetAsync<engine::AudioClip>(Enum::Name(sound));
        _soundDictionary[sound] = co_await load;
    }
}

engine::AudioPlayer* AudioManager::Player(Enum::AudioSource source) const {
    auto found = _audioSourceDictionary.find(source);
    return found == _audioSourceDictionary.end() ? nullptr : found->second.Get();
}

std::shared_ptr<const engine::AudioClip> AudioManager::GetClip(Enum::Sound sound) const {
    auto found = _soundDictionary.find(sound);
    return found == _soundDictionary.end() ? nullptr : found->second;
}

Enum::AudioSource AudioManager::SourceOf(Enum::Sound sound) const {
    DataStatic* data = DataStatic::GetInstance();
    // Throws instead of guessing a source, so GetAudioSource and PlayClip need the static data
    // loaded first.
    if (!data || !data->InitData) throw std::logic_error("the audio table is not loaded");
    return data->InitData->GetAudioType(sound);
}

engine::AudioPlayer* AudioManager::GetAudioSource(Enum::Sound sound) {
    engine::AudioPlayer* player = Player(SourceOf(sound));
    if (!player) throw std::logic_error("the audio player for " + Enum::Name(sound) + " is gone");
    // Sounds that map to the same source share one player, so a later sound replaces the clip of
    // the earlier.
    player->SetClip(GetClip(sound));
    return player;
}

void AudioManager::PlayClip(Enum::Sound sound) {
    engine::AudioPlayer* player = GetAudioSource(sound);
    // A clip that did not load plays nothing.
    if (player->Clip()) player->Play();
}

void AudioManager::PlayOneShot(Enum::Sound sound) {
    std::shared_ptr<const engine::AudioClip> clip = GetClip(sound);
    // Needs no audio table and never throws for a missing clip or player; it just stays silent.
    engine::AudioPlayer* player = Player(Enum::AudioSource::OneShot);
    if (clip && player) player->PlayOnce(clip);
}

void AudioManager::SetVolume(Enum::AudioSource source, float volume) {
    if (engine::AudioPlayer* player = Player(source)) player->SetVolume(volume);
}

void AudioManager::SetAll(float volume) {
    // A source added to the enum must be listed here too, or it keeps the volume 0 from OnCreate
    // unless set separately.
    for (Enum::AudioSource source : {Enum::AudioSource::BGM, Enum::AudioSource::SFX, Enum::AudioSource::OneShot})
        SetVolume(source, volume);
}

void AudioManager::SyncVolume() {
    DataSelf* self = DataSelf::GetInstance();
    if (!self || !self->Device) {
        engine::Log::Warning("The volume cannot be applied before the device settings are loaded");
        return;
    }
    // The one stored BGM value sets the volume of all three sources, effects included.
    SetAll(self->Device->BGM);
}

// Leaves the stored setting alone, so SyncVolume can bring the old volume back.
void AudioManager::Mute() { SetAll(0); }

}  // namespace Tromlet
