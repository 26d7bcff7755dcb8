#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// A PCM WAV file of a quiet 440 Hz tone, 8 or 16 bits per sample.
inline std::vector<uint8_t> MakeWav(int channels, int rate, int bits, double seconds) {
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
    const uint32_t blockAlign = channels * bits / 8;
    const uint32_t dataSize = frames * blockAlign;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    PutLe(out, 36 + dataSize, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * blockAlign, 4);
    PutLe(out, blockAlign, 2);
    PutLe(out, bits, 2);
    PutTag(out, "data");
    PutLe(out, dataSize, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        double s = 0.2 * std::sin(2 * 3.14159265358979 * 440 * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                PutLe(out, static_cast<uint32_t>(128 + std::lround(s * 127)), 1);
            else
                PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(s * 32767))), 2);
        }
    }
    return out;
}

inline std::shared_ptr<const engine::AudioClip> Tone(const std::string& name, double seconds) {
    return engine::DecodeAudioClip(MakeWav(1, 8000, 16, seconds), name);
}

// A temporary folder for sound files, removed afterwards.
struct SoundDir {
    std::filesystem::path root;
    SoundDir() {
        std::string pattern = ::testing::TempDir() + "kv-audio-XXXXXX";
        if (::mkdtemp(pattern.data())) root = pattern;
    }
    ~SoundDir() {
        if (!root.empty()) std::filesystem::remove_all(root);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::filesystem::path path = root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
};

// An Ogg Vorbis file made by oggenc from a WAV, or empty when oggenc is not installed.
inline std::vector<uint8_t> MakeOgg(const SoundDir& dir, int channels, int rate, double seconds) {
    if (std::system("command -v oggenc >/dev/null 2>&1") != 0) return {};
    std::string wav = dir.Write("source.wav", MakeWav(channels, rate, 16, seconds));
    std::string ogg = (dir.root / "encoded.ogg").string();
    std::string command = "oggenc -Q -o '" + ogg + "' '" + wav + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(ogg, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace audiotest
