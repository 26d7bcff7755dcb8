#pragma once
#include <memory>

#include "engine/core/System.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"

namespace engine {

// The frame loop's hold on the HTTP transport: polls it at the start of every frame, next to the
// input, so answers are handled on the main thread before the components' frame calls.
class HttpSystem : public System {
public:
    // The libcurl client.
    explicit HttpSystem(HttpClientOptions options = {});
    // Any transport, for example the scripted twin.
    explicit HttpSystem(std::unique_ptr<HttpTransport> transport);

    HttpTransport& Client() { return *_client; }

    // For headless runs, whose frames outrun any network: each frame first waits for the answers
    // of the requests that were out when it began (each bounded by its own time-out), so a run
    // against a server sees every answer on the frame after the one that asked, however fast the
    // frames go.
    void SetSettle(bool settle) { _settle = settle; }

    void PollInput(World& world) override;

private:
    std::unique_ptr<HttpTransport> _client;
    bool _settle = false;
};

}  // namespace engine
