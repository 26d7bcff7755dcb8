#pragma once
#include <openssl/ssl.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nettest {

struct SeenRequest {
    std::string method;
    std::string target;
    // In the order they arrived.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of a header, matched without case; empty when absent.
    std::string Header(const std::string& name) const;
    int CountHeader(const std::string& name) const;
};

struct Reply {
    int status = 200;
    std::string body;
    // Reads the request and then never answers, until the client hangs up or the server stops.
    bool silent = false;
};

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one thread per connection, that
// records every request and answers as the test says. With a TLS context it speaks HTTPS.
class TestServer {
public:
    using Responder = std::function<Reply(const SeenRequest&)>;

    explicit TestServer(Responder responder, SSL_CTX* tls = nullptr);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path = "/api/v2/request") const;
    std::vector<SeenRequest> Requests() const;
    // Connections whose request was read whole.
    int RequestCount() const;
    // Connections that ended, however they ended.
    int ClosedConnections() const { return _closed; }

private:
    void AcceptLoop();
    void Serve(int fd);
    bool Track(int fd);
    void Untrack(int fd);

    Responder _responder;
    SSL_CTX* _tls;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _closed{0};
    mutable std::mutex _mutex;
    std::vector<SeenRequest> _requests;
    std::vector<int> _openFds;
    std::vector<std::thread> _workers;
    std::thread _acceptor;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

// A self-signed certificate for 127.0.0.1 made with the openssl tool in a fresh directory, and
// a server context that uses it. Ready() is false when the tool is missing or fails.
class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    bool Ready() const { return _context != nullptr; }
    const std::string& CertificateFile() const { return _certFile; }
    SSL_CTX* ServerContext() const { return _context; }

private:
    std::string _dir;
    std::string _certFile;
    SSL_CTX* _context = nullptr;
};

}  // namespace nettest
