/*
 * Loads a small sound table and a set of clips, then checks which player each sound goes to and
 * how loud that player is. A silent backend stands in for the speakers, so the tests read its
 * recorded calls and its list of audible voices. The table is loaded and put into the static data
 * first, the clips load after it, and the recorded calls are cleared at the end of the set-up.
 * Before a volume is applied the effects player plays at zero, so tests that listen for a sound
 * store a volume and call SyncVolume first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/GameInitData.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/Manager.h"
#include "game/services/AudioManager.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::Enum;
using Sound = Tromlet::Enum::Sound;
using Source = Tromlet::Enum::AudioSource;

// The hub's sound playback over the silent backend, with music on the music player, the shot and
// the dribble on the effects player and the rest on the one-shot player. Every clip lasts two
// seconds except GameOver, which is missing.
class AudioManagerTest : public HubTestWorld {
protected:
    void SetUp() override {
        HubTestWorld::SetUp();
        // The audio system owns the backend through the unique_ptr; the fixture keeps a plain
        // pointer that is valid only as long as the world's system.
        silent = world->AddSystem<engine::AudioSystem>(*world, std::make_unique<engine::SilentBackend>())
                     .BackendAs<engine::SilentBackend>();
        // Sound 0 is listed twice, under source 2 and again under source 0, so a lookup that took
        // the last matching row would give a different player from one that takes the first.
        AddAsset("GameInitData", "GameInitData", "data/GameInitData.json",
                 R"({"AudioTypeData": [{"AudioSource": 2, "Sounds": [0]}, {"AudioSource": 1, "Sounds": [5, 6]},
                                      {"AudioSource": 0, "Sounds": [0, 1, 2, 3, 4, 7, 8, 9, 10]}]})");
        for (Sound sound : Enum::Values<Sound>()) {
            if (sound == Sound::GameOver) continue;
            std::string name = Enum::Name(sound);
            AddAsset(name, "sound", "sounds/" + name + ".wav", SilentWav(2));
        }
        hub = Tromlet::Manager::GetInstance();
        audio = hub->Audio.Get();
        auto init = hub->Addressable->LoadAssetAsync<Tromlet::GameInitData>("GameInitData");
        RunUntilDone(init);
        Tromlet::DataStatic::GetInstance()->InitData = init.Result();
        // The capture starts just before the clips load, so an error from loading the table is not
        // counted. It ends with SetUp, which is why the two counts are copied into fields.
        engine::LogCapture log;
        auto load = audio->LoadAssetAsync(*hub->Addressable);
        RunUntilDone(load);
        loadErrors = log.Count(engine::LogLevel::Error);
        missingLogged = log.CountContaining("Operation Failed. Key: GameOver");
        // One frame runs before the calls are cleared, so Calls()[0] in a test is the first call
        // that the test itself caused.
        Frames(1);
        silent->ClearCalls();
    }

    // This writes the stored value and nothing else; the players keep their volumes until
    // SyncVolume is called. The emplace replaces any device record left from before.
    void SetStoredVolume(float volume) {
        Tromlet::DataSelf* self = Tromlet::DataSelf::GetInstance();
        self->Device.emplace();
        self->Device->SetDefault();
        self->Device->BGM = volume;
    }

    // The order is music, effects, one-shot, and the expected lists below rely on it.
    std::vector<float> Volumes() const {
        return {audio->Player(Source::BGM)->Volume(), audio->Player(Source::SFX)->Volume(),
                audio->Player(Source::OneShot)->Volume()};
    }

    Tromlet::Manager* hub = nullptr;
    Tromlet::AudioManager* audio = nullptr;
    engine::SilentBackend* silent = nullptr;
    int loadErrors = 0;
    int missingLogged = 0;
};

TEST_F(AudioManagerTest, EveryClipLoadsByItsNameAndAMissingOneIsAbsent) {
    for (Sound sound : Enum::Values<Sound>()) {
        auto clip = audio->GetClip(sound);
        if (sound == Sound::GameOver) {
            EXPECT_EQ(clip, nullptr);
        } else {
            ASSERT_NE(clip, nullptr) << Enum::Name(sound);
            EXPECT_EQ(clip->Name(), Enum::Name(sound));
        }
    }
    // Both counts are one, so the missing clip is the sole error of the whole load and the clips
    // around it still arrive.
    EXPECT_EQ(missingLogged, 1);
    EXPECT_EQ(loadErrors, 1);

    // Playing the missing sound plays nothing.
    audio->PlayOneShot(Sound::GameOver);
    audio->PlayClip(Sound::GameOver);
    EXPECT_TRUE(silent->Calls().empty());
}

TEST_F(AudioManagerTest, SoundsGoToThePlayerTheTableNamesAndAreSilentUntilTheVolumeIsApplied) {
    audio->PlayClip(Sound::Shoot);
    engine::AudioPlayer* effects = audio->Player(Source::SFX);
    ASSERT_NE(effects->Clip(), nullptr);
    EXPECT_EQ(effects->Clip()->Name(), "Shoot");
    EXPECT_TRUE(effects->IsPlaying());
    // A player at volume zero still starts its clip: the call reaches the backend with volume 0
    // and is not dropped.
    ASSERT_EQ(silent->Calls().size(), 1u);
    EXPECT_EQ(silent->Calls()[0].volume, 0.0f);

    // The first table row that lists a sound wins: the music is on the music player.
    engine::AudioPlayer* music = audio->GetAudioSource(Sound::MainBGM);
    EXPECT_EQ(music, audio->Player(Source::BGM));
    // Asking for a sound's player only looks it up and starts nothing.
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioManagerTest, TheStoredMusicVolumeDrivesAllThreePlayersAndMuteKeepsIt) {
    SetStoredVolume(0.35f);
    audio->SyncVolume();
    // The floats are compared exactly, so a volume that picked up a rounding error on its way to a
    // player would fail here.
    EXPECT_EQ(Volumes(), (std::vector<float>{0.35f, 0.35f, 0.35f}));

    audio->SetVolume(Source::SFX, 0.8f);
    EXPECT_EQ(Volumes(), (std::vector<float>{0.35f, 0.8f, 0.35f}));

    audio->Mute();
    EXPECT_EQ(Volumes(), (std::vector<float>{0, 0, 0}));
    // Mute changes the players and leaves the stored value, which is what lets SyncVolume bring
    // the sound back. The separate 0.8 of the effects player is not kept: it too returns to 0.35.
    EXPECT_EQ(Tromlet::DataSelf::GetInstance()->Device->BGM, 0.35f);
    audio->SyncVolume();
    EXPECT_EQ(Volumes(), (std::vector<float>{0.35f, 0.35f, 0.35f}));
}

TEST_F(AudioManagerTest, PlayingTheMusicAgainRestartsItFromTheBeginning) {
    SetStoredVolume(1);
    audio->SyncVolume();
    audio->PlayClip(Sound::MainBGM);
    Frames(30);
    audio->PlayClip(Sound::MainBGM);
    const auto& calls = silent->Calls();
    // The three calls are the first Play, then the Stop and the Play of the second PlayClip.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].kind, engine::AudioCallKind::Stop);
    EXPECT_EQ(calls[2].kind, engine::AudioCallKind::Play);
    // No frame has run since the second start, so the new voice stands at zero; the 30 frames
    // belong to the voice that was stopped.
    EXPECT_EQ(silent->Elapsed(calls[2].voice), 0.0);
}

TEST_F(AudioManagerTest, OneShotsLayerOverEachOtherAndOverTheOneShotPlayersOwnClip) {
    SetStoredVolume(1);
    audio->SyncVolume();
    audio->PlayClip(Sound::Countdown);  // on the one-shot player, as its own clip
    audio->PlayOneShot(Sound::ClickButton);
    audio->PlayOneShot(Sound::ClickButton);
    Frames(1);
    std::vector<std::string> heard = silent->Audible();
    EXPECT_EQ(heard, (std::vector<std::string>{"Countdown", "ClickButton", "ClickButton"}));
    // A one-shot does not become the player's clip, so Countdown is still the clip and still plays
    // under the two clicks.
    EXPECT_EQ(audio->Player(Source::OneShot)->Clip()->Name(), "Countdown");
    EXPECT_TRUE(audio->Player(Source::OneShot)->IsPlaying());
}

}  // namespace
