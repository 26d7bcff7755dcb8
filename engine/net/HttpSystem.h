#pragma once
#include <memory>

#include "engine/core/System.h"
#include "engine/net/HttpClient.h"

namespace engine {

// The frame loop's hold on the HTTP client: polls it at the start of every frame, next to the
// input, so answers are handled on the main thread before the components' frame calls.
class HttpSystem : public System {
public:
    explicit HttpSystem(HttpClientOptions options = {});

    HttpClient& Client() { return *_client; }

    void PollInput(World& world) override;

private:
    std::unique_ptr<HttpClient> _client;
};

}  // namespace engine
