#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <optional>
#include <thread>

#include "TestServer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpResult;
using nettest::Reply;
using nettest::SeenRequest;
using nettest::TestServer;

namespace {

using Clock = std::chrono::steady_clock;

// Polls the client the way the frame loop does until the answer arrives; fails after 5 s.
HttpResponse PostAndWait(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> answer;
    int calls = 0;
    // The callback writes to locals by reference, which works because it runs inside the Poll
    // calls below, on this same thread.
    client.Post(std::move(request), [&](const HttpResponse& response) {
        answer = response;
        ++calls;
    });
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!answer && Clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(answer.has_value()) << "no answer within 5 s";
    // The loop ends after the first Poll that delivers an answer, so this catches a callback run
    // twice within that Poll.
    EXPECT_EQ(calls, 1);
    return answer.value_or(HttpResponse{});
}

// Polls for the whole span whatever happens, for tests that need time to pass or want to see that
// nothing more arrives.
void PollFor(HttpClient& client, std::chrono::milliseconds span) {
    auto end = Clock::now() + span;
    while (Clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

HttpRequest PostTo(const std::string& url, std::string body = "{}") {
    HttpRequest request;
    request.url = url;
    request.body = std::move(body);
    // Shorter than the 5 s that PostAndWait allows, so a stuck request comes back as the client's
    // own time-out before the test gives up.
    request.timeoutSeconds = 3;
    return request;
}

// Returning the body with a prefix shows that an answer came from the server and which request it
// belongs to.
Reply Echo(const SeenRequest& request) { return {200, "echo:" + request.body}; }

}  // namespace

TEST(HttpClient, SendsAPostWithItsBodyAndHeadersInOrder) {
    TestServer server(Echo);
    HttpClient client;
    // Over a megabyte (where a 100-continue wait would begin), with a NUL and UTF-8, so neither a
    // stall nor a C-string cut goes unseen.
    std::string body = std::string("{\"a\":\"Gr\xc3\xb6\xc3\x9f" "e\"}") + std::string(1, '\0') + std::string(1100000, 'x');
    // The literal above is split before the e because e is a hex digit and would otherwise be read
    // as part of the \x9f escape.
    HttpRequest request = PostTo(server.Url(), body);
    request.headers = {{"Authorization", "Basic dXNlcjpwYXNz"}, {"X-First", "1"}, {"X-Second", "2"}, {"X-Empty", ""}};

    HttpResponse response = PostAndWait(client, request);

    EXPECT_EQ(response.result, HttpResult::Success);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "echo:" + body);
    EXPECT_TRUE(response.message.empty());
    EXPECT_FALSE(response.timedOut);
    // Has to stop the test on failure, since the next line takes the first recorded request.
    ASSERT_EQ(server.RequestCount(), 1);
    SeenRequest seen = server.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/api/v2/request");
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.Header("Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
    // A header with an empty value must still be sent, not dropped.
    EXPECT_EQ(seen.CountHeader("X-Empty"), 1);
    EXPECT_EQ(seen.CountHeader("Expect"), 0);
    std::vector<std::string> names;
    // The client adds headers of its own, so just the ones given by the test are picked out before
    // their order is compared. rfind with position 0 tests for a prefix.
    for (const auto& header : seen.headers) {
        if (header.first.rfind("X-", 0) == 0 || header.first == "Authorization") names.push_back(header.first);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Authorization", "X-First", "X-Second", "X-Empty"}));
}

TEST(HttpClient, AGivenContentTypeReplacesTheDefault) {
    TestServer server(Echo);
    HttpClient client;
    HttpRequest request = PostTo(server.Url(), "a=1");
    // Header names ignore case, so the lower-case spelling must displace the default instead of
    // joining it; a count of 2 would mean both were sent.
    request.headers = {{"content-type", "application/x-www-form-urlencoded"}};
    PostAndWait(client, request);
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(server.Requests()[0].CountHeader("Content-Type"), 1);
    EXPECT_EQ(server.Requests()[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(HttpClient, SortsAnswersByStatusAndKeepsTheBodyOfErrors) {
    struct Case {
        int status;
        HttpResult result;
    };
    // The line between the results runs between 399 and 400. A 302 is handed back as the answer
    // with its own status and body, and counts as Success.
    for (Case c : {Case{200, HttpResult::Success}, Case{204, HttpResult::Success}, Case{302, HttpResult::Success},
                   Case{399, HttpResult::Success}, Case{400, HttpResult::HttpError}, Case{404, HttpResult::HttpError},
                   Case{500, HttpResult::HttpError}, Case{503, HttpResult::HttpError}}) {
        SCOPED_TRACE(c.status);
        // A 204 answer carries no body by definition of HTTP, so none is expected. The string is
        // declared before the server whose handler refers to it, and so outlives it.
        std::string body = c.status == 204 ? "" : "answer " + std::to_string(c.status);
        TestServer server([&](const SeenRequest&) { return Reply{c.status, body}; });
        HttpClient client;
        HttpResponse response = PostAndWait(client, PostTo(server.Url()));
        EXPECT_EQ(response.result, c.result);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, body);
        EXPECT_FALSE(response.timedOut);
        if (c.result == HttpResult::HttpError) {
            EXPECT_NE(response.message.find(std::to_string(c.status)), std::string::npos) << response.message;
        }
    }
}

TEST(HttpClient, ARefusedConnectionIsANetworkErrorWithoutTheHeaders) {
    HttpClient client;
    HttpRequest request = PostTo("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/api");
    request.headers = {{"Authorization", "Basic c2VjcmV0OnZhbHVl"}};
    HttpResponse response = PostAndWait(client, request);
    EXPECT_EQ(response.result, HttpResult::NetworkError);
    // Status 0 means that no HTTP answer came; the reason is in message, which must not repeat the
    // credentials from the header.
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.timedOut);
    EXPECT_TRUE(response.body.empty());
    EXPECT_FALSE(response.message.empty());
    EXPECT_EQ(response.message.find("c2VjcmV0OnZhbHVl"), std::string::npos) << response.message;
}

TEST(HttpClient, AServerThatNeverAnswersTimesOut) {
    // The true in Reply makes the server take the request and hold back its answer.
    TestServer server([](const SeenRequest&) { return Reply{200, "", true}; });
    HttpClient client;
    HttpRequest request = PostTo(server.Url());
    request.timeoutSeconds = 0.3;
    HttpResponse response = PostAndWait(client, request);
    EXPECT_EQ(response.result, HttpResult::NetworkError);
    EXPECT_TRUE(response.timedOut);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.message.empty());
    // One recorded request shows that the time-out struck while waiting for the answer, not while
    // connecting, and that the client did not send it again.
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST(HttpClient, CancelAnswersOnceWithCancelledAndHangsUp) {
    TestServer server([](const SeenRequest&) { return Reply{200, "", true}; });
    HttpClient client;
    std::vector<HttpResponse> answers;
    engine::HttpRequestId id = client.Post(PostTo(server.Url()), [&](const HttpResponse& r) { answers.push_back(r); });
    auto deadline = Clock::now() + std::chrono::seconds(5);
    // Waits until the server has the request, so that Cancel meets a transfer in progress and not
    // one still to be sent.
    while (server.RequestCount() == 0 && Clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.RequestCount(), 1);

    // Cancel just marks the request: it returns true, the request stays pending, and the callback
    // comes with the next Poll. After that the id is spent and a second Cancel returns false.
    EXPECT_TRUE(client.Cancel(id));
    EXPECT_TRUE(answers.empty()) << "the callback waits for the next poll";
    EXPECT_EQ(client.Pending(), 1u);
    client.Poll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, HttpResult::Cancelled);
    EXPECT_FALSE(client.Cancel(id));
    EXPECT_EQ(client.Pending(), 0u);
    // Gives a late second answer the chance to show itself.
    PollFor(client, std::chrono::milliseconds(50));
    EXPECT_EQ(answers.size(), 1u);
    // The server sees the connection go away.
    while (server.ClosedConnections() == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(server.ClosedConnections(), 1);
}

TEST(HttpClient, CancelFromAnEarlierCallbackStillWinsOverAFinishedAnswer) {
    HttpClient client;
    std::vector<std::pair<int, HttpResult>> answers;
    // The first callback reads this by reference. It is set by the second Post before Poll runs
    // anything, so the callback sees the real id and not 0.
    engine::HttpRequestId second = 0;
    // Both are refused on the spot, so both are finished when the first callback runs.
    client.Post(PostTo("ftp://127.0.0.1/"), [&](const HttpResponse& r) {
        answers.push_back({1, r.result});
        EXPECT_TRUE(client.Cancel(second));
    });
    second = client.Post(PostTo("ftp://127.0.0.1/"), [&](const HttpResponse& r) { answers.push_back({2, r.result}); });
    // The cancelled request still counts as answered, so Poll reports 2. Its result turns from
    // NetworkError to Cancelled because its callback had not yet run.
    EXPECT_EQ(client.Poll(), 2);
    EXPECT_EQ(answers, (std::vector<std::pair<int, HttpResult>>{{1, HttpResult::NetworkError}, {2, HttpResult::Cancelled}}));
}

TEST(HttpClient, CallbacksRunOnlyInsidePollOnThePollingThread) {
    TestServer server(Echo);
    std::thread::id pollingThread;
    std::thread::id callbackThread;
    bool ranInsidePoll = false;
    // The client lives on a thread of its own, so that the polling thread differs from the test's
    // main thread and the ids can tell them apart. The results are read after join, which makes
    // the thread's writes visible here.
    std::thread frameLoop([&] {
        pollingThread = std::this_thread::get_id();
        HttpClient client;
        bool insidePoll = false;
        bool called = false;
        client.Post(PostTo(server.Url()), [&](const HttpResponse&) {
            called = true;
            ranInsidePoll = insidePoll;
            callbackThread = std::this_thread::get_id();
        });
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!called && Clock::now() < deadline) {
            insidePoll = true;
            client.Poll();
            insidePoll = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    frameLoop.join();
    // A default thread id stands for no thread, so being equal to it means the callback never ran.
    ASSERT_NE(callbackThread, std::thread::id()) << "no callback";
    EXPECT_TRUE(ranInsidePoll);
    EXPECT_EQ(callbackThread, pollingThread);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
}

TEST(HttpClient, RequestsThatCannotBeSentAreAnsweredOnTheNextPollAndSendNothing) {
    TestServer server(Echo);
    struct Case {
        const char* what;
        HttpRequest request;
        const char* fault;
    };
    // Starts from a request that would be sent and applies one change, so each case is refused for
    // that change alone.
    auto with = [&](auto change) {
        HttpRequest request = PostTo(server.Url());
        change(request);
        return request;
    };
    // The last column is a piece of text the message must contain. For the bad Authorization value
    // that is the header's name, while the checks below make sure that its value appears in
    // neither the message nor the log.
    std::vector<Case> cases = {
        {"empty URL", with([](HttpRequest& r) { r.url = ""; }), "URL"},
        {"file URL", with([](HttpRequest& r) { r.url = "file:///etc/passwd"; }), "URL"},
        {"line break in URL", with([&](HttpRequest& r) { r.url = server.Url() + "\r\nX-Evil: 1"; }), "URL"},
        {"zero time-out", with([](HttpRequest& r) { r.timeoutSeconds = 0; }), "time-out"},
        {"negative time-out", with([](HttpRequest& r) { r.timeoutSeconds = -1; }), "time-out"},
        {"header value with a line break",
         with([](HttpRequest& r) { r.headers = {{"Authorization", "Basic abc\r\nX-Evil: 1"}}; }), "Authorization"},
        {"header name with a colon", with([](HttpRequest& r) { r.headers = {{"X-A: b", "c"}}; }), "header name"},
        {"empty header name", with([](HttpRequest& r) { r.headers = {{"", "c"}}; }), "header name"},
    };
    // One client serves all the cases, so a refused request must leave it usable for the next. The
    // log capture starts before the first Post to cover them all.
    HttpClient client;
    engine::LogCapture log;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<HttpResponse> answer;
        client.Post(c.request, [&](const HttpResponse& r) { answer = r; });
        // Even a request refused at once is answered from Poll, so callers never have their
        // callback run inside Post.
        EXPECT_FALSE(answer) << "answered inside Post";
        EXPECT_EQ(client.Poll(), 1);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result, HttpResult::NetworkError);
        EXPECT_NE(answer->message.find(c.fault), std::string::npos) << answer->message;
        EXPECT_EQ(answer->message.find("abc"), std::string::npos) << answer->message;
    }
    EXPECT_FALSE(log.Contains("Basic abc"));
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST(HttpClient, ManyRequestsInFlightEachGetTheirOwnAnswer) {
    TestServer server(Echo);
    HttpClient client;
    std::map<int, HttpResponse> answers;
    for (int i = 0; i < 6; ++i) {
        // i is captured by value because the callback runs after the loop has moved on; by
        // reference, answers could not be matched to their requests.
        client.Post(PostTo(server.Url(), "body " + std::to_string(i)),
                    [&answers, i](const HttpResponse& r) { answers[i] = r; });
    }
    // Nothing has been polled yet, so all six still count as pending, even if the server has
    // already replied.
    EXPECT_EQ(client.Pending(), 6u);
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (answers.size() < 6 && Clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(answers.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(answers[i].body, "echo:body " + std::to_string(i));
    EXPECT_EQ(client.Pending(), 0u);
}

TEST(HttpClient, ACallbackThatThrowsLeavesTheRestForTheNextPoll) {
    HttpClient client;
    std::vector<int> ran;
    client.Post(PostTo("ftp://x/"), [&](const HttpResponse&) {
        ran.push_back(1);
        throw std::runtime_error("handler fault");
    });
    client.Post(PostTo("ftp://x/"), [&](const HttpResponse&) { ran.push_back(2); });
    // The exception passes out of Poll to its caller. The request whose callback threw is finished
    // with and is not run again, while the second stays queued, so the next Poll returns 1.
    EXPECT_THROW(client.Poll(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(client.Poll(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(HttpClient, DestroyingTheClientDropsOutstandingRequestsWithoutCallbacks) {
    TestServer server([](const SeenRequest&) { return Reply{200, "", true}; });
    // Declared outside the block so that a callback run by the client's destructor would still be
    // noticed.
    bool called = false;
    {
        HttpClient client;
        client.Post(PostTo(server.Url()), [&](const HttpResponse&) { called = true; });
        // Gives the request time to get under way, so the client is destroyed with it outstanding;
        // the server holds back its answer, so it cannot complete first.
        PollFor(client, std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(called);
}

// An answer is held in memory whole, so one past the request's limit is dropped as it arrives
// instead of growing without end.
TEST(HttpClient, AnAnswerPastItsLimitIsDroppedAsTooLarge) {
    struct Case {
        size_t limit;
        size_t answer;
        HttpResult result;
    };
    const size_t fourMegabytes = size_t{4} << 20;
    for (Case c : {Case{1000, 1000, HttpResult::Success}, Case{1000, 1001, HttpResult::AnswerTooLarge},
                   Case{0, fourMegabytes, HttpResult::Success}, Case{0, fourMegabytes + 1, HttpResult::AnswerTooLarge}}) {
        SCOPED_TRACE(c.answer);
        TestServer server([&](const SeenRequest&) { return Reply{200, std::string(c.answer, 'a')}; });
        HttpClient client;
        HttpRequest request = PostTo(server.Url());
        if (c.limit) request.maxAnswerBytes = c.limit;
        HttpResponse response = PostAndWait(client, std::move(request));
        EXPECT_EQ(response.result, c.result) << response.message;
        if (c.result == HttpResult::AnswerTooLarge) {
            EXPECT_TRUE(response.body.empty());
            EXPECT_NE(response.message.find("larger than"), std::string::npos) << response.message;
        } else {
            EXPECT_EQ(response.body.size(), c.answer);
        }
    }
}
