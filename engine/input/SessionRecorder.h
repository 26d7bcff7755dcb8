#pragma once
#include <string>

#include "engine/core/System.h"

namespace engine {

// The running session's recording, which the harness adds when the run records one: the developer
// aids (F11, the test panel, the log viewer) ask it to write what it holds so far.
class SessionRecorder : public System {
public:
    // Writes the recording kept so far to its file. The message says where it went, or why not.
    virtual bool SaveNow(std::string& message) = 0;
};

}  // namespace engine
