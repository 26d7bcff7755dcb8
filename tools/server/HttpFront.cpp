// The Debian library is built with OpenSSL; its header declares the TLS server only with this set.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include "tools/server/HttpFront.h"

#include <httplib.h>
#include <sys/socket.h>
#include <openssl/crypto.h>

#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/TextEncoding.h"

namespace kickvane::server {
namespace {

// The log line shows these two paths as they are; a request for another path is logged as "(other
// path)".
constexpr const char* kGamePath = "/api/v2/request";
constexpr const char* kContentPath = "/api/v1/request";

// What the handler learnt about the request, for the log line written after the answer went out.
// The logger runs on the thread that ran the handler.
struct RequestNote {
    // Stays at the zero time point when the pre-routing handler did not run for a request;
    // DescribeRequest then leaves the duration out.
    std::chrono::steady_clock::time_point start{};
    std::string reqType;
    // -1 means that no API answer was reached, as after a 401, a 404 or a 500, and the log line
    // then has no error part.
    int error = -1;
};
thread_local RequestNote tNote;

// The Authorization value the game sends: "Basic " + Base64 of the ISO-8859-1 bytes of "name:password".
std::string BasicValue(const std::string& username, const std::string& password) {
    // The handlers compare this value as a whole, so the header is not decoded: the name "a" and
    // the password "b" give "Basic YTpi", and that exact text must arrive.
    return "Basic " + engine::Base64Encode(engine::Utf8ToLatin1(username + ":" + password));
}

bool SameSecret(const std::string& given, const std::string& expected) {
    // The sizes go first because CRYPTO_memcmp reads given.size() bytes from both strings. Its
    // time does not depend on where the first difference lies. A request without the header gives
    // an empty string, which fails on size.
    return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// Only what cannot hold a player's details reaches the log: known paths and request types.
std::string DescribeRequest(const httplib::Request& req, const httplib::Response& res) {
    const bool knownPath = req.path == kGamePath || req.path == kContentPath;
    const bool knownMethod = req.method == "GET" || req.method == "POST" || req.method == "PUT" ||
                             req.method == "DELETE" || req.method == "HEAD" || req.method == "OPTIONS" ||
                             req.method == "PATCH";
    std::string line = (knownMethod ? req.method : std::string("?")) + " " + (knownPath ? req.path : "(other path)");
    line += " " + std::to_string(res.status);
    if (!tNote.reqType.empty()) {
        line += " " + (RequestApi::IsKnownType(tNote.reqType) ? tNote.reqType : std::string("(unknown type)"));
    }
    if (tNote.error >= 0) line += " error=" + std::to_string(tNote.error);
    if (tNote.start != std::chrono::steady_clock::time_point{}) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tNote.start).count();
        char text[32];
        std::snprintf(text, sizeof text, " %.2f ms", ms);
        line += text;
    }
    line += " from " + req.remote_addr;
    return line;
}

// The library listens with a backlog of five connections, so a burst of clients connecting at
// once (the benchmark's 64, or many phones after an outage) loses SYNs and waits a second to retry.
// Listening again on the bound socket only widens the queue.
template <class Base>
class Listener : public Base {
public:
    using Base::Base;
    // svr_sock_ is a protected member of the library's server, hence the subclass. The socket must
    // be bound before this runs, and the kernel may cap the queue below the number asked for.
    void WidenBacklog(int backlog) { ::listen(this->svr_sock_, backlog); }
};

void SendJson(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

}  // namespace

// Whether the listener runs, so a stop that comes before it has started still ends it.
struct HttpFront::State {
    std::mutex mutex;
    std::condition_variable changed;
    // True from the moment Run has decided to listen until the listener has returned; the mutex
    // guards it together with stopRequested.
    bool running = false;
    bool stopRequested = false;
};

HttpFront::HttpFront(RequestApi& api, HttpOptions options, LogLine log)
    : _api(api), _options(std::move(options)), _log(std::move(log)), _state(std::make_unique<State>()) {
    // One of the two files is enough to choose TLS, so a half-filled setting ends in an error
    // instead of a server that quietly speaks plain HTTP.
    const bool tls = !_options.tlsCert.empty() || !_options.tlsKey.empty();
    if (tls) {
        if (_options.tlsCert.empty() || _options.tlsKey.empty()) {
            throw HttpError("TLS needs both a certificate (--tls-cert) and its key (--tls-key)");
        }
        for (const std::string& file : {_options.tlsCert, _options.tlsKey}) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) throw HttpError("Cannot read the TLS file " + file);
        }
        auto server = std::make_unique<Listener<httplib::SSLServer>>(_options.tlsCert.c_str(), _options.tlsKey.c_str());
        if (!server->is_valid()) {
            throw HttpError("The certificate " + _options.tlsCert + " and the key " + _options.tlsKey +
                            " do not load as a matching PEM pair");
        }
        // _server has the library's base type, which lacks WidenBacklog, so the closure keeps the
        // derived pointer. Moving the unique_ptr does not move the object, so raw stays valid as
        // long as _server owns it.
        _widenBacklog = [raw = server.get()](int backlog) { raw->WidenBacklog(backlog); };
        _server = std::move(server);
    } else {
        auto server = std::make_unique<Listener<httplib::Server>>();
        _widenBacklog = [raw = server.get()](int backlog) { raw->WidenBacklog(backlog); };
        _server = std::move(server);
    }
    Route();
}

HttpFront::~HttpFront() = default;

void HttpFront::Route() {
    const int threads = std::max(1, _options.threads);
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    _server->set_payload_max_length(_options.maxBody);
    _server->set_keep_alive_max_count(1000);
    // An idle connection holds its pool thread until this many seconds pass, so a short wait gives
    // the thread back to clients that are queueing.
    _server->set_keep_alive_timeout(2);
    _server->set_tcp_nodelay(true);
    _server->set_read_timeout(10);
    _server->set_write_timeout(10);

    _server->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        // Pool threads go from request to request, so the note starts afresh; Unhandled lets the
        // library go on to the route.
        tNote = RequestNote{};
        tNote.start = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });

    auto endpoint = [this](std::string expectedAuth, bool game) {
        return [this, expectedAuth = std::move(expectedAuth), game](const httplib::Request& req,
                                                                    httplib::Response& res) {
            if (!SameSecret(req.get_header_value("Authorization"), expectedAuth)) {
                res.set_header("WWW-Authenticate", game ? "Basic realm=\"game\"" : "Basic realm=\"content\"");
                SendJson(res, 401, R"({"error":3001,"message":"Wrong credentials","data":null})");
                return;
            }
            ApiAnswer answer;
            try {
                // HandleGame turns a StoreError into an answer itself; other standard exceptions
                // end here as a 500.
                answer = game ? _api.HandleGame(req.body) : _api.HandleContent(req.body);
            } catch (const std::exception&) {
                SendJson(res, 500, R"({"error":1001,"message":"Undefined error","data":null})");
                return;
            }
            tNote.reqType = answer.reqType;
            tNote.error = answer.error;
            // Failures the API reports also go out with status 200; the client finds them in the
            // body's error member.
            SendJson(res, 200, answer.body);
        };
    };
    _server->Post(kGamePath, endpoint(BasicValue(_options.gameUsername, _options.gamePassword), true));
    _server->Post(kContentPath, endpoint(BasicValue(_options.contentUsername, _options.contentPassword), false));

    _server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this for the 401 and 500 set above, whose bodies must stay. An
        // unknown path has none and gets error 1002 with the message "HTTP 404".
        if (res.body.empty()) {
            res.set_content("{\"error\":1002,\"message\":\"HTTP " + std::to_string(res.status) + "\",\"data\":null}",
                            "application/json");
        }
    });
    _server->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (_log) _log(DescribeRequest(req, res));
        // Cleared so that a later request on this thread that fails before the pre-routing handler
        // is not logged with this one's type and time.
        tNote = RequestNote{};
    });
}

int HttpFront::Bind() {
    if (_options.port == 0) {
        int port = _server->bind_to_any_port(_options.bind);
        if (port <= 0) throw HttpError("Cannot listen on " + _options.bind + " (any port)");
        _options.port = port;
    } else if (!_server->bind_to_port(_options.bind, _options.port)) {
        throw HttpError("Cannot listen on " + _options.bind + ":" + std::to_string(_options.port));
    }
    _widenBacklog(1024);
    return _options.port;
}

bool HttpFront::Run() {
    State& state = *_state;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // A Stop that came first finds running false and returns at once, so this check under the
        // same mutex is what keeps the server from starting after it.
        if (state.stopRequested) return true;
        state.running = true;
    }
    bool ok = _server->listen_after_bind();
    bool stopped;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.running = false;
        stopped = state.stopRequested;
    }
    state.changed.notify_all();
    return ok || stopped;
}

void HttpFront::Stop() {
    State& state = *_state;
    std::unique_lock<std::mutex> lock(state.mutex);
    state.stopRequested = true;
    // The listener may not have started yet when the stop comes: ask again until it has ended.
    while (state.running) {
        _server->stop();
        // Releases the mutex while waiting, which lets Run clear running. The 20 ms limit brings
        // the next stop call without a notification, as one made before the library's loop has
        // started has no effect.
        state.changed.wait_for(lock, std::chrono::milliseconds(20));
    }
}

}  // namespace kickvane::server
