#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace httplib {
class Client;
}

namespace kvtest {

// Development values the tests' settings file carries.
struct TestSecrets {
    std::string gameUsername = "gameuserabc";
    std::string gamePassword = "game-password-18ch";
    std::string contentUsername = "contentusr";
    std::string contentPassword = "passw0rd";
    std::string serverKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    std::string gameId = "kickvane-test";
    std::string idTokenKey = "kickvane-dev-id-token-key";
};

// A temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Writes the settings file the server (and the game) read.
std::filesystem::path WriteSettings(const std::filesystem::path& dir, const TestSecrets& secrets);

// How often fragment occurs in text (a log's lines of one kind).
int Occurrences(const std::string& text, const std::string& fragment);

// The built kickvane-server as a child process on a free loopback port.
class ServerProcess {
public:
    // args are passed after --settings, --port 0, --db and --policy-file in dir.
    ServerProcess(const std::filesystem::path& dir, std::vector<std::string> args = {});
    ~ServerProcess();

    // Starts and waits for the "Listening on" line; false with the reason in Failure().
    bool Start();
    // SIGTERM and the exit code (-1 when it had to be killed).
    int Stop();
    // kill -9, as a crash would.
    void Kill();
    int Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    std::string Log() const;
    // The log once it holds fragment at least count times, or as it stands after 5 s. A request's
    // line is written just after its answer went out, so a client may hold the answer first.
    std::string LogWith(const std::string& fragment, int count) const;
    const std::string& Failure() const { return _failure; }
    const std::string& Scheme() const { return _scheme; }
    const std::string& Host() const { return _host; }

private:
    std::filesystem::path _dir;
    std::vector<std::string> _args;
    pid_t _pid = -1;
    int _port = 0;
    std::string _scheme;
    std::string _host;
    std::string _failure;
};

// Runs the server binary to its end with the given arguments: exit code and standard error.
struct RunResult {
    int exitCode = -1;
    std::string stderrText;
};
RunResult RunServerToEnd(const std::vector<std::string>& args);

// One answer, opened as the game opens it.
struct Answer {
    int status = 0;          // HTTP status; 0 when nothing came back
    int error = -1;          // "error", -1 when absent
    std::string message;
    engine::JsonValue data;  // the decrypted (game) or plain (content) answer object, or null
    std::string body;
};

// Speaks the game's two protocols, as the request client does.
class TestClient {
public:
    TestClient(const std::string& scheme, int port, TestSecrets secrets, const std::string& caFile = {});
    ~TestClient();

    Answer Game(const std::string& reqType, const std::string& userId, const std::string& token,
                const engine::JsonValue& data = nullptr);
    Answer Content(const std::string& reqType);
    // A body as it is, with the credentials given.
    Answer Raw(const std::string& path, const std::string& body, const std::string& username,
               const std::string& password, bool withAuth = true);
    // The encrypted envelope around a given inner text.
    std::string Envelope(const std::string& innerText) const;
    // auth.login with a fresh ID token; answers the session token or empty.
    std::string Login(const std::string& email);

    const TestSecrets& Secrets() const { return _secrets; }

private:
    Answer Open(const std::string& path, int status, const std::string& body) const;
    TestSecrets _secrets;
    std::unique_ptr<httplib::Client> _client;
};

int64_t NowSeconds();

// A plain TCP connection to a port on this machine, for clients that send raw bytes; -1 when refused.
int ConnectLoopback(int port);

}  // namespace kvtest
