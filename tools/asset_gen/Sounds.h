#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace asset_gen {

constexpr int kSampleRate = 44100;

// Mono samples in -1..1.
using Samples = std::vector<float>;

// The game's sounds, synthesised: short distinct effects and a music loop of whole bars whose end
// runs into its start without a seam.
Samples MainBGM();
Samples ClickButton();
Samples CloseButton();
Samples GoalSound();
Samples DollarPopup();
Samples Shoot();
Samples Dribble();
Samples HitCrossbar();
Samples GameOver();
Samples Play();
Samples Countdown();
Samples KeeperSave();

// 16-bit PCM mono WAV bytes.
std::vector<uint8_t> EncodeWav(const Samples& samples);

}  // namespace asset_gen
