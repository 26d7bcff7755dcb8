#include "engine/net/HttpSystem.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

HttpSystem::HttpSystem(HttpClientOptions options) : _client(std::make_unique<HttpClient>(std::move(options))) {}

HttpSystem::HttpSystem(std::unique_ptr<HttpTransport> transport) : _client(std::move(transport)) {}

void HttpSystem::PollInput(World&) {
    // A failing answer handler must not take the frame down; the others run next frame.
    try {
        _client->Poll();
    } catch (const std::exception& e) {
        Log::Error(std::string("An HTTP answer handler failed: ") + e.what());
    } catch (...) {
        Log::Error("An HTTP answer handler failed with an unknown error");
    }
}

}  // namespace engine
