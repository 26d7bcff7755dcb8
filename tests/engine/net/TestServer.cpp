/*
 * Runs a small threaded HTTP or HTTPS server for tests and makes the certificate it can use. An
 * acceptor thread hands each connection to a worker, which reads one request, records it, asks the
 * responder for a reply, writes it and closes the socket. The recorded requests and the list of
 * open sockets are shared between threads under one mutex. Shutdown leans on that list: the
 * destructor shuts the sockets down to wake blocked workers, then joins them. A certificate must
 * outlive the servers that borrow its context.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace nettest {
namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Plain or TLS reads and writes over one accepted socket.
struct Stream {
    // Both handles are borrowed; Serve frees the TLS object and closes the socket. A null ssl
    // means plain TCP.
    int fd;
    SSL* ssl;

    // Either branch gives a positive byte count, or zero or less at the end of the stream or on an
    // error, so callers stop at n <= 0.
    long Read(char* buffer, size_t size) {
        return ssl ? SSL_read(ssl, buffer, static_cast<int>(size)) : ::recv(fd, buffer, size, 0);
    }
    bool WriteAll(const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // One call may take only part of the data, hence the loop. MSG_NOSIGNAL covers a peer
            // that has gone on the plain path; SSL_write has no such flag and relies on SIGPIPE
            // being ignored.
            long n = ssl ? SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent))
                         : ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
};

// Takes the head without its closing blank line. In "POST /a HTTP/1.1" the spaces are at 4 and 7,
// so the method is the first 4 characters and the target is 2 characters from position 5.
bool ParseHead(const std::string& head, SeenRequest& request) {
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t firstSpace = requestLine.find(' ');
    size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos) return false;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    size_t pos = lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        // The last header has no line end after it, because the caller cut the head there.
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(pos, end - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos) request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        pos = end + 2;
    }
    return true;
}

bool ReadRequest(Stream& stream, SeenRequest& request) {
    std::string data;
    char buffer[4096];
    size_t headEnd;
    // Searches all the data so far after each read, since the blank line may be split between two
    // reads.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        long n = stream.Read(buffer, sizeof buffer);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    if (!ParseHead(data.substr(0, headEnd), request)) return false;
    std::string length = request.Header("Content-Length");
    // A request without a Content-Length is taken to have no body; stoul would throw on an empty
    // string.
    size_t expected = length.empty() ? 0 : std::stoul(length);
    // The reads for the head may already have brought in some of the body; 4 skips the blank
    // line's characters.
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < expected) {
        long n = stream.Read(buffer, sizeof buffer);
        if (n <= 0) return false;
        request.body.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// Runs a program to its end with its output thrown away; true when it exits with 0.
bool RunQuietly(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // The argument list must end in a null pointer. The other entries point into args, which stays
    // alive until the child has been started.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A program that cannot be found shows up either here or as exit status 127 from the child;
    // both give false.
    if (spawned != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string SeenRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (SameNoCase(key, name)) return value;
    }
    return {};
}

// Shows repeated headers, which Header hides by returning the first.
int SeenRequest::CountHeader(const std::string& name) const {
    return static_cast<int>(std::count_if(headers.begin(), headers.end(),
                                          [&](const auto& header) { return SameNoCase(header.first, name); }));
}

TestServer::TestServer(Responder responder, SSL_CTX* tls) : _responder(std::move(responder)), _tls(tls) {
    // Applies to the whole process: a TLS write to a closed connection must come back as an error,
    // not end the test run.
    std::signal(SIGPIPE, SIG_IGN);
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port was left at zero, so bind lets the system choose a free one and getsockname writes
    // it back into address.
    if (_listenFd < 0 || ::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(_listenFd, 16) != 0 || ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ADD_FAILURE() << "test server cannot listen on 127.0.0.1";
        return;
    }
    _port = ntohs(address.sin_port);
    // Started last, because the thread uses the listening socket at once. After a failed setup
    // there is no thread, which the destructor's joinable check allows for.
    _acceptor = std::thread([this] { AcceptLoop(); });
}

// The order matters. Shutting down the listening socket wakes the acceptor, which must be joined
// before _workers is walked because it appends to it. The descriptor is closed last, so its number
// cannot be reused while a thread still needs it.
TestServer::~TestServer() {
    _stopping = true;
    if (_listenFd >= 0) ::shutdown(_listenFd, SHUT_RDWR);
    if (_acceptor.joinable()) _acceptor.join();
    {
        // Released before the joins, since each tracked worker needs this mutex in Untrack to
        // finish.
        std::lock_guard<std::mutex> lock(_mutex);
        for (int fd : _openFds) ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& worker : _workers) worker.join();
    if (_listenFd >= 0) ::close(_listenFd);
}

std::string TestServer::Url(const std::string& path) const {
    return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

// Returns a copy made under the lock, so a test can read it while workers add more.
std::vector<SeenRequest> TestServer::Requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

int TestServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<int>(_requests.size());
}

void TestServer::AcceptLoop() {
    while (!_stopping) {
        int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // Only an interrupted call is retried; other errors, including the one caused by
            // shutdown, end the loop.
            if (errno == EINTR && !_stopping) continue;
            return;
        }
        _workers.emplace_back([this, fd] { Serve(fd); });
    }
}

bool TestServer::Track(int fd) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Checked under the mutex the destructor takes after setting the flag. A connection is thus
    // either in the list when the destructor walks it or refused here, and no worker is left
    // blocked.
    if (_stopping) return false;
    _openFds.push_back(fd);
    return true;
}

void TestServer::Untrack(int fd) {
    std::lock_guard<std::mutex> lock(_mutex);
    _openFds.erase(std::remove(_openFds.begin(), _openFds.end(), fd), _openFds.end());
}

void TestServer::Serve(int fd) {
    if (Track(fd)) {
        Stream stream{fd, nullptr};
        bool ready = true;
        if (_tls) {
            stream.ssl = SSL_new(_tls);
            SSL_set_fd(stream.ssl, fd);
            ready = SSL_accept(stream.ssl) == 1;
        }
        SeenRequest request;
        if (ready && ReadRequest(stream, request)) {
            {
                // Recorded before the responder runs, so a slow or silent reply still counts. The
                // lock ends here as well, so a slow responder does not hold up other connections.
                std::lock_guard<std::mutex> lock(_mutex);
                _requests.push_back(request);
            }
            Reply reply = _responder(request);
            if (reply.silent) {
                char byte;
                // Blocks until the client hangs up or the destructor shuts the socket down.
                while (stream.Read(&byte, 1) > 0) {
                }
            } else {
                stream.WriteAll("HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) +
                                "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
            }
        }
        if (stream.ssl) SSL_free(stream.ssl);
        // Must come before the close: a closed number can be given to a new socket, which the
        // destructor might then shut down by mistake.
        Untrack(fd);
    }
    ::close(fd);
    ++_closed;
}

// The socket is bound to get a free port number but never listens, and is closed before the number
// is returned.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

TestCertificate::TestCertificate() {
    std::string pattern = ::testing::TempDir() + "kv-net-XXXXXX";
    // mkdtemp writes the real name over the X's in place. On failure _dir stays empty, so the
    // destructor has nothing to remove.
    if (!::mkdtemp(pattern.data())) return;
    _dir = pattern;
    _certFile = _dir + "/cert.pem";
    std::string keyFile = _dir + "/key.pem";
    // An EC key keeps the generation fast; the address is in the alternative names, where the
    // client's host check looks.
    bool made = RunQuietly({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                            "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                            "subjectAltName=IP:127.0.0.1", "-keyout", keyFile, "-out", _certFile});
    if (!made) return;
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // The context is kept only once both the certificate and its key have loaded, which is what
    // Ready() reports.
    if (context && SSL_CTX_use_certificate_file(context, _certFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
        SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) == 1) {
        _context = context;
    } else if (context) {
        SSL_CTX_free(context);
    }
}

TestCertificate::~TestCertificate() {
    if (_context) SSL_CTX_free(_context);
    if (!_dir.empty()) std::filesystem::remove_all(_dir);
}

}  // namespace nettest
