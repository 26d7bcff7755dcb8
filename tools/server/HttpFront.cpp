#include "tools/server/HttpFront.h"

#include <openssl/crypto.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/crypto/Base64.h"
#include "engine/crypto/TextEncoding.h"

namespace kickvane::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;
using ErrorCode = boost::system::error_code;

// The log line shows these two paths as they are; a request for another path is logged as "(other
// path)".
constexpr const char* kGamePath = "/api/v2/request";
constexpr const char* kContentPath = "/api/v1/request";

// The Authorization value the game sends: "Basic " + Base64 of the ISO-8859-1 bytes of "name:password".
std::string BasicValue(const std::string& username, const std::string& password) {
    // The handlers compare this value as a whole, so the header is not decoded: the name "a" and
    // the password "b" give "Basic YTpi", and that exact text must arrive.
    return "Basic " + engine::Base64Encode(engine::Utf8ToLatin1(username + ":" + password));
}

bool SameSecret(std::string_view given, const std::string& expected) {
    return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 413: return "Payload Too Large";
        case 417: return "Expectation Failed";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

// The body of an answer the HTTP side gives on its own.
std::string StatusBody(int status) {
    return "{\"error\":1002,\"message\":\"HTTP " + std::to_string(status) + "\",\"data\":null}";
}

// What the log may say of a request: known methods and paths only, never what a client made up.
struct RequestNote {
    std::string method = "?";
    std::string path = "(other path)";
    std::string reqType;
    int error = -1;
    SteadyClock::time_point start{};
};

void NoteRequest(RequestNote& note, const http::request<http::string_body>& req) {
    const std::string_view method = View(req.method_string());
    for (const char* known : {"GET", "POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH"}) {
        if (method == known) note.method = known;
    }
    const std::string_view target = View(req.target());
    const std::string_view path = target.substr(0, target.find('?'));
    if (path == kGamePath || path == kContentPath) note.path = std::string(path);
}

std::string DescribeRequest(const RequestNote& note, int status, const std::string& address) {
    std::string line = note.method + " " + note.path + " " + std::to_string(status);
    if (!note.reqType.empty()) {
        line += " " + (RequestApi::IsKnownType(note.reqType) ? note.reqType : std::string("(unknown type)"));
    }
    if (note.error >= 0) line += " error=" + std::to_string(note.error);
    if (note.start != SteadyClock::time_point{}) {
        double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - note.start).count();
        char text[32];
        std::snprintf(text, sizeof text, " %.2f ms", ms);
        line += text;
    }
    line += " from " + address;
    return line;
}

std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0 + 0.5));
}

}  // namespace

// One connection as every part of the front sees it: the front closes it on a stop.
class Connection {
public:
    virtual ~Connection() = default;
    // Closes at once, unless an answer is being made or written: then right after it went out.
    virtual void CloseForStop() = 0;
    // An owner of the connection, or none when its last owner is just letting it go.
    virtual std::shared_ptr<Connection> Own() = 0;
};

// A request that has fully arrived, waiting for a worker, and the answer the worker made.
struct Job {
    std::shared_ptr<Connection> connection;
    std::function<void()> run;  // runs on a worker; posts the answer back to the connection's thread
};

// The requests waiting for a worker, bounded: a request that finds it full is answered 503 at once
// by the connection's thread, which never waits.
class WorkQueue {
public:
    explicit WorkQueue(size_t limit) : _limit(limit) {}
    bool Push(Job job) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_closed || _jobs.size() >= _limit) return false;
            _jobs.push_back(std::move(job));
        }
        _ready.notify_one();
        return true;
    }
    // Blocks for the next job; none once closed.
    std::optional<Job> Pop() {
        std::unique_lock<std::mutex> lock(_mutex);
        _ready.wait(lock, [this] { return _closed || !_jobs.empty(); });
        if (_closed) return std::nullopt;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        return job;
    }
    // Wakes every worker; jobs still waiting are dropped with their connections.
    void Close() {
        std::deque<Job> dropped;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _closed = true;
            dropped.swap(_jobs);
        }
        _ready.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<Job> _jobs;
    size_t _limit;
    bool _closed = false;
};

struct HttpFront::Impl {
    Impl(RequestApi& api, HttpOptions options, LogLine log)
        : api(api), options(std::move(options)), log(std::move(log)),
          queue(static_cast<size_t>(std::max(1, this->options.queueLimit))) {}

    RequestApi& api;
    HttpOptions options;
    LogLine log;
    std::string gameAuth, contentAuth;
    std::unordered_set<std::string> corsOrigins;
    std::optional<ssl::context> tls;

    // Connections by client address, and every open connection, for the caps and the stop.
    std::mutex connectionsMutex;
    std::unordered_map<std::string, int> perAddress;
    std::unordered_set<Connection*> open;
    std::atomic<bool> stopping{false};

    WorkQueue queue;

    // One single-threaded event loop per I/O thread; connections are dealt out in turn, and each
    // stays on its loop, so nothing of a connection needs a lock.
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepAlive;
    std::optional<tcp::acceptor> acceptor;
    size_t nextLoop = 0;
    std::optional<asio::steady_timer> acceptRetry;

    std::mutex stateMutex;
    std::condition_variable stateChanged;
    bool running = false;
    bool stopRequested = false;
    bool failed = false;

    void Accept();
    template <class Stream>
    void Serve(Stream stream, std::string address);
    bool Admit(const std::string& address, Connection* connection);
    void Leave(const std::string& address, Connection* connection);
    void Shutdown();
};

namespace {

// A connection from its first byte to its close, on one event loop. Stream is a TCP stream or a
// TLS stream over one; the TCP stream's expiry carries every deadline:
//   waiting for a request: the idle time;
//   from a request's first byte until it has fully arrived: the request time, once, for all reads;
//   while a worker has it: none (the queue is bounded, the worker's time is the store's);
//   writing the answer: the request time again.
template <class Stream>
class HttpConnection : public Connection, public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    HttpConnection(HttpFront::Impl& front, Stream stream, std::string address)
        : _front(front), _stream(std::move(stream)), _address(std::move(address)) {}

    ~HttpConnection() override { _front.Leave(_address, this); }

    void Start() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            ReadRequest();
        } else {
            Tcp().expires_after(Millis(_front.options.requestSeconds));
            _stream.async_handshake(ssl::stream_base::server,
                                    [self = this->shared_from_this()](const ErrorCode& ec) {
                                        if (ec) return self->Close();
                                        self->ReadRequest();
                                    });
        }
    }

    // The loop the connection's socket belongs to.
    asio::any_io_executor Executor() { return Tcp().get_executor(); }

    void CloseForStop() override {
        asio::post(Tcp().get_executor(), [self = this->shared_from_this()] {
            if (!self->_busy) self->Close();
        });
    }
    std::shared_ptr<Connection> Own() override { return this->weak_from_this().lock(); }

private:
    beast::tcp_stream& Tcp() { return beast::get_lowest_layer(_stream); }

    void Close() {
        if (_closed) return;
        _closed = true;
        ErrorCode ignored;
        Tcp().socket().shutdown(tcp::socket::shutdown_both, ignored);
        Tcp().close();
    }

    void ReadRequest() {
        if (_front.stopping) return Close();
        _parser.emplace();
        _parser->header_limit(static_cast<uint32_t>(_front.options.maxHeaderBytes));
        _parser->body_limit(static_cast<uint64_t>(_front.options.maxBody));
        _parser->eager(true);
        _lines = 0;
        _scanned = 0;
        _started = false;
        _note = RequestNote{};
        _headerSeen = false;
        if (_buffer.size() > 0) {
            BeginRequest();
            return Feed();
        }
        Tcp().expires_after(Millis(_front.options.idleSeconds));
        ReadMore();
    }

    void BeginRequest() {
        _started = true;
        Tcp().expires_after(Millis(_front.options.requestSeconds));
    }

    void ReadMore() {
        _stream.async_read_some(_buffer.prepare(16 * 1024),
                                [self = this->shared_from_this()](const ErrorCode& ec, size_t n) {
                                    if (ec) return self->Close();
                                    self->_buffer.commit(n);
                                    if (!self->_started) self->BeginRequest();
                                    self->Feed();
                                });
    }

    // Hands what has arrived to the parser, counting the header's lines before it is complete.
    void Feed() {
        while (_buffer.size() > 0 && !_parser->is_done()) {
            if (!_parser->is_header_done()) {
                const auto data = _buffer.cdata();
                const char* bytes = static_cast<const char*>(data.data());
                for (; _scanned < data.size(); ++_scanned) {
                    if (bytes[_scanned] != '\n') continue;
                    // The request line, the header lines and the blank line that ends them.
                    if (++_lines > _front.options.maxHeaderLines + 2) return Refuse(431);
                    if (_scanned >= 1 && bytes[_scanned - 1] == '\n') break;
                    if (_scanned >= 2 && bytes[_scanned - 1] == '\r' && bytes[_scanned - 2] == '\n') break;
                }
            }
            ErrorCode ec;
            const size_t used = _parser->put(_buffer.cdata(), ec);
            _buffer.consume(used);
            if (_scanned >= used) {
                _scanned -= used;
            } else {
                _scanned = 0;
            }
            const bool needMore = ec == http::error::need_more;
            if (needMore) ec = {};
            if (ec == http::error::header_limit) return Refuse(431);
            if (ec == http::error::body_limit) return Refuse(413);
            if (ec) return Refuse(400);
            if (_parser->is_header_done() && !_headerSeen) {
                _headerSeen = true;
                NoteRequest(_note, _parser->get());
                if (beast::iequals(_parser->get()[http::field::expect], "100-continue") && !_parser->is_done()) {
                    return SendContinue();
                }
            }
            if (needMore || used == 0) break;
        }
        if (_parser->is_done()) return Dispatch();
        ReadMore();
    }

    void SendContinue() {
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(_stream, asio::buffer(kContinue),
                          [self = this->shared_from_this()](const ErrorCode& ec, size_t) {
                              if (ec) return self->Close();
                              self->Feed();
                          });
    }

    std::string CorsHeaders(const http::request<http::string_body>& req, bool preflight) const {
        const auto origin = req[http::field::origin];
        if (origin.empty() || !_front.corsOrigins.count(std::string(origin))) return {};
        std::string headers = "Access-Control-Allow-Origin: " + std::string(origin) + "\r\nVary: Origin\r\n";
        if (preflight) {
            headers += "Access-Control-Allow-Methods: POST, OPTIONS\r\n"
                       "Access-Control-Allow-Headers: Authorization, Content-Type\r\n"
                       "Access-Control-Max-Age: 600\r\n";
        }
        return headers;
    }

    // A whole request: the two paths go to a worker, anything else is answered here.
    void Dispatch() {
        http::request<http::string_body>& req = _parser->get();
        _keepAlive = req.keep_alive();
        const std::string_view target = View(req.target());
        const std::string_view path = target.substr(0, target.find('?'));
        const bool game = path == kGamePath;
        const bool known = game || path == kContentPath;
        if (known && req.method() == http::verb::options) {
            const std::string cors = CorsHeaders(req, true);
            if (cors.empty() && !req[http::field::origin].empty()) return Answer(403, StatusBody(403), "");
            return Answer(204, "", cors + "Allow: POST, OPTIONS\r\n");
        }
        if (!known || req.method() != http::verb::post) return Answer(404, StatusBody(404), CorsHeaders(req, false));

        _busy = true;
        _note.start = SteadyClock::now();
        Tcp().expires_never();
        auto self = this->shared_from_this();
        Job job;
        job.connection = self;
        job.run = [self, game] { self->Work(game); };
        if (!_front.queue.Push(std::move(job))) {
            _busy = false;
            return Answer(503, StatusBody(503), CorsHeaders(req, false) + "Retry-After: 1\r\n");
        }
    }

    // On a worker: the request handler, exactly as the protocol has it; then back to the loop.
    void Work(bool game) {
        const http::request<http::string_body>& req = _parser->get();
        int status = 200;
        std::string body;
        std::string extra = CorsHeaders(req, false);
        const std::string& expected = game ? _front.gameAuth : _front.contentAuth;
        if (!SameSecret(View(req[http::field::authorization]), expected)) {
            status = 401;
            extra += game ? "WWW-Authenticate: Basic realm=\"game\"\r\n" : "WWW-Authenticate: Basic realm=\"content\"\r\n";
            body = R"({"error":3001,"message":"Wrong credentials","data":null})";
        } else {
            try {
                ApiAnswer answer = game ? _front.api.HandleGame(req.body()) : _front.api.HandleContent(req.body());
                _note.reqType = std::move(answer.reqType);
                _note.error = answer.error;
                body = std::move(answer.body);
            } catch (const std::exception&) {
                status = 500;
                body = R"({"error":1001,"message":"Undefined error","data":null})";
            }
        }
        // The answer goes out from here when the socket takes it at once, so the client need not
        // wait for the connection's thread to wake; that thread then only reads on.
        if (_front.stopping) _keepAlive = false;
        _answer = Compose(status, body, extra, _keepAlive);
        ssize_t sent = 0;
        int sendError = 0;
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            sent = ::send(Tcp().socket().native_handle(), _answer.data(), _answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent < 0) {
                sendError = errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : errno;
                sent = 0;
            }
        }
        asio::post(Tcp().get_executor(), [self = this->shared_from_this(), status, sent, sendError] {
            if (sendError != 0) return self->Written(status, ErrorCode(sendError, boost::system::system_category()));
            if (static_cast<size_t>(sent) == self->_answer.size()) return self->Written(status, {});
            self->Send(status, static_cast<size_t>(sent));
        });
    }

    // A refusal before the request was whole: answered, then the connection is closed, since
    // what follows on it cannot be read as a request.
    void Refuse(int status) {
        _keepAlive = false;
        _linger = true;
        if (_parser->is_header_done()) NoteRequest(_note, _parser->get());
        Answer(status, StatusBody(status), "");
    }

    static std::string Compose(int status, const std::string& body, const std::string& extra, bool keepAlive) {
        std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
        if (status != 204) {
            answer += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        }
        answer += extra;
        answer += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        answer += body;
        return answer;
    }

    // An answer made on the connection's thread.
    void Answer(int status, const std::string& body, const std::string& extra) {
        _busy = true;
        if (_front.stopping) _keepAlive = false;
        _answer = Compose(status, body, extra, _keepAlive);
        Send(status, 0);
    }

    // Writes what is left of the answer from offset on.
    void Send(int status, size_t offset) {
        Tcp().expires_after(Millis(_front.options.requestSeconds));
        asio::async_write(_stream, asio::buffer(_answer) + offset,
                          [self = this->shared_from_this(), status](const ErrorCode& ec, size_t) {
                              self->Written(status, ec);
                          });
    }

    void Written(int status, const ErrorCode& ec) {
        _busy = false;
        _answer.clear();
        if (_front.log) _front.log(DescribeRequest(_note, status, _address));
        if (!ec && _linger && !_front.stopping) return Linger();
        if (ec || !_keepAlive || _front.stopping) return Close();
        ReadRequest();
    }

    // After a refusal the client may still be sending what was refused; closing with it unread
    // would reset the connection and could lose the answer on the way. So the sending side is
    // shut, and what still comes is read and dropped for a short while.
    void Linger() {
        ErrorCode ignored;
        Tcp().socket().shutdown(tcp::socket::shutdown_send, ignored);
        _buffer.consume(_buffer.size());
        Tcp().expires_after(std::chrono::seconds(2));
        Drain();
    }
    void Drain() {
        _stream.async_read_some(_buffer.prepare(16 * 1024), [self = this->shared_from_this()](const ErrorCode& ec,
                                                                                              size_t) {
            if (ec || self->_front.stopping) return self->Close();
            self->Drain();
        });
    }

    HttpFront::Impl& _front;
    Stream _stream;
    std::string _address;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    RequestNote _note;
    std::string _answer;
    int _lines = 0;
    size_t _scanned = 0;
    bool _started = false;
    bool _headerSeen = false;
    bool _keepAlive = true;
    bool _linger = false;
    bool _busy = false;
    bool _closed = false;
};

}  // namespace

bool HttpFront::Impl::Admit(const std::string& address, Connection* connection) {
    std::lock_guard<std::mutex> lock(connectionsMutex);
    if (stopping || static_cast<int>(open.size()) >= options.maxConnections) return false;
    int& count = perAddress[address];
    if (count >= options.maxPerAddress) {
        if (count == 0) perAddress.erase(address);
        return false;
    }
    ++count;
    open.insert(connection);
    return true;
}

void HttpFront::Impl::Leave(const std::string& address, Connection* connection) {
    std::lock_guard<std::mutex> lock(connectionsMutex);
    if (open.erase(connection) == 0) return;
    auto it = perAddress.find(address);
    if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
}

template <class Stream>
void HttpFront::Impl::Serve(Stream stream, std::string address) {
    auto connection = std::make_shared<HttpConnection<Stream>>(*this, std::move(stream), address);
    if (!Admit(address, connection.get())) return;  // closed as it goes out of scope
    // The socket already belongs to its own loop; the connection starts there.
    asio::post(connection->Executor(), [connection] { connection->Start(); });
}

void HttpFront::Impl::Accept() {
    asio::io_context& loop = *loops[nextLoop++ % loops.size()];
    acceptor->async_accept(loop, [this](const ErrorCode& ec, tcp::socket socket) {
        if (stopping) return;
        if (ec) {
            if (ec == asio::error::operation_aborted) return;
            // Out of descriptors or a passing fault: try again shortly rather than spin.
            acceptRetry->expires_after(std::chrono::milliseconds(20));
            acceptRetry->async_wait([this](const ErrorCode& waited) {
                if (!waited && !stopping) Accept();
            });
            return;
        }
        ErrorCode ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        auto remote = socket.remote_endpoint(ignored);
        std::string address = ignored ? std::string("?") : remote.address().to_string();
        // Connections are counted here, in the order they arrived, before any of them starts on
        // its loop: counted on their loops, a later one could take the place of one still waiting
        // for its loop's turn.
        beast::tcp_stream stream(std::move(socket));
        if (tls) {
            Serve(beast::ssl_stream<beast::tcp_stream>(std::move(stream), *tls), std::move(address));
        } else {
            Serve(std::move(stream), std::move(address));
        }
        Accept();
    });
}

HttpFront::HttpFront(RequestApi& api, HttpOptions options, LogLine log)
    : _impl(std::make_unique<Impl>(api, std::move(options), std::move(log))) {
    Impl& impl = *_impl;
    const HttpOptions& o = impl.options;
    const bool tls = !o.tlsCert.empty() || !o.tlsKey.empty();
    if (tls) {
        if (o.tlsCert.empty() || o.tlsKey.empty()) {
            throw HttpError("TLS needs both a certificate (--tls-cert) and its key (--tls-key)");
        }
        for (const std::string& file : {o.tlsCert, o.tlsKey}) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) throw HttpError("Cannot read the TLS file " + file);
        }
        impl.tls.emplace(ssl::context::tls_server);
        impl.tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                              ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
        ErrorCode a, b;
        impl.tls->use_certificate_chain_file(o.tlsCert, a);
        impl.tls->use_private_key_file(o.tlsKey, ssl::context::pem, b);
        if (a || b || SSL_CTX_check_private_key(impl.tls->native_handle()) != 1) {
            throw HttpError("The certificate " + o.tlsCert + " and the key " + o.tlsKey +
                            " do not load as a matching PEM pair");
        }
    }
    impl.gameAuth = BasicValue(o.gameUsername, o.gamePassword);
    impl.contentAuth = BasicValue(o.contentUsername, o.contentPassword);
    impl.corsOrigins.insert(o.corsOrigins.begin(), o.corsOrigins.end());
    // Two loops leave a many-core machine waiting on them (profile reads rose from 91k/s to 110k/s
    // with six on 15 cores); past eight the workers, not the sockets, are what is busy.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int loops = o.ioThreads > 0 ? o.ioThreads : std::clamp(cores / 2, 2, 8);
    for (int i = 0; i < loops; ++i) {
        impl.loops.push_back(std::make_unique<asio::io_context>(1));
        impl.keepAlive.push_back(asio::make_work_guard(*impl.loops.back()));
    }
    impl.acceptRetry.emplace(*impl.loops.front());
}

HttpFront::~HttpFront() {
    Stop();
    // Connections left in the loops' queues go before the loops do.
    if (_impl) {
        _impl->acceptRetry.reset();
        _impl->acceptor.reset();
        _impl->keepAlive.clear();
        _impl->loops.clear();
    }
}

int HttpFront::Bind() {
    Impl& impl = *_impl;
    HttpOptions& o = impl.options;
    // Every connection is a descriptor: as many as the system allows this process.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    const std::string where = o.bind + ":" + (o.port == 0 ? std::string("(any port)") : std::to_string(o.port));
    try {
        tcp::resolver resolver(*impl.loops.front());
        auto found = resolver.resolve(o.bind, std::to_string(o.port), tcp::resolver::passive);
        if (found.empty()) throw HttpError("Cannot listen on " + where + ": no such address");
        tcp::endpoint endpoint = found.begin()->endpoint();
        impl.acceptor.emplace(*impl.loops.front());
        impl.acceptor->open(endpoint.protocol());
        impl.acceptor->set_option(asio::socket_base::reuse_address(true));
        if (o.reusePort) {
            impl.acceptor->set_option(asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>(true));
        }
        impl.acceptor->bind(endpoint);
        impl.acceptor->listen(1024);
        o.port = impl.acceptor->local_endpoint().port();
    } catch (const boost::system::system_error& error) {
        impl.acceptor.reset();
        throw HttpError("Cannot listen on " + where + ": " + error.code().message());
    }
    return o.port;
}

bool HttpFront::Run() {
    Impl& impl = *_impl;
    if (!impl.acceptor) throw HttpError("The server was not bound before it ran");
    {
        std::lock_guard<std::mutex> lock(impl.stateMutex);
        if (impl.stopRequested) return true;
        impl.running = true;
    }
    std::vector<std::thread> workers;
    for (int i = 0; i < std::max(1, impl.options.threads); ++i) {
        workers.emplace_back([&impl] {
            while (std::optional<Job> job = impl.queue.Pop()) job->run();
        });
    }
    std::vector<std::thread> loops;
    for (auto& loop : impl.loops) {
        loops.emplace_back([&loop] { loop->run(); });
    }
    asio::post(*impl.loops.front(), [&impl] { impl.Accept(); });

    {
        std::unique_lock<std::mutex> lock(impl.stateMutex);
        impl.stateChanged.wait(lock, [&impl] { return impl.stopRequested; });
    }
    impl.Shutdown();
    for (std::thread& t : loops) t.join();
    impl.queue.Close();
    for (std::thread& t : workers) t.join();
    {
        std::lock_guard<std::mutex> lock(impl.stateMutex);
        impl.running = false;
    }
    impl.stateChanged.notify_all();
    return !impl.failed;
}

// No new connections, idle ones closed now, answers in progress given a moment to go out; then
// the loops end, whatever is left on them.
void HttpFront::Impl::Shutdown() {
    stopping = true;
    asio::post(*loops.front(), [this] {
        ErrorCode ignored;
        if (acceptor) acceptor->close(ignored);
        acceptRetry->cancel();
    });
    // Owned while told, so that none is let go (and leaves the list) under the list's lock.
    std::vector<std::shared_ptr<Connection>> owned;
    {
        std::lock_guard<std::mutex> lock(connectionsMutex);
        for (Connection* connection : open) {
            if (auto owner = connection->Own()) owned.push_back(std::move(owner));
        }
    }
    for (auto& connection : owned) connection->CloseForStop();
    owned.clear();
    const auto until = SteadyClock::now() + std::chrono::milliseconds(500);
    while (SteadyClock::now() < until) {
        {
            std::lock_guard<std::mutex> lock(connectionsMutex);
            if (open.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto& loop : loops) loop->stop();
}

void HttpFront::Stop() {
    if (!_impl) return;
    Impl& impl = *_impl;
    std::unique_lock<std::mutex> lock(impl.stateMutex);
    impl.stopRequested = true;
    impl.stateChanged.notify_all();
    impl.stateChanged.wait(lock, [&impl] { return !impl.running; });
}

}  // namespace kickvane::server
