/*
 * Gives the audio backend it owns the frame number and unscaled time each time input is polled,
 * and chooses between mixer and silence when speakers are asked for.
 */
#include "engine/audio/AudioSystem.h"

#include <stdexcept>

#include "engine/audio/MixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World&, std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    // Backend() dereferences the pointer unchecked, so null is refused here.
    if (!_backend) throw std::invalid_argument("the audio system needs a backend");
}

std::unique_ptr<AudioBackend> AudioSystem::OpenSpeakers() {
    if (auto mixer = MixerBackend::Open()) return mixer;
    Log::Warning("playing without sound");
    return std::make_unique<SilentBackend>();
}

void AudioSystem::PollInput(World& world) {
    const Time& time = world.GetTime();
    _backend->Update(time.FrameCount(), time.UnscaledDeltaTime());
}

}  // namespace engine
