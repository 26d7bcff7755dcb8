#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "TestServer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"

using engine::HttpResponse;
using nettest::Reply;
using nettest::SeenRequest;

TEST(HttpSystem, TheFrameLoopDeliversAnswersAndSurvivesAFailingHandler) {
    nettest::TestServer server([](const SeenRequest&) { return Reply{200, "pong"}; });
    engine::World world;
    auto& http = world.AddSystem<engine::HttpSystem>();
    engine::HttpRequest request;
    request.url = server.Url();
    request.timeoutSeconds = 3;

    std::optional<HttpResponse> answer;
    bool answeredInFrame = false;
    bool inFrame = false;
    http.Client().Post(request, [&](const HttpResponse& r) {
        answer = r;
        answeredInFrame = inFrame;
    });
    http.Client().Post(request, [](const HttpResponse&) { throw std::runtime_error("handler fault"); });

    engine::LogCapture log;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((http.Client().Pending() > 0) && std::chrono::steady_clock::now() < deadline) {
        inFrame = true;
        world.Frame(1.0f / 60);
        inFrame = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answeredInFrame);
    EXPECT_EQ(answer->body, "pong");
    EXPECT_TRUE(log.Contains("handler fault"));
    EXPECT_EQ(http.Client().Pending(), 0u);
}
