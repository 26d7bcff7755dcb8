// The connection side of the reference server: what a hostile or broken client may send, how long
// it may take, and how many connections it may hold, spoken to over raw loopback sockets.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/crypto/Base64.h"
#include "engine/platform/IdToken.h"
#include "tests/server/ServerHarness.h"

namespace kvtest {
namespace {

using Clock = std::chrono::steady_clock;

// One client connection that sends exactly the bytes it is given.
class RawConnection {
public:
    explicit RawConnection(int port) : _fd(ConnectLoopback(port)) {}
    ~RawConnection() {
        if (_fd >= 0) ::close(_fd);
    }
    bool Send(const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            ssize_t n = ::send(_fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }
    // Reads until one whole answer (by its Content-Length) is in, the server closed, or the wait ran out.
    std::string ReadAnswer(std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) {
        const auto until = Clock::now() + wait;
        while (Clock::now() < until) {
            size_t end = _pending.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t length = 0;
                size_t at = _pending.find("Content-Length: ");
                if (at != std::string::npos && at < end) length = std::stoul(_pending.substr(at + 16));
                if (_pending.size() >= end + 4 + length) {
                    std::string answer = _pending.substr(0, end + 4 + length);
                    _pending.erase(0, end + 4 + length);
                    return answer;
                }
            }
            if (!ReadSome(until)) break;
        }
        return {};
    }
    // Whether the server closed the connection within the wait (anything it sent first is dropped).
    bool ClosedWithin(std::chrono::milliseconds wait) {
        const auto until = Clock::now() + wait;
        while (Clock::now() < until) {
            if (!ReadSome(until)) return _closed;
        }
        return false;
    }
    int Fd() const { return _fd; }

private:
    bool ReadSome(Clock::time_point until) {
        pollfd watch{_fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (::poll(&watch, 1, static_cast<int>(std::max<int64_t>(left, 0))) <= 0) return false;
        char chunk[16384];
        ssize_t n = ::recv(_fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            _closed = true;
            return false;
        }
        _pending.append(chunk, static_cast<size_t>(n));
        return true;
    }
    int _fd;
    std::string _pending;
    bool _closed = false;
};

int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.1 ", 0) != 0) return 0;
    return std::stoi(answer.substr(9, 3));
}

bool HasHeader(const std::string& answer, const std::string& header) {
    return answer.substr(0, answer.find("\r\n\r\n")).find("\r\n" + header) != std::string::npos;
}

std::string BodyOf(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

std::string Basic(const std::string& username, const std::string& password) {
    std::string pair = username + ":" + password;
    return "Basic " + engine::Base64Encode(engine::Bytes(pair.begin(), pair.end()));
}

class ServerConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSettings(dir.Path(), secrets);
        std::ofstream(dir.Path() / "policy.txt") << "Policy";
    }
    // A content request with the right credentials, with extra header lines and the body as given.
    std::string ContentRequest(const std::string& extraHeaders = {}, bool withLength = true) const {
        const std::string form = R"({"req_type":"get_privacy","name":"Apk","app_id":"example.com"})";
        return "POST /api/v1/request HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " +
               Basic(secrets.contentUsername, secrets.contentPassword) + "\r\nContent-Type: application/json\r\n" +
               extraHeaders + (withLength ? "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form : "");
    }
    TestSecrets secrets;
    TempDir dir;
};

// Each request differs from a good one in one thing a client may get wrong or abuse; each is
// answered as soon as the fault shows, well before the request time-out, and the server goes on.
TEST_F(ServerConnectionTest, BadRequestsAreRefusedAsSoonAsTheFaultShows) {
    ServerProcess server(dir.Path(), {"--cors-origin", "https://play.example.com"});
    ASSERT_TRUE(server.Start()) << server.Failure();
    const std::string head = "POST /api/v1/request HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " +
                             Basic(secrets.contentUsername, secrets.contentPassword) + "\r\n";
    std::string manyLines;
    for (int i = 0; i < 150; ++i) manyLines += "X-Line-" + std::to_string(i) + ": a\r\n";
    // A chunked body past the 64 KB cap, of which the server must not wait for the end.
    std::string chunks = head + "Transfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 20; ++i) chunks += "1000\r\n" + std::string(4096, 'a') + "\r\n";
    const std::string form = R"({"req_type":"get_privacy","name":"Apk","app_id":"example.com"})";
    char size[16];
    std::snprintf(size, sizeof size, "%zx", form.size());
    struct Case {
        const char* what;
        std::string bytes;  // sent as they are; none of the refused ones is finished
        int status;
    };
    const std::vector<Case> cases = {
        {"a chunked body over the cap, unfinished", chunks, 413},
        {"a declared body over the cap", head + "Content-Length: 1000000000\r\n\r\n{", 413},
        {"Content-Length of 2^64", head + "Content-Length: 18446744073709551616\r\n\r\n{", 400},
        {"Content-Length of -1", head + "Content-Length: -1\r\n\r\n{", 400},
        {"Content-Length of 10^23", head + "Content-Length: 100000000000000000000000\r\n\r\n{", 400},
        {"a header block over 16 KB, unfinished", head + "X-Big: " + std::string(20000, 'b'), 431},
        {"150 header lines", head + manyLines + "\r\n", 431},
        {"a chunked body under the cap",
         head + "Transfer-Encoding: chunked\r\n\r\n" + size + "\r\n" + form + "\r\n0\r\n\r\n", 200},
        {"another path", "POST /api/v3/request HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 404},
    };
    for (const Case& c : cases) {
        RawConnection connection(server.Port());
        ASSERT_TRUE(connection.Send(c.bytes)) << c.what;
        const std::string answer = connection.ReadAnswer();
        EXPECT_EQ(StatusOf(answer), c.status) << c.what << ": " << answer.substr(0, 200);
        if (c.status != 200 && !answer.empty()) {
            EXPECT_EQ(BodyOf(answer), "{\"error\":1002,\"message\":\"HTTP " + std::to_string(c.status) +
                                          "\",\"data\":null}")
                << c.what;
        }
    }
    TestClient client(server.Scheme(), server.Port(), secrets);
    EXPECT_EQ(client.Content("get_privacy").error, 0);
    EXPECT_EQ(server.Stop(), 0);
}

// A multi-range Range header would multiply the answer; it is ignored, as are ranges of one part.
// Browsers of an allowed origin get CORS headers and their preflight answered; others get neither.
TEST_F(ServerConnectionTest, RangeIsIgnoredAndCorsFollowsTheAllowList) {
    ServerProcess server(dir.Path(), {"--cors-origin", "https://play.example.com", "--cors-origin",
                                      "http://127.0.0.1:8000"});
    ASSERT_TRUE(server.Start()) << server.Failure();
    RawConnection connection(server.Port());
    ASSERT_TRUE(connection.Send(ContentRequest()));
    const std::string plain = connection.ReadAnswer();
    ASSERT_EQ(StatusOf(plain), 200) << plain;
    ASSERT_TRUE(connection.Send(ContentRequest("Range: bytes=0-0,0-0,0-0,0-0,0-0,0-0,0-0,0-0\r\n")));
    const std::string ranged = connection.ReadAnswer();
    EXPECT_EQ(StatusOf(ranged), 200) << ranged;
    EXPECT_EQ(BodyOf(ranged), BodyOf(plain));

    struct Case {
        const char* what;
        std::string request;
        int status;
        bool cors;
    };
    const std::string preflight = "OPTIONS /api/v2/request HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                  "Access-Control-Request-Method: POST\r\n"
                                  "Access-Control-Request-Headers: authorization, content-type\r\n";
    const std::vector<Case> cases = {
        {"preflight of an allowed origin", preflight + "Origin: https://play.example.com\r\n\r\n", 204, true},
        {"preflight of the second origin", preflight + "Origin: http://127.0.0.1:8000\r\n\r\n", 204, true},
        {"preflight of another origin", preflight + "Origin: https://evil.example.com\r\n\r\n", 403, false},
        {"request of an allowed origin", ContentRequest("Origin: https://play.example.com\r\n"), 200, true},
        {"request of another origin", ContentRequest("Origin: https://play.example.com.evil.net\r\n"), 200, false},
        {"request with no origin", ContentRequest(), 200, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(connection.Send(c.request)) << c.what;
        const std::string answer = connection.ReadAnswer();
        EXPECT_EQ(StatusOf(answer), c.status) << c.what << ": " << answer;
        EXPECT_EQ(HasHeader(answer, "Access-Control-Allow-Origin: "), c.cors) << c.what << ": " << answer;
        if (c.status == 204) {
            EXPECT_TRUE(HasHeader(answer, "Access-Control-Allow-Methods: POST")) << answer;
            EXPECT_TRUE(HasHeader(answer, "Access-Control-Allow-Headers: Authorization, Content-Type")) << answer;
        }
    }
    EXPECT_EQ(server.Stop(), 0);
}

// The deadline is for the whole request: a client that keeps sending a byte now and then is cut off
// all the same. An idle keep-alive connection is closed after the idle time, and one address holds
// no more than its share of connections.
TEST_F(ServerConnectionTest, DeadlinesAndTheAddressCapEndWhatHoldsConnections) {
    ServerProcess server(dir.Path(), {"--request-timeout", "0.5", "--idle-timeout", "0.3"});
    ASSERT_TRUE(server.Start()) << server.Failure();

    RawConnection trickler(server.Port());
    const std::string request = ContentRequest();
    bool cutOff = false;
    for (size_t i = 0; i < request.size() && !cutOff; ++i) {
        cutOff = !trickler.Send(request.substr(i, 1)) || trickler.ClosedWithin(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(cutOff) << "a request sent a byte every 0.1 s was still open after " << request.size() / 10 << " s";

    RawConnection idle(server.Port());
    ASSERT_TRUE(idle.Send(ContentRequest()));
    EXPECT_EQ(StatusOf(idle.ReadAnswer()), 200);
    EXPECT_TRUE(idle.ClosedWithin(std::chrono::milliseconds(2000)));

    EXPECT_EQ(server.Stop(), 0);

    TempDir capDir;
    WriteSettings(capDir.Path(), secrets);
    std::ofstream(capDir.Path() / "policy.txt") << "Policy";
    ServerProcess capped(capDir.Path(), {"--max-per-address", "4"});
    ASSERT_TRUE(capped.Start()) << capped.Failure();
    {
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(capped.Port()));
        // The fourth is surely counted once the server has answered on it.
        ASSERT_TRUE(held.back()->Send(ContentRequest()));
        EXPECT_EQ(StatusOf(held.back()->ReadAnswer()), 200);
        RawConnection fifth(capped.Port());
        fifth.Send(ContentRequest());
        EXPECT_TRUE(fifth.ClosedWithin(std::chrono::milliseconds(2000))) << "a fifth connection of one address";
    }
    // With those gone the address is welcome again, once the server has seen them close.
    int status = 0;
    for (const auto until = Clock::now() + std::chrono::seconds(5); status != 200 && Clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RawConnection again(capped.Port());
        if (again.Send(ContentRequest())) status = StatusOf(again.ReadAnswer());
    }
    EXPECT_EQ(status, 200) << "the address was still refused 5 s after its connections closed";
    EXPECT_EQ(capped.Stop(), 0);
}

// With one worker and room for one waiting request, a burst of requests finds the queue full:
// those are answered 503 at once rather than held, and the rest are answered as usual.
TEST_F(ServerConnectionTest, AFullQueueIsAnswered503AtOnce) {
    ServerProcess server(dir.Path(), {"--threads", "1", "--queue", "1"});
    ASSERT_TRUE(server.Start()) << server.Failure();
    TestClient client(server.Scheme(), server.Port(), secrets);
    std::vector<std::unique_ptr<RawConnection>> burst;
    for (int i = 0; i < 200; ++i) burst.push_back(std::make_unique<RawConnection>(server.Port()));
    // Sign-ins write to the store, so the one worker is busy while the rest arrive.
    std::string requests;
    for (int i = 0; i < 200; ++i) {
        const std::string email = "queue" + std::to_string(i) + "@example.com";
        const std::string idToken = engine::MakeIdToken({email, NowSeconds() + 600}, secrets.idTokenKey);
        const std::string body = client.Envelope(R"({"req_type":"auth.login","user_id":")" + email +
                                                 R"(","token":"","game_id":")" + secrets.gameId +
                                                 R"(","data":{"token":")" + idToken + R"("}})");
        burst[i]->Send("POST /api/v2/request HTTP/1.1\r\nHost: x\r\nAuthorization: " +
                       Basic(secrets.gameUsername, secrets.gamePassword) + "\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    int answered = 0, refused = 0;
    for (auto& connection : burst) {
        const std::string answer = connection->ReadAnswer(std::chrono::milliseconds(10000));
        const int status = StatusOf(answer);
        if (status == 200) ++answered;
        if (status == 503) {
            ++refused;
            EXPECT_TRUE(HasHeader(answer, "Retry-After: 1")) << answer;
        }
    }
    EXPECT_EQ(answered + refused, 200) << "every request gets 200 or 503";
    EXPECT_GT(refused, 0);
    EXPECT_GT(answered, 0);
    EXPECT_EQ(client.Game("utility.get_time", "", "").error, 0);
    EXPECT_EQ(server.Stop(), 0);
}

// 200 connections that trickle a request a byte at a time and 300 idle keep-alive connections do not
// keep a well-behaved client waiting, and a stop during all that ends the server within a second.
TEST_F(ServerConnectionTest, SlowAndIdleClientsDoNotDelayOthersOrTheStop) {
    ServerProcess server(dir.Path(), {"--max-per-address", "1000"});
    ASSERT_TRUE(server.Start()) << server.Failure();
    std::vector<std::unique_ptr<RawConnection>> idlers, tricklers;
    for (int i = 0; i < 300; ++i) {
        idlers.push_back(std::make_unique<RawConnection>(server.Port()));
        ASSERT_TRUE(idlers.back()->Send(ContentRequest()));
    }
    for (auto& idler : idlers) ASSERT_EQ(StatusOf(idler->ReadAnswer()), 200);
    for (int i = 0; i < 200; ++i) tricklers.push_back(std::make_unique<RawConnection>(server.Port()));

    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        const std::string slow = ContentRequest("X-Slow: " + std::string(2000, 'a'));
        for (size_t at = 0; !stop && at < slow.size(); ++at) {
            for (auto& t : tricklers) t->Send(slow.substr(at, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    int late = 0, failed = 0;
    double worstMs = 0;
    TestClient kept(server.Scheme(), server.Port(), secrets);
    for (int i = 0; i < 40; ++i) {
        // Every other request on a fresh connection, as a phone coming back would.
        std::unique_ptr<TestClient> fresh;
        if (i % 2) fresh = std::make_unique<TestClient>(server.Scheme(), server.Port(), secrets);
        const auto start = Clock::now();
        Answer answer = (fresh ? *fresh : kept).Game("utility.get_time", "", "");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (answer.error != 0) ++failed;
        // Held behind the slow ones, a request would wait seconds; a busy machine alone costs far less.
        if (ms > 1000) ++late;
        worstMs = std::max(worstMs, ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(late, 0) << "of 40 requests, the slowest " << worstMs << " ms";

    const auto stopStart = Clock::now();
    EXPECT_EQ(server.Stop(), 0);
    const double stopSeconds = std::chrono::duration<double>(Clock::now() - stopStart).count();
    EXPECT_LT(stopSeconds, 1.0) << "SIGTERM with 500 connections held";
    stop = true;
    trickle.join();
}

// The connection options refuse values that cannot work, naming the option.
TEST_F(ServerConnectionTest, ConnectionOptionsRefuseUnusableValues) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--cors-origin", "*"}, "--cors-origin"},
        {{"--cors-origin", "https://play.example.com/game"}, "without a path"},
        {{"--cors-origin", "play.example.com"}, "--cors-origin"},
        {{"--queue", "0"}, "--queue"},
        {{"--request-timeout", "0"}, "--request-timeout"},
        {{"--idle-timeout", "-1"}, "--idle-timeout"},
        {{"--max-header-lines", "many"}, "--max-header-lines"},
        {{"--max-header-bytes", "10"}, "--max-header-bytes"},
        {{"--max-per-address", "0"}, "--max-per-address"},
        {{"--reuse-port=1"}, "takes no value"},
    };
    for (const Case& c : cases) {
        RunResult result = RunServerToEnd(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.args[0] << ": " << result.stderrText;
        EXPECT_NE(result.stderrText.find(c.message), std::string::npos) << c.args[0] << ": " << result.stderrText;
    }
}

// With --reuse-port a second process listens on the same port and both answer; without it the
// port is refused as taken.
TEST_F(ServerConnectionTest, ReusePortLetsSeveralProcessesShareOnePort) {
    ServerProcess first(dir.Path(), {"--reuse-port"});
    ASSERT_TRUE(first.Start()) << first.Failure();
    const std::string port = std::to_string(first.Port());
    TempDir other;
    WriteSettings(other.Path(), secrets);
    std::ofstream(other.Path() / "policy.txt") << "Policy";
    ServerProcess second(other.Path(), {"--reuse-port", "--port", port});
    ASSERT_TRUE(second.Start()) << second.Failure();
    EXPECT_EQ(second.Port(), first.Port());
    ServerProcess refused(other.Path(), {"--port", port});
    EXPECT_FALSE(refused.Start());
    EXPECT_NE(refused.Log().find("Cannot listen"), std::string::npos) << refused.Log();

    // The kernel deals connections to both; each answers alone once the other has gone.
    TestClient client("http", first.Port(), secrets);
    EXPECT_EQ(client.Content("get_privacy").error, 0);
    EXPECT_EQ(first.Stop(), 0);
    TestClient afterwards("http", second.Port(), secrets);
    EXPECT_EQ(afterwards.Content("get_privacy").error, 0);
    EXPECT_EQ(second.Stop(), 0);
}

}  // namespace
}  // namespace kvtest
