#include "engine/net/HttpSystem.h"

#include <chrono>
#include <exception>
#include <thread>
#include <string>

#include "engine/core/Log.h"

namespace engine {

HttpSystem::HttpSystem(HttpClientOptions options) : _client(std::make_unique<HttpClient>(std::move(options))) {}

HttpSystem::HttpSystem(std::unique_ptr<HttpTransport> transport) : _client(std::move(transport)) {}

void HttpSystem::PollInput(World&) {
    // A failing answer handler must not take the frame down; the others run next frame.
    try {
        if (_settle) {
            // Callbacks may post more; only the requests out at the start are waited for.
            const size_t due = _client->Pending();
            size_t answered = 0;
            while (answered < due && _client->Pending() > 0) {
                const int ran = _client->Poll();
                answered += static_cast<size_t>(ran);
                if (ran == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            return;
        }
        _client->Poll();
    } catch (const std::exception& e) {
        Log::Error(std::string("An HTTP answer handler failed: ") + e.what());
    } catch (...) {
        Log::Error("An HTTP answer handler failed with an unknown error");
    }
}

}  // namespace engine
