#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "AudioStage.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerBackend.h"
#include "engine/core/World.h"

namespace {

// The real mixer path on SDL's dummy driver, which consumes sound at the speed of a sound card
// without needing one.
struct MixerFixture : ::testing::Test {
    static void SetUpTestSuite() { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }

    engine::World world;
    engine::AudioSystem& audio = world.AddSystem<engine::AudioSystem>(world, engine::AudioSystem::OpenSpeakers());
    engine::AudioPlayer& player = world.CreateObject("Audio Controller").Add<engine::AudioPlayer>();

    // Runs frames in real time until the condition holds or the time is up.
    template <class Condition>
    bool FramesUntil(Condition done, double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            world.Frame(0.01f);
        }
        return done();
    }
};

TEST_F(MixerFixture, OpensAndPlaysWithoutASoundCard) {
    ASSERT_NE(audio.BackendAs<engine::MixerBackend>(), nullptr) << audio.Backend().Name();
    EXPECT_NE(audio.Backend().Name().find("dummy"), std::string::npos) << audio.Backend().Name();

    player.SetClip(audiotest::Tone("Countdown", 0.2));
    player.SetVolume(0.5f);
    player.Play();
    player.PlayOnce(audiotest::Tone("ClickButton", 0.1));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(FramesUntil([&] { return !player.IsPlaying(); }, 5.0)) << "the clip never ended";
}

TEST_F(MixerFixture, LoopsAndPausesOnTheDevice) {
    player.SetClip(audiotest::Tone("MainBGM", 0.05));
    player.SetLoop(true);
    player.Play();
    FramesUntil([] { return false; }, 0.3);  // several lengths of the clip
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    player.UnPause();
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(MixerFixture, PlaysOggVorbis) {
    audiotest::SoundDir dir;
    std::vector<uint8_t> ogg = audiotest::MakeOgg(dir, 1, 22050, 0.2);
    if (ogg.empty()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    player.SetClip(engine::DecodeAudioClip(ogg, "GoalSound"));
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(FramesUntil([&] { return !player.IsPlaying(); }, 5.0));
}

}  // namespace
