#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// What a sound file says about itself, read without any audio device.
struct AudioFacts {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;  // samples per channel
};

// Both throw AudioError with the reason for data they cannot read.
// WAV through SDL's reader, which understands PCM, float and the ADPCM variants.
AudioFacts ReadWavFacts(const std::vector<uint8_t>& bytes);
// Ogg Vorbis by its pages: the identification header gives channels and rate, the last page's
// granule position the number of frames. Every page's checksum is verified on the way.
AudioFacts ReadOggVorbisFacts(const std::vector<uint8_t>& bytes);

}  // namespace engine
