/*
 * Checks how the HTTP client verifies a TLS peer, using a local server with a freshly made
 * self-signed certificate. The fixture owns the certificate, each server borrows its context, and
 * PostAndWait polls the client until the callback has filled in the answer. The tests vary what
 * the client trusts and which name it asks for, then look at both ends: the result the client
 * reports and the number of requests the server read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "TestServer.h"
#include "engine/net/HttpClient.h"

using engine::HttpClient;
using engine::HttpClientOptions;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpResult;
using nettest::Reply;
using nettest::SeenRequest;
using nettest::TestServer;

namespace {

class Https : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here keeps the test body from running. With a null context TestServer would
        // speak plain HTTP and the tests would check nothing about TLS.
        if (!certificate.Ready()) GTEST_SKIP() << "the openssl tool is not available to make a test certificate";
    }

    HttpResponse PostAndWait(HttpClient& client, const std::string& url) {
        HttpRequest request;
        request.url = url;
        request.body = "{\"req_type\":\"get_privacy\"}";
        request.timeoutSeconds = 3;
        std::optional<HttpResponse> answer;
        client.Post(request, [&](const HttpResponse& r) { answer = r; });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(answer.has_value()) << "no answer within 5 s";
        // A missing answer is already recorded as a failure; the default response lets the test go
        // on without reading an empty optional.
        return answer.value_or(HttpResponse{});
    }

    nettest::TestCertificate certificate;
};

// Echoes the body, so one comparison on the client shows that the data went both ways intact.
Reply Policy(const SeenRequest& request) { return {200, "policy for " + request.body}; }

}  // namespace

TEST_F(Https, AnUntrustedCertificateFailsVerification) {
    TestServer server(Policy, certificate.ServerContext());
    HttpClient client;
    HttpResponse response = PostAndWait(client, server.Url());
    EXPECT_EQ(response.result, HttpResult::NetworkError);
    EXPECT_FALSE(response.timedOut);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.message.empty());
    EXPECT_EQ(server.RequestCount(), 0) << "nothing may be sent to an unverified peer";
}

TEST_F(Https, TheExtraCaFileMakesTheServerTrusted) {
    TestServer server(Policy, certificate.ServerContext());
    // The certificate is self-signed, so the same file serves as the authority that vouches for
    // it.
    HttpClient client(HttpClientOptions{certificate.CertificateFile()});
    HttpResponse response = PostAndWait(client, server.Url());
    EXPECT_EQ(response.result, HttpResult::Success) << response.message;
    EXPECT_EQ(response.body, "policy for {\"req_type\":\"get_privacy\"}");
    // Must stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(server.Requests()[0].method, "POST");
}

TEST_F(Https, TheHostNameIsCheckedEvenWithATrustedCertificate) {
    // The certificate names 127.0.0.1; "localhost" reaches the same server under another name.
    TestServer server(Policy, certificate.ServerContext());
    HttpClient client(HttpClientOptions{certificate.CertificateFile()});
    std::string url = server.Url();
    url.replace(url.find("127.0.0.1"), 9, "localhost");
    HttpResponse response = PostAndWait(client, url);
    EXPECT_EQ(response.result, HttpResult::NetworkError);
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST(HttpClientOptions, AnUnreadableCaFileStopsTheClientWithItsName) {
    try {
        HttpClient client(HttpClientOptions{"/nonexistent/kv-ca.pem"});
        // Reached only when the constructor did not throw.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/kv-ca.pem"), std::string::npos) << e.what();
    }
}
