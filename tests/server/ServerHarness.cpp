#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include "tests/server/ServerHarness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/crypto/Base64.h"
#include "game/data/Encryption.h"
#include "engine/platform/IdToken.h"

namespace kvtest {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device random;
    _path = fs::temp_directory_path() / ("kv-server-test-" + std::to_string(random()) + std::to_string(::getpid()));
    fs::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
}

fs::path WriteSettings(const fs::path& dir, const TestSecrets& s) {
    engine::JsonValue settings = engine::JsonValue::object();
    settings["server"]["gameHost"] = "";
    settings["server"]["gameUsername"] = s.gameUsername;
    settings["server"]["gamePassword"] = s.gamePassword;
    settings["server"]["contentUsername"] = s.contentUsername;
    settings["server"]["contentPassword"] = s.contentPassword;
    settings["server"]["serverKey"] = s.serverKey;
    settings["server"]["gameId"] = s.gameId;
    settings["server"]["appId"] = "example.com";
    settings["gameSecret"] = "0409596f72bb8e2fbe0e72386f57cc85";
    settings["gamesService"]["idTokenKey"] = s.idTokenKey;
    fs::path file = dir / "settings.json";
    std::ofstream(file) << settings.dump(2);
    return file;
}

namespace {

// Runs the binary with stdout on a pipe and stderr into a file.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, const fs::path& stderrFile) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(stdoutFd, 1);
    ::dup2(err, 2);
    std::vector<char*> argv;
    std::string binary = KV_SERVER_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
}

int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -2;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ServerProcess::ServerProcess(const fs::path& dir, std::vector<std::string> args) : _dir(dir), _args(std::move(args)) {}

ServerProcess::~ServerProcess() {
    if (_pid > 0) Kill();
}

bool ServerProcess::Start() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    std::vector<std::string> args = {"--settings", (_dir / "settings.json").string(), "--port", "0", "--db",
                                     (_dir / "server.sqlite").string(), "--policy-file",
                                     (_dir / "policy.txt").string()};
    args.insert(args.end(), _args.begin(), _args.end());
    _pid = Spawn(args, pipeFds[1], _dir / "server.log");
    ::close(pipeFds[1]);
    std::string line;
    pollfd watch{pipeFds[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&watch, 1, 10000) > 0) {
        char chunk[256];
        ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
        if (n <= 0) break;
        line.append(chunk, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    const std::string prefix = "Listening on ";
    size_t colon = line.rfind(':');
    if (line.rfind(prefix, 0) != 0 || colon == std::string::npos) {
        _failure = "no listening line; log: " + Log();
        Kill();
        return false;
    }
    _scheme = line.substr(prefix.size(), line.find("://") - prefix.size());
    _port = std::stoi(line.substr(colon + 1));
    size_t hostStart = line.find("://") + 3;
    _host = line.substr(hostStart, colon - hostStart);
    return true;
}

int ServerProcess::Stop() {
    if (_pid <= 0) return -1;
    ::kill(_pid, SIGTERM);
    int code = WaitExit(_pid, std::chrono::seconds(10));
    if (code == -2) {
        Kill();
        return -1;
    }
    _pid = -1;
    return code;
}

void ServerProcess::Kill() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    WaitExit(_pid, std::chrono::seconds(10));
    _pid = -1;
}

std::string ServerProcess::Log() const { return ReadFile(_dir / "server.log"); }

int Occurrences(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

std::string ServerProcess::LogWith(const std::string& fragment, int count) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string log = Log();
    while (Occurrences(log, fragment) < count && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        log = Log();
    }
    return log;
}

RunResult RunServerToEnd(const std::vector<std::string>& args) {
    TempDir scratch;
    int devNull = ::open("/dev/null", O_WRONLY);
    pid_t pid = Spawn(args, devNull, scratch.Path() / "stderr.txt");
    ::close(devNull);
    RunResult result;
    result.exitCode = WaitExit(pid, std::chrono::seconds(10));
    if (result.exitCode == -2) {
        ::kill(pid, SIGKILL);
        WaitExit(pid, std::chrono::seconds(5));
    }
    result.stderrText = ReadFile(scratch.Path() / "stderr.txt");
    return result;
}

TestClient::TestClient(const std::string& scheme, int port, TestSecrets secrets, const std::string& caFile)
    : _secrets(std::move(secrets)),
      _client(std::make_unique<httplib::Client>(scheme + "://127.0.0.1:" + std::to_string(port))) {
    _client->set_keep_alive(true);
    _client->set_tcp_nodelay(true);
    _client->set_read_timeout(10);
    if (!caFile.empty()) _client->set_ca_cert_path(caFile.c_str());
}

TestClient::~TestClient() = default;

std::string TestClient::Envelope(const std::string& innerText) const {
    engine::JsonValue envelope = engine::JsonValue::object();
    envelope["game_id"] = _secrets.gameId;
    envelope["data"] = *Tromlet::Encryption::EncryptAES(innerText, _secrets.serverKey);
    return engine::ToCompactText(envelope);
}

Answer TestClient::Game(const std::string& reqType, const std::string& userId, const std::string& token,
                        const engine::JsonValue& data) {
    // The inner request exactly as the game writes it: this order, "data" only when there is a payload.
    engine::JsonValue inner = engine::JsonValue::object();
    inner["req_type"] = reqType;
    inner["user_id"] = userId;
    inner["token"] = token;
    inner["game_id"] = _secrets.gameId;
    if (!data.is_null()) inner["data"] = data;
    return Raw("/api/v2/request", Envelope(engine::ToCompactText(inner)), _secrets.gameUsername,
               _secrets.gamePassword);
}

Answer TestClient::Content(const std::string& reqType) {
    engine::JsonValue form = engine::JsonValue::object();
    form["req_type"] = reqType;
    form["name"] = "Apk";
    form["app_id"] = "example.com";
    return Raw("/api/v1/request", engine::ToCompactText(form), _secrets.contentUsername, _secrets.contentPassword);
}

Answer TestClient::Raw(const std::string& path, const std::string& body, const std::string& username,
                       const std::string& password, bool withAuth) {
    httplib::Headers headers;
    if (withAuth) {
        std::string pair = username + ":" + password;
        headers.emplace("Authorization", "Basic " + engine::Base64Encode(engine::Bytes(pair.begin(), pair.end())));
    }
    auto result = _client->Post(path, headers, body, "application/json");
    if (!result) return Answer{};
    return Open(path, result->status, result->body);
}

Answer TestClient::Open(const std::string& path, int status, const std::string& body) const {
    Answer answer;
    answer.status = status;
    answer.body = body;
    std::optional<engine::JsonValue> json = engine::TryParseJson(body);
    if (!json || !json->is_object()) return answer;
    if (json->contains("error") && (*json)["error"].is_number_integer()) answer.error = (*json)["error"];
    if (json->contains("message") && (*json)["message"].is_string()) answer.message = (*json)["message"];
    auto data = json->find("data");
    if (data == json->end()) return answer;
    if (path == "/api/v2/request" && data->is_string() && !data->get_ref<const std::string&>().empty()) {
        std::optional<std::string> plain = Tromlet::Encryption::DecryptAES(data->get<std::string>(), _secrets.serverKey);
        if (plain) answer.data = engine::TryParseJson(*plain).value_or(nullptr);
    } else if (data->is_object()) {
        answer.data = *data;
    }
    return answer;
}

std::string TestClient::Login(const std::string& email) {
    engine::JsonValue data = {{"token", engine::MakeIdToken({email, NowSeconds() + 600}, _secrets.idTokenKey)}};
    Answer answer = Game("auth.login", email, "", data);
    if (answer.error != 0 || !answer.data.is_object() || !answer.data["token"].is_string()) return "";
    return answer.data["token"];
}

int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int ConnectLoopback(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace kvtest
