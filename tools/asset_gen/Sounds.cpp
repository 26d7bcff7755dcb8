#include "tools/asset_gen/Sounds.h"

#include <algorithm>
#include <cmath>

namespace asset_gen {
namespace {

constexpr float kTau = 2 * float(M_PI);

// Rounds down, so a part sample at the end of a length is dropped.
size_t Count(float seconds) { return static_cast<size_t>(seconds * kSampleRate); }
float Time(size_t i) { return float(i) / kSampleRate; }
// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// and 60 gives about 261.6.
float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// A fixed noise source, so every run writes the same files.
struct Noise {
    uint32_t state = 0x1234567u;
    float Next() {
        // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same on every
        // platform.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 up to just under 2, so the
        // result lies in -1 up to just under 1.
        return float(state >> 8) / float(1 << 23) - 1.0f;
    }
};

// Percussive envelope: a short attack, then an exponential fall.
float Pluck(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // Starts at 1 where the attack ends, so the two parts meet without a jump, and is down to
    // about 0.37 after decay seconds.
    return std::exp(-(t - attack) / decay);
}

// Adds a note into the buffer; with wrap the tail continues from the start (for loops).
void AddTone(Samples& out, float start, float length, float frequency, float volume, float decay, bool wrap,
             float brightness = 0.3f) {
    size_t first = Count(start), n = Count(length);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float phase = kTau * frequency * t;
        // The second and third harmonics scale with brightness; 0 leaves a pure sine.
        float wave = std::sin(phase) + brightness * std::sin(2 * phase) + brightness * 0.4f * std::sin(3 * phase);
        float fade = std::min(1.0f, (length - t) / 0.02f);  // no click at the note's end
        size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += volume * wave * Pluck(t, 0.005f, decay) * fade;
    }
}

void Sweep(Samples& out, float start, float length, float from, float to, float volume, float decay) {
    float phase = 0;
    size_t first = Count(start);
    for (size_t i = 0; i < Count(length) && first + i < out.size(); ++i) {
        float t = Time(i);
        float f = from + (to - from) * (t / length);
        // The phase is summed step by step because the pitch moves. With sin(kTau * f * t) a 110
        // to 45 Hz sweep would really be at 2 * 45 - 110 = -20 Hz by its end.
        phase += kTau * f / kSampleRate;
        out[first + i] += volume * std::sin(phase) * Pluck(t, 0.003f, decay);
    }
}

void Burst(Samples& out, float start, float length, float volume, float decay, float smooth) {
    // A new generator for each call, so a burst does not depend on the ones before it.
    Noise noise;
    float low = 0;
    size_t first = Count(start);
    for (size_t i = 0; i < Count(length) && first + i < out.size(); ++i) {
        // A smooth near 1 lets the noise through almost unchanged; a small one such as 0.08 leaves
        // a dull rumble.
        low += (noise.Next() - low) * smooth;  // a one-pole filter takes the hiss off
        out[first + i] += volume * low * Pluck(Time(i), 0.004f, decay);
    }
}

Samples Normalised(Samples s, float peak = 0.85f) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    // A silent buffer stays as it is instead of being divided by zero.
    if (top > 0)
        for (float& v : s) v *= peak / top;
    return s;
}

}  // namespace

Samples MainBGM() {
    // Four bars at 112 beats a minute over C, A minor, F and G: bass, a plucked arpeggio and a
    // soft kick on every beat. Notes that ring past the end wrap to the start, so the loop is seamless.
    constexpr float kBeat = 60.0f / 112;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    Samples out(Count(16 * kBeat));
    for (int bar = 0; bar < 4; ++bar) {
        float barStart = bar * 4 * kBeat;
        AddTone(out, barStart, 4 * kBeat, Midi(chords[bar][0] - 24), 0.35f, 1.2f, true, 0.5f);
        for (int step = 0; step < 8; ++step) {
            // Over C the eight steps play 60, 64, 67, 60, then an octave up 76, 79, 72, 76.
            int note = chords[bar][step % 3] + (step >= 4 ? 12 : 0);
            // The last step of the last bar starts at beat 15.5 and lasts one beat, so its second
            // half lands on the loop's start.
            AddTone(out, barStart + step * kBeat / 2, kBeat, Midi(note), 0.16f, 0.25f, true);
        }
        for (int beat = 0; beat < 4; ++beat) Sweep(out, barStart + beat * kBeat, 0.18f, 110, 45, 0.4f, 0.06f);
    }
    return Normalised(out, 0.7f);
}

Samples ClickButton() {
    Samples out(Count(0.06f));
    AddTone(out, 0, 0.06f, 1320, 0.8f, 0.015f, false, 0.1f);
    return Normalised(out);
}

Samples CloseButton() {
    Samples out(Count(0.12f));
    Sweep(out, 0, 0.12f, 900, 450, 0.8f, 0.05f);
    return Normalised(out);
}

Samples GoalSound() {
    // A rising major arpeggio over a roar of the crowd.
    Samples out(Count(1.4f));
    const int notes[] = {67, 71, 74, 79};
    // Each note starts 0.09 s later and is shorter by as much, so all four end together at 1.4 s.
    for (int i = 0; i < 4; ++i) AddTone(out, i * 0.09f, 1.4f - i * 0.09f, Midi(notes[i]), 0.3f, 0.45f, false);
    Burst(out, 0.05f, 1.3f, 0.35f, 0.6f, 0.08f);
    return Normalised(out);
}

Samples DollarPopup() {
    Samples out(Count(0.4f));
    AddTone(out, 0, 0.4f, Midi(83), 0.5f, 0.08f, false, 0.05f);
    AddTone(out, 0.07f, 0.33f, Midi(88), 0.6f, 0.14f, false, 0.05f);
    return Normalised(out);
}

Samples Shoot() {
    Samples out(Count(0.3f));
    Sweep(out, 0, 0.3f, 180, 45, 0.9f, 0.09f);
    Burst(out, 0, 0.05f, 0.5f, 0.012f, 0.6f);
    return Normalised(out);
}

Samples Dribble() {
    Samples out(Count(0.14f));
    Sweep(out, 0, 0.14f, 240, 120, 0.8f, 0.035f);
    Burst(out, 0, 0.03f, 0.2f, 0.008f, 0.5f);
    return Normalised(out, 0.6f);
}

Samples KeeperSave() {
    // Gloves on the ball: a dull thump, then the crowd's rising "ooh".
    Samples out(Count(0.7f));
    Sweep(out, 0, 0.12f, 150, 70, 0.9f, 0.04f);
    Burst(out, 0, 0.04f, 0.45f, 0.01f, 0.8f);
    Sweep(out, 0.08f, 0.6f, 330, 440, 0.3f, 0.5f);
    return Normalised(out);
}

Samples HitCrossbar() {
    // A clang: partials of a struck bar, out of harmony with each other.
    Samples out(Count(0.8f));
    const float partials[][2] = {{523, 0.5f}, {1410, 0.35f}, {2720, 0.25f}, {4450, 0.12f}};
    // Brightness 0 keeps harmonics out, which would blur the chosen partials.
    for (const auto& p : partials) AddTone(out, 0, 0.8f, p[0], p[1], 0.25f, false, 0);
    Burst(out, 0, 0.02f, 0.3f, 0.005f, 0.9f);
    return Normalised(out);
}

Samples GameOver() {
    Samples out(Count(1.1f));
    const int notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) AddTone(out, i * 0.25f, 1.1f - i * 0.25f, Midi(notes[i]), 0.5f, 0.35f, false);
    return Normalised(out);
}

Samples Play() {
    // A referee's whistle: a warbling high tone.
    Samples out(Count(0.55f));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = Time(i);
        // The pitch swings between 2480 and 2720 Hz, 28 times a second.
        phase += kTau * (2600 + 120 * std::sin(kTau * 28 * t)) / kSampleRate;
        float envelope = std::min(1.0f, t / 0.02f) * std::min(1.0f, (0.55f - t) / 0.05f);
        // This assigns rather than adds, so the burst of breath must come after the loop or it
        // would be overwritten.
        out[i] = 0.6f * std::sin(phase) * envelope;
    }
    Burst(out, 0, 0.55f, 0.06f, 0.4f, 0.9f);
    return Normalised(out, 0.6f);
}

Samples Countdown() {
    Samples out(Count(0.16f));
    AddTone(out, 0, 0.16f, 880, 0.7f, 0.08f, false, 0.1f);
    return Normalised(out);
}

std::vector<uint8_t> EncodeWav(const Samples& samples) {
    std::vector<uint8_t> bytes;
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(s[i]));
    };
    auto u32 = [&](uint32_t v) {
        // Lowest byte first by shifting, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    };
    uint32_t data = uint32_t(samples.size() * 2);
    text("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36, plus the samples.
    u32(36 + data);
    text("WAVE");
    text("fmt ");
    u32(16), u16(1), u16(1), u32(kSampleRate), u32(kSampleRate * 2), u16(2), u16(16);
    text("data");
    u32(data);
    // Clamping comes before scaling so that a stray peak cannot wrap to the opposite sign. 0.5
    // becomes 16384, and negative values keep their two's complement bits.
    for (float s : samples) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    return bytes;
}

}  // namespace asset_gen
