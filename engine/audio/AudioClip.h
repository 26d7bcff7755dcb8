#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

enum class AudioEncoding { Wav, OggVorbis };

// A sound as loaded from a WAV or Ogg Vorbis file: what it is (length, channels, rate) and its
// encoded bytes, which a backend decodes when it first plays it. Reading the facts needs no audio
// device, so clips load the same on a machine without sound.
class AudioClip : public Asset {
public:
    // The asset catalogue's kind for sounds.
    static constexpr const char* KindName = "sound";

    AudioClip(std::string name, AudioEncoding encoding, int channels, int sampleRate, int64_t frames,
              std::vector<uint8_t> bytes);

    const std::string& Name() const { return _name; }
    // Seconds.
    float Length() const { return _sampleRate > 0 ? static_cast<float>(static_cast<double>(_frames) / _sampleRate) : 0; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    int64_t Frames() const { return _frames; }
    AudioEncoding Encoding() const { return _encoding; }
    const std::vector<uint8_t>& EncodedBytes() const { return _bytes; }

    // The loader's decoder for "sound" entries; the clip is named after the file, without folder and
    // extension. Throws AudioError for data it cannot read.
    static std::shared_ptr<Asset> Decode(const std::string& path, std::vector<uint8_t> bytes);

private:
    std::string _name;
    AudioEncoding _encoding;
    int _channels;
    int _sampleRate;
    int64_t _frames;
    std::vector<uint8_t> _bytes;
};

// Reads WAV or Ogg Vorbis data, told apart by their first bytes. Throws AudioError with the reason
// (and the name, when given) for anything else, for data cut short and for damaged data.
std::shared_ptr<AudioClip> DecodeAudioClip(std::vector<uint8_t> bytes, std::string name = {});
// The same for a file; also throws AudioError for a file that cannot be read.
std::shared_ptr<AudioClip> LoadAudioClipFromFile(const std::string& path);

}  // namespace engine
