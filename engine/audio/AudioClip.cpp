/*
 * Builds sound clips from encoded bytes, which come from memory, a file or the asset loader. Each
 * way in ends in MakeClip, which tells the format by its leading tags, has the facts read and then
 * moves the untouched bytes into the clip. MakeClip throws bare reasons, and its callers put the
 * sound's name or path in front.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>

#include "engine/assets/AssetFile.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioFacts.h"

namespace engine {
namespace {

// The size is checked before the compare, so short data is simply no match: a tag of 4 at offset 8
// needs at least 12 bytes.
bool StartsWith(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

}  // namespace

AudioClip::AudioClip(std::string name, AudioEncoding encoding, int channels, int sampleRate, int64_t frames,
                     std::vector<uint8_t> bytes)
    : Asset(KindName),
      _name(std::move(name)),
      _encoding(encoding),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(frames),
      _bytes(std::move(bytes)) {}

namespace {

// Throws AudioError with the bare reason.
std::shared_ptr<AudioClip> MakeClip(std::vector<uint8_t> bytes, std::string name) {
    AudioEncoding encoding;
    AudioFacts facts;
    // Bytes 4 to 7 of a RIFF file hold a size, so the WAVE tag is looked for at 8.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
        encoding = AudioEncoding::Wav;
        facts = ReadWavFacts(bytes);
    } else if (StartsWith(bytes, 0, "OggS")) {
        encoding = AudioEncoding::OggVorbis;
        facts = ReadOggVorbisFacts(bytes);
    } else {
        throw AudioError(bytes.empty() ? "no sound data" : "not WAV or Ogg Vorbis data");
    }
    return std::make_shared<AudioClip>(std::move(name), encoding, facts.channels, facts.sampleRate, facts.frames,
                                       std::move(bytes));
}

}  // namespace

std::shared_ptr<AudioClip> DecodeAudioClip(std::vector<uint8_t> bytes, std::string name) {
    if (name.empty()) return MakeClip(std::move(bytes), std::move(name));
    try {
        // The name is copied, not moved, because the handler below still needs it.
        return MakeClip(std::move(bytes), name);
    } catch (const AudioError& e) {
        throw AudioError("sound '" + name + "': " + e.what());
    }
}

std::shared_ptr<AudioClip> LoadAudioClipFromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string failure;
    // Thrown outside the try block, otherwise the path would be put in front twice.
    if (!ReadFileBytes(path, bytes, failure)) throw AudioError("sound file '" + path + "': " + failure);
    try {
        return MakeClip(std::move(bytes), std::filesystem::path(path).stem().string());
    } catch (const AudioError& e) {
        throw AudioError("sound file '" + path + "': " + e.what());
    }
}

std::shared_ptr<Asset> AudioClip::Decode(const std::string& path, std::vector<uint8_t> bytes) {
    return DecodeAudioClip(std::move(bytes), std::filesystem::path(path).stem().string());
}

}  // namespace engine
