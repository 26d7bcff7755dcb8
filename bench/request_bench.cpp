// What one server request costs the game's frame: building, encrypting and logging the request,
// then reading, decrypting and handing on the answer, against the scripted HTTP twin so that no
// network time is counted. The server's side of the exchange is prepared once, outside the loop.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/ScriptedHttp.h"
#include "game/data/Encryption.h"
#include "game/data/LocalSave.h"
#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/framework/Singleton.h"
#include "game/net/RequestManager.h"

namespace {

class RequestFixture {
public:
    RequestFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-request-bench-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in the buffer itself, so it needs a writable
        // string and gives each fixture its own directory.
        _dir = ::mkdtemp(pattern.data());
        using Tromlet::Const;
        Const::GAME_SECRET = "046235ad11e761698d7300c2bb6af2c5";
        Const::URL_REQUEST = "https://game.test/api/v2/request";
        Const::URL_GET_CONTENT = "https://content.test/api/v1/request";
        Const::SERVER_KEY_SECRET = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
        Const::GAME_ID = "kickvane-bench";
        Const::AUTH_USERNAME = "gameuserabc";
        Const::AUTH_PASSWORD = "game-password-18ch";
        // The flag is static and would otherwise carry its value over from whatever ran earlier in
        // the process.
        Tromlet::Singleton<>::Quitting = false;
        // The console is what a player's device does not have; the lines still reach the sinks.
        engine::Log::SetConsole(false);

        // Encrypted under the server key, so that key has to be assigned above first. The result
        // is dereferenced at once, which requires the encryption to have succeeded.
        const std::string profile = *Tromlet::Encryption::EncryptAES(
            R"({"UserId":"player@example.com","TutorialStatus":1,"LastPlaySeconds":1700000000})", Const::SERVER_KEY_SECRET);
        const std::string gameAnswer = R"({"error":0,"message":"","data":")" + profile + R"("})";
        const std::string policy(4000, 'p');
        // Here data is a plain JSON object, while the game server's data is an encrypted string.
        // The policy is pasted in without escaping, which works because it is nothing but the
        // letter p.
        const std::string contentAnswer =
            R"({"error":0,"message":"","data":{"id":"1","app_id":"example.com","doc_type":"privacy","content":")" +
            policy + R"("}})";
        _world.AddSystem<engine::AssetLoader>(_world, _dir.string());
        _world.AddSystem<Tromlet::LocalSave>(_dir);
        // The handler outlives this constructor, so it captures both answers by value. URL_REQUEST
        // is a static and is not captured: it is read at each request, and any other URL gets the
        // content answer.
        auto transport = std::make_unique<engine::ScriptedHttp>([=](const engine::HttpRequest& request) {
            return engine::ScriptedHttp::Ok(request.url == Const::URL_REQUEST ? gameAnswer : contentAnswer);
        });
        // Taken before the move, after which transport is null. The object itself stays where it
        // is, now owned by the HTTP system, so the pointer holds while the world lives.
        http = transport.get();
        _world.AddSystem<engine::HttpSystem>(std::move(transport));
        request = Tromlet::Manager::GetInstance()->Request.Get();
        request->Initialize("player@example.com");
        request->SetServerToken("0123456789abcdef0123456789abcdef");
    }
    ~RequestFixture() {
        // The console switch is process-wide, so it is turned back on for whatever runs after this
        // fixture.
        engine::Log::SetConsole(true);
        std::filesystem::remove_all(_dir);
    }

    engine::ScriptedHttp* http = nullptr;
    Tromlet::RequestManager* request = nullptr;

private:
    std::filesystem::path _dir;
    engine::World _world;
};

void BM_GameServerRequest(benchmark::State& state) {
    RequestFixture fixture;
    int answered = 0;
    for (auto _ : state) {
        // The callback refers to a local counter. It adds 1 only for an answer whose Error is 0,
        // so a failed answer leaves the count behind the iterations.
        fixture.request->Post<Tromlet::UserReturnData>(
            Tromlet::Const::USER_GET_PROFILE, nullptr,
            [&](const Tromlet::UserReturnData& answer) { answered += answer.Error == 0; });
        // Delivers the scripted answer inside the timed iteration, so reading and decrypting it
        // are part of the measured cost.
        fixture.http->Poll();
    }
    // Expects exactly one success per iteration: 1000 iterations with 999 successes mark the
    // benchmark as failed, as do answers that never arrive.
    if (answered != static_cast<int>(state.iterations())) state.SkipWithError("an answer was not a success");
}
BENCHMARK(BM_GameServerRequest);

void BM_ContentServerRequest(benchmark::State& state) {
    RequestFixture fixture;
    size_t received = 0;
    for (auto _ : state) {
        // Each successful answer adds the policy's 4000 characters, and the sum is used after the
        // loop so that the work on the answers has a visible result.
        fixture.request->Post<Tromlet::PolicyReturnData>(
            Tromlet::Const::TROMLET_POLICY, [&](const Tromlet::PolicyReturnData& answer) { received += answer.content.size(); });
        fixture.http->Poll();
    }
    benchmark::DoNotOptimize(received);
}
BENCHMARK(BM_ContentServerRequest);

}  // namespace
