/*
 * Finds the channels, sample rate and frame count of encoded sound data. WAV data is decoded once
 * by SDL and only its format and length are kept. Ogg data is walked page by page: ReadPage checks
 * bounds and checksum before anything in a page is used, the first page supplies the Vorbis
 * header, and later pages supply the frame count. Data that fails a check ends in an AudioError.
 */
#include "engine/audio/AudioFacts.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/audio/AudioError.h"

namespace engine {
namespace {

// The fixed part of an Ogg page header; the segment table follows it.
constexpr size_t kPageHeader = 27;

// Byte 3 is widened to unsigned before the shift, since a value of 128 or more moved up by 24 bits
// would not fit a signed int.
uint32_t ReadLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

uint64_t ReadLe64(const uint8_t* p) { return ReadLe32(p) | static_cast<uint64_t>(ReadLe32(p + 4)) << 32; }

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, not reflected, starting from 0, taken
// over the page with its own checksum field read as zero.
uint32_t PageChecksum(const uint8_t* page, size_t size) {
    // Built once, on first use; entry i is the effect of shifting byte i through the polynomial.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = r & 0x80000000u ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

// body points into the caller's bytes, so a Page is valid only while that vector is unchanged.
struct Page {
    const uint8_t* body;
    size_t bodySize;
    size_t totalSize;
    uint64_t granule;
    uint32_t serial;
};

// at must not exceed the size of bytes, or left would wrap around. With two segments of 255 and 45
// bytes, body is 300 and the page takes 27 + 2 + 300 = 329 bytes.
Page ReadPage(const std::vector<uint8_t>& bytes, size_t at) {
    const uint8_t* p = bytes.data() + at;
    size_t left = bytes.size() - at;
    if (left < kPageHeader || std::memcmp(p, "OggS", 4) != 0)
        throw AudioError("damaged Ogg data: no page at byte " + std::to_string(at));
    if (p[4] != 0) throw AudioError("Ogg page version " + std::to_string(p[4]) + " is not known");
    size_t segments = p[26];
    if (left < kPageHeader + segments) throw AudioError("Ogg data is cut short");
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[kPageHeader + i];
    size_t total = kPageHeader + segments + body;
    if (left < total) throw AudioError("Ogg data is cut short");
    if (PageChecksum(p, total) != ReadLe32(p + 22))
        throw AudioError("damaged Ogg data: bad checksum on the page at byte " + std::to_string(at));
    return Page{p + kPageHeader + segments, body, total, ReadLe64(p + 6), ReadLe32(p + 14)};
}

}  // namespace

AudioFacts ReadWavFacts(const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw AudioError(std::string("cannot read the WAV data: ") + SDL_GetError());
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // SDL_LoadWAV_RW closes rw (freesrc 1) whether it succeeds or not.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &samples, &length))
        throw AudioError(std::string("damaged WAV data: ") + SDL_GetError());
    SDL_FreeWAV(samples);
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes per frame, so 400 decoded bytes make 100
    // frames. The check below also keeps the division from being by zero.
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    if (frameBytes <= 0 || format.freq <= 0) throw AudioError("WAV data without channels or sample rate");
    return AudioFacts{format.channels, format.freq, static_cast<int64_t>(length / frameBytes)};
}

AudioFacts ReadOggVorbisFacts(const std::vector<uint8_t>& bytes) {
    Page first = ReadPage(bytes, 0);
    // The identification header: type 1, "vorbis", version 0, channels, rate, ...
    const uint8_t* id = first.body;
    // The size check covers the fixed offsets read below, the last being the rate in bytes 12 to
    // 15.
    if (first.bodySize < 30 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0)
        throw AudioError("the Ogg stream is not Vorbis");
    if (ReadLe32(id + 7) != 0) throw AudioError("Vorbis version " + std::to_string(ReadLe32(id + 7)) + " is not known");
    AudioFacts facts;
    facts.channels = id[11];
    facts.sampleRate = static_cast<int>(ReadLe32(id + 12));
    // A rate too large for int turns negative in the cast and is refused here as well.
    if (facts.channels <= 0 || facts.sampleRate <= 0) throw AudioError("Vorbis header without channels or sample rate");

    // Only the first logical stream counts; -1 marks a page on which no packet ends.
    uint64_t lastGranule = 0;
    // A page takes at least 27 bytes, so the walk moves on each round. ReadPage refuses a page
    // longer than what is left, so at ends exactly on the size, and stray bytes after the last
    // page throw.
    for (size_t at = 0; at < bytes.size();) {
        Page page = ReadPage(bytes, at);
        if (page.serial == first.serial && page.granule != ~0ull) lastGranule = page.granule;
        at += page.totalSize;
    }
    facts.frames = static_cast<int64_t>(lastGranule);
    return facts;
}

}  // namespace engine
