#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/System.h"

namespace engine {

class World;

// Owns the backend that audio players play through, and keeps it in step with the frames:
//   world.AddSystem<engine::AudioSystem>(world, engine::AudioSystem::OpenSpeakers());
// A world without one plays nothing (each player says so once in the log).
class AudioSystem : public System {
public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);

    // The speakers, or, with a warning, the silent backend when no audio device opens.
    static std::unique_ptr<AudioBackend> OpenSpeakers();

    AudioBackend& Backend() { return *_backend; }
    // The backend as its own class, or nullptr when it is another (tests read the silent one).
    template <class T>
    T* BackendAs() {
        return dynamic_cast<T*>(_backend.get());
    }

    // First in the frame, so voices have had the time of the frame that passed before anyone asks
    // whether they still play. Sound runs on real time: a paused game does not stop it.
    void PollInput(World& world) override;

private:
    std::unique_ptr<AudioBackend> _backend;
};

}  // namespace engine
