/*
 * Checks that sound bytes are recognised as WAV or Ogg Vorbis and become a clip with its channels,
 * rate and length, or are refused with an AudioError giving the reason. The test sounds come from
 * the audiotest helpers, and no audio device is needed. Decoding is reached in three ways:
 * directly from bytes, from a file path, and through the asset loader, where the error turns into
 * a null result and a log line.
 */
#include <gtest/gtest.h>

#include <string>

#include "AudioStage.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using engine::AudioClip;
using engine::AudioEncoding;
using engine::AudioError;

TEST(AudioClipTest, ReadsTheFactsOfPcmWav) {
    struct Case {
        int channels, rate, bits;
        double seconds;
    } cases[] = {{1, 8000, 8, 0.5}, {2, 44100, 16, 1.25}, {1, 22050, 16, 0.01}, {2, 48000, 8, 0.0}};
    for (const Case& c : cases) {
        auto clip = engine::DecodeAudioClip(audiotest::MakeWav(c.channels, c.rate, c.bits, c.seconds), "Dribble");
        EXPECT_EQ(clip->Name(), "Dribble");
        EXPECT_EQ(clip->Encoding(), AudioEncoding::Wav);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        // The length follows from whole samples. At 22050 Hz, 0.01 s is 220.5 samples, so rounding
        // shifts the length by about 0.00002 s, well within the tolerance.
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-4) << c.channels << "x" << c.rate << "x" << c.bits;
        EXPECT_EQ(clip->Kind(), "sound");
    }
}

TEST(AudioClipTest, DataThatIsNotSoundFailsWithTheReason) {
    std::vector<uint8_t> wav = audiotest::MakeWav(1, 8000, 16, 0.1);
    std::vector<uint8_t> noFormat(wav.begin(), wav.begin() + 12);  // "RIFF....WAVE" and nothing more
    // The opening mark is enough to be taken for Ogg, but these 18 bytes end before the 27 that a
    // page header needs.
    std::vector<uint8_t> oggPage = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    std::string text = "<html>Not found</html>";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"nothing", {}, "no sound data"},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), "not WAV or Ogg Vorbis"},
        {"a WAV header alone", noFormat, "damaged WAV data"},
        {"an Ogg page cut short", oggPage, "damaged Ogg data"},
    };
    for (const Case& c : cases) {
        try {
            engine::DecodeAudioClip(c.bytes, "GoalSound");
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << " was read as sound";
        } catch (const AudioError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find("GoalSound"), std::string::npos) << message;
        }
    }
}

TEST(AudioClipTest, LoadsFilesByPathNamedAfterTheFile) {
    audiotest::SoundDir dir;
    std::string path = dir.Write("sounds/HitCrossbar.wav", audiotest::MakeWav(2, 22050, 16, 0.3));
    auto clip = engine::LoadAudioClipFromFile(path);
    // The name is the file name without folder and extension.
    EXPECT_EQ(clip->Name(), "HitCrossbar");
    EXPECT_NEAR(clip->Length(), 0.3, 1e-4);
    // The clip keeps the encoded file whole, header included, so the sizes agree.
    EXPECT_EQ(clip->EncodedBytes().size(), audiotest::MakeWav(2, 22050, 16, 0.3).size());

    std::string missing = (dir.root / "sounds/Nowhere.wav").string();
    try {
        // The error has to carry the full path, so that the log shows where the file was looked
        // for.
        engine::LoadAudioClipFromFile(missing);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

TEST(AudioClipTest, ReadsOggVorbisWithoutAnAudioDevice) {
    audiotest::SoundDir dir;
    std::vector<uint8_t> ogg = audiotest::MakeOgg(dir, 2, 44100, 0.75);
    // GTEST_SKIP returns from the test, so a machine without the encoder reports a skip instead of
    // a failure.
    if (ogg.empty()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    auto clip = engine::DecodeAudioClip(ogg, "MainBGM");
    EXPECT_EQ(clip->Encoding(), AudioEncoding::OggVorbis);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_NEAR(clip->Length(), 0.75, 1e-3);

    // One flipped byte in the audio data breaks that page's checksum.
    std::vector<uint8_t> damaged = ogg;
    damaged[damaged.size() - 10] ^= 0x5a;
    EXPECT_THROW(engine::DecodeAudioClip(damaged), AudioError);
    // Losing the last 100 bytes must be an error too, not just a shorter clip.
    std::vector<uint8_t> cut(ogg.begin(), ogg.end() - 100);
    EXPECT_THROW(engine::DecodeAudioClip(cut), AudioError);
}

TEST(AudioClipTest, TheAssetLoaderReadsSoundsAndAnswersNothingForABrokenOne) {
    audiotest::SoundDir dir;
    dir.Write("sounds/Shoot.wav", audiotest::MakeWav(1, 8000, 16, 0.2));
    // Begins like a WAV file but ends after seven bytes, inside the header.
    dir.Write("sounds/Broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    engine::World world;
    auto& loader = world.AddSystem<engine::AssetLoader>(world, dir.root.string());
    // The decoder must be registered under the clip's kind before the loads start, or their tasks
    // would fail for want of one.
    loader.RegisterDecoder(AudioClip::KindName, AudioClip::Decode);
    loader.AddEntry("Shoot", AudioClip::KindName, "sounds/Shoot.wav");
    loader.AddEntry("Broken", AudioClip::KindName, "sounds/Broken.wav");

    engine::LogCapture log;
    auto good = loader.LoadAsync<AudioClip>("Shoot");
    auto bad = loader.LoadAsync<AudioClip>("Broken");
    // Waiting for the workers first means that a frame finds finished work to deliver. The limit
    // of 100 frames turns a load that never ends into a failed check instead of a hang.
    for (int i = 0; i < 100 && !(good.IsDone() && bad.IsDone()); ++i) {
        world.Workers().WaitIdle();
        world.Frame(1.0f / 60);
    }
    ASSERT_TRUE(good.IsDone() && bad.IsDone());
    std::shared_ptr<AudioClip> shoot = good.Result();
    ASSERT_NE(shoot, nullptr);
    EXPECT_EQ(shoot->Name(), "Shoot");
    EXPECT_NEAR(shoot->Length(), 0.2, 1e-4);
    // The typed load reports a broken sound as null as well; Result does not throw the AudioError.
    EXPECT_EQ(bad.Result(), nullptr);
    EXPECT_TRUE(log.Contains("Broken"));
}

}  // namespace
