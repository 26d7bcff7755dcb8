/*
 * Drives AudioPlayer components on a backend that makes no sound but records the calls it gets and
 * knows what would be heard. Calls shows, in order, what the players asked for, and Audible shows
 * what is sounding at the moment. Time passes only when frames are run, so the tests can place the
 * end of a clip exactly. One test at the end uses a world without an audio system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioStage.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using engine::AudioCall;
using engine::AudioCallKind;
using engine::AudioPlayer;

// An "Audio Controller" with a music player and an effects player, on the silent backend, run at
// 0.25 s a frame.
struct AudioFixture : ::testing::Test {
    // The order of the members matters: the world comes first, then the audio system in it, then
    // the players that use both.
    engine::World world;
    // The backend is handed over to the audio system, so the fixture fetches a reference to it
    // back for reading the calls.
    engine::SilentBackend& silent = *world.AddSystem<engine::AudioSystem>(world, std::make_unique<engine::SilentBackend>())
                                         .BackendAs<engine::SilentBackend>();
    engine::SceneObject& controller = world.CreateObject("Audio Controller");
    AudioPlayer& music = controller.Add<AudioPlayer>();
    // Sits on an object of its own, so deactivating the controller leaves it alone.
    AudioPlayer& effects = world.CreateObject("Effects").Add<AudioPlayer>();
    // The lengths are whole numbers of 0.25 s frames: four for the music, two for the click and
    // three for the goal sound.
    std::shared_ptr<const engine::AudioClip> bgm = audiotest::Tone("MainBGM", 1.0);
    std::shared_ptr<const engine::AudioClip> click = audiotest::Tone("ClickButton", 0.5);
    std::shared_ptr<const engine::AudioClip> goal = audiotest::Tone("GoalSound", 0.75);

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(0.25f);
    }
    // "Kind clip volume" for each call, e.g. "Play MainBGM 0.5".
    std::vector<std::string> Described() const {
        std::vector<std::string> out;
        for (const AudioCall& c : silent.Calls()) {
            std::string volume = std::to_string(c.volume);
            // to_string writes six decimals. 0.5 comes as 0.500000 and is cut to 0.5; 1 comes as
            // 1.000000, is cut to "1." and loses the point in the next step.
            volume.erase(volume.find_last_not_of('0') + 1);
            if (volume.back() == '.') volume.pop_back();
            out.push_back(std::string(engine::AudioCallKindName(c.kind)) + " " + c.clip + " " + volume);
        }
        return out;
    }
};

TEST_F(AudioFixture, PlayIsRecordedWithClipVolumeLoopPlayerAndFrame) {
    // No clip is set yet, so these frames play nothing; they move the frame number to 2, which the
    // call must record.
    Frames(2);
    music.SetClip(bgm);
    music.SetVolume(0.5f);
    music.SetLoop(true);
    music.Play();
    ASSERT_EQ(silent.Calls().size(), 1u);
    const AudioCall& call = silent.Calls().front();
    EXPECT_EQ(call.kind, AudioCallKind::Play);
    EXPECT_EQ(call.clip, "MainBGM");
    EXPECT_EQ(call.player, "Audio Controller");
    EXPECT_FLOAT_EQ(call.volume, 0.5f);
    EXPECT_TRUE(call.loop);
    EXPECT_EQ(call.frame, 2u);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioFixture, PlayOnceLayersOverTheClipWithoutStoppingOrChangingIt) {
    music.SetClip(bgm);
    music.SetVolume(0.8f);
    music.Play();
    music.PlayOnce(click);
    // The volume given here is multiplied by the player's own: 0.8 times 0.5 is 0.4. The click
    // above has no volume of its own and plays at 0.8.
    music.PlayOnce(goal, 0.5f);
    EXPECT_EQ(music.Clip(), bgm);
    EXPECT_EQ(silent.Audible(), (std::vector<std::string>{"MainBGM", "ClickButton", "GoalSound"}));
    EXPECT_EQ(Described(), (std::vector<std::string>{"Play MainBGM 0.8", "PlayOnce ClickButton 0.8", "PlayOnce GoalSound 0.4"}));
    EXPECT_FALSE(silent.Calls()[1].loop);

    Frames(2);  // the click is over; the goal sound and the music go on
    EXPECT_EQ(silent.Audible(), (std::vector<std::string>{"MainBGM", "GoalSound"}));
    EXPECT_TRUE(music.IsPlaying());

    // Play restarts the player's own clip only; the one-shot still plays.
    music.Play();
    // Audible lists sounds in the order they started, so the restarted music moves behind the goal
    // sound. It appears once because the earlier run was ended.
    EXPECT_EQ(silent.Audible(), (std::vector<std::string>{"GoalSound", "MainBGM"}));
}

TEST_F(AudioFixture, AClipThatDoesNotLoopEndsAfterItsLengthAndALoopingOneGoesOn) {
    music.SetClip(bgm);
    music.SetLoop(true);
    music.Play();
    effects.SetClip(goal);
    effects.Play();
    // Two frames are 0.5 s, short of the goal sound's 0.75 s; the third reaches it.
    Frames(2);
    EXPECT_TRUE(effects.IsPlaying());
    Frames(1);  // 0.75 s
    EXPECT_FALSE(effects.IsPlaying());
    // That makes 13 frames or 3.25 s, more than three times the length of the music.
    Frames(10);
    EXPECT_TRUE(music.IsPlaying());

    // Looping is read at Play: switching it off lets the music end after its length.
    music.SetLoop(false);
    music.Play();
    // Three frames are 0.75 s of the 1.0 s clip; the fourth ends it.
    Frames(3);
    EXPECT_TRUE(music.IsPlaying());
    Frames(1);
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioFixture, PauseHoldsEverySoundOfThePlayerUntilUnPause) {
    music.SetClip(bgm);
    music.Play();
    music.PlayOnce(click);
    // Uses up 0.25 s of both sounds, which leaves the click another 0.25 s.
    Frames(1);
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(music.IsPaused());
    EXPECT_TRUE(silent.Audible().empty());
    // Five seconds, longer than either sound, so a clock that ran on during the pause would end
    // both.
    Frames(20);  // paused time does not count

    music.UnPause();
    EXPECT_TRUE(music.IsPlaying());
    Frames(1);
    EXPECT_EQ(silent.Audible(), std::vector<std::string>{"MainBGM"});  // the click had 0.5 s
    // With the frame before the pause and the one after it, these two bring the music to 1.0 s,
    // its full length.
    Frames(2);
    EXPECT_FALSE(music.IsPlaying());
    // Sounds that run out by themselves add no Stop call.
    EXPECT_EQ(Described(), (std::vector<std::string>{"Play MainBGM 1", "PlayOnce ClickButton 1", "Pause MainBGM 1",
                                                     "Pause ClickButton 1", "UnPause MainBGM 1",
                                                     "UnPause ClickButton 1"}));
}

TEST_F(AudioFixture, VolumeAndMuteReachTheSoundsPlaying) {
    music.SetVolume(0);  // silent from the start, as before the stored volume is known
    music.SetClip(bgm);
    music.SetLoop(true);
    music.Play();
    // Starts at 0 times 0.5, which is 0. The factor 0.5 has to be kept with the sound, because the
    // volume of 0.6 set next must give it 0.3.
    music.PlayOnce(goal, 0.5f);
    music.SetVolume(0.6f);
    // Muting reaches the backend as volume 0 for each sound, and unmuting sends the earlier
    // volumes again.
    music.SetMute(true);
    EXPECT_FLOAT_EQ(music.Volume(), 0.6f);  // mute leaves the volume as it was
    music.SetMute(false);
    EXPECT_EQ(Described(), (std::vector<std::string>{"Play MainBGM 0", "PlayOnce GoalSound 0", "Volume MainBGM 0.6",
                                                     "Volume GoalSound 0.3", "Volume MainBGM 0", "Volume GoalSound 0",
                                                     "Volume MainBGM 0.6", "Volume GoalSound 0.3"}));

    // Values outside 0 to 1 are moved to the nearer limit.
    struct Case {
        float given, kept;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}};
    for (const Case& c : cases) {
        effects.SetVolume(c.given);
        EXPECT_FLOAT_EQ(effects.Volume(), c.kept) << c.given;
    }
    engine::LogCapture log;
    // NaN compares false with both limits, so limiting the range does not catch it. It is refused
    // with a warning, and the last value, 0.25, stays.
    effects.SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(effects.Volume(), 0.25f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(AudioFixture, ChangingTheClipStopsTheOldOneAndNoClipPlaysNothing) {
    music.SetClip(bgm);
    music.Play();
    music.SetClip(bgm);  // the same clip: nothing happens
    EXPECT_TRUE(music.IsPlaying());
    music.SetClip(goal);
    EXPECT_FALSE(music.IsPlaying());
    music.SetClip(nullptr);  // as for a sound whose asset failed to load
    music.Play();
    music.PlayOnce(nullptr);
    EXPECT_FALSE(music.IsPlaying());
    // One Stop, from the change to the goal sound. Clearing the clip of a stopped player and
    // playing nothing send no call.
    EXPECT_EQ(Described(), (std::vector<std::string>{"Play MainBGM 1", "Stop MainBGM 1"}));
}

TEST_F(AudioFixture, StopEndsEverythingAndADisabledPlayerIsSilent) {
    music.SetClip(bgm);
    music.Play();
    music.PlayOnce(click);
    // Ends the one-shot together with the player's own clip.
    music.Stop();
    EXPECT_TRUE(silent.Audible().empty());
    EXPECT_FALSE(music.IsPlaying());

    music.Play();
    effects.PlayOnce(click);
    controller.SetActive(false);  // deactivating the object stops its player
    EXPECT_EQ(silent.Audible(), std::vector<std::string>{"ClickButton"});
    engine::LogCapture log;
    // The player is on an inactive object, so the call is logged and starts nothing; the click
    // heard belongs to the other player.
    music.Play();
    EXPECT_TRUE(log.Contains("disabled or inactive"));
    EXPECT_EQ(silent.Audible(), std::vector<std::string>{"ClickButton"});
}

TEST_F(AudioFixture, PlaysOnItsFirstFrameUnlessToldNotTo) {
    auto& autoPlayer = world.CreateObject("Jingle").Add<AudioPlayer>();
    autoPlayer.SetClip(click);
    auto& quiet = world.CreateObject("Quiet").Add<AudioPlayer>();
    quiet.SetClip(goal);
    // Has to be set before the first frame, since that is when a player with a clip starts by
    // itself. The other player keeps the default and gets no Play call.
    quiet.SetPlayOnStart(false);
    Frames(1);
    EXPECT_TRUE(autoPlayer.IsPlaying());
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_EQ(silent.Audible(), std::vector<std::string>{"ClickButton"});
}

TEST(AudioPlayerWithoutSystemTest, SaysOnceThatNothingIsHeard) {
    engine::World world;
    auto& player = world.CreateObject("Lonely").Add<AudioPlayer>();
    player.SetClip(audiotest::Tone("Dribble", 0.1));
    engine::LogCapture log;
    player.Play();
    // The second call must not repeat the message, or a game without sound would fill its log.
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(log.CountContaining("no audio system"), 1);
}

}  // namespace
