/*
 * Drives the HTTP client through a world's frames against a local server and checks when the
 * callbacks run. Both tests post through the client that the system owns, then call Frame, the
 * step that is expected to deliver the answers. The first lets real time pass between frames; the
 * second turns settling on and expects a single frame to bring in each round of answers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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
    // Raised only around Frame, so a callback that ran inside Post or during the sleep would leave
    // answeredInFrame false.
    bool inFrame = false;
    http.Client().Post(request, [&](const HttpResponse& r) {
        answer = r;
        answeredInFrame = inFrame;
    });
    http.Client().Post(request, [](const HttpResponse&) { throw std::runtime_error("handler fault"); });

    engine::LogCapture log;
    // Longer than the 3 s request timeout, so a request without an answer can still end as a
    // timeout before the loop gives up.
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

// A headless run's frames take no real time: settling, each frame waits for the answers of the
// requests that were out when it began, and only for those.
TEST(HttpSystem, ASettlingFrameWaitsForTheAnswersThatWereOut) {
    nettest::TestServer server([](const SeenRequest&) {
        // Far longer than the 1/60 s step, so a frame that did not wait would come back with no
        // answers.
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        return Reply{200, "slow"};
    });
    engine::World world;
    auto& http = world.AddSystem<engine::HttpSystem>();
    http.SetSettle(true);
    engine::HttpRequest request;
    request.url = server.Url();
    request.timeoutSeconds = 3;

    std::vector<std::string> answers;
    http.Client().Post(request, [&](const HttpResponse& r) {
        answers.push_back("first " + r.body);
        // Posted while the first frame is delivering, so it was not out when that frame began and
        // its answer belongs to the second.
        http.Client().Post(request, [&](const HttpResponse& again) { answers.push_back("second " + again.body); });
    });
    world.Frame(1.0f / 60);
    EXPECT_EQ(answers, std::vector<std::string>{"first slow"});
    world.Frame(1.0f / 60);
    EXPECT_EQ(answers, (std::vector<std::string>{"first slow", "second slow"}));
}
