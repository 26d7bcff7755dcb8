#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/ScriptedHttp.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpResult;
using engine::ScriptedHttp;

HttpRequest To(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return request;
}

// The twin keeps the real client's promises: no answer inside Post, one callback per request,
// a request posted by a callback waits for the next poll, a cancelled one answers Cancelled.
TEST(ScriptedHttp, AnswersOnALaterPollExactlyOnceInOrder) {
    ScriptedHttp http([](const HttpRequest& r) { return ScriptedHttp::Ok("answer to " + r.url); });
    std::vector<std::string> answers;
    http.Post(To("a"), [&](const HttpResponse& r) {
        answers.push_back(r.body);
        http.Post(To("c"), [&](const HttpResponse& again) { answers.push_back(again.body); });
    });
    auto cancelled = http.Post(To("b"), [&](const HttpResponse& r) { answers.push_back(HttpResultName(r.result)); });
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(http.Cancel(cancelled));
    EXPECT_EQ(http.Poll(), 2);
    EXPECT_EQ(answers, (std::vector<std::string>{"answer to a", "Cancelled"}));
    EXPECT_FALSE(http.Cancel(cancelled));
    EXPECT_EQ(http.Pending(), 1u);
    EXPECT_EQ(http.Poll(), 1);
    EXPECT_EQ(answers.back(), "answer to c");
    EXPECT_EQ(http.Poll(), 0);
    EXPECT_EQ(http.Requests().size(), 3u);
}

TEST(ScriptedHttp, HeldRequestsWaitUntilAnsweredOneByOne) {
    ScriptedHttp http;
    std::vector<HttpResult> results;
    http.Hold(true);
    for (int i = 0; i < 2; ++i) http.Post(To("x"), [&](const HttpResponse& r) { results.push_back(r.result); });
    EXPECT_EQ(http.Poll(), 0);
    EXPECT_TRUE(http.AnswerNext());
    // Without a responder every request fails as a network error.
    EXPECT_EQ(results, std::vector<HttpResult>{HttpResult::NetworkError});
    http.Hold(false);
    EXPECT_EQ(http.Poll(), 1);
    EXPECT_FALSE(http.AnswerNext());
}

}  // namespace
