/*
 * Provides the fixture for tests that talk to the game server: a whole headless game whose HTTP
 * requests are answered from a script. SetUp builds the world, configures the server constants and
 * starts the hub, running frames until each asynchronous step is done. A test then scripts answers
 * by request type, and Serve decrypts each request, records it in calls and builds the reply.
 * TypesSent reads that record back as the order of requests. Static game state outlives a world,
 * so both SetUp and TearDown reset it.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/ScriptedHttp.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/Encryption.h"
#include "game/data/PlayerPrefManager.h"
#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/net/LoginManager.h"
#include "game/net/RequestManager.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupConsent.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "tests/scenarios/HeadlessGame.h"
#include "tests/support/TestGamesService.h"

namespace nettest {

// The known-answer key of the envelope vectors.
inline std::string VectorKey() {
    // Read again on each call, so every Configure opens the file; if it is missing, the JSON parse
    // throws.
    std::ifstream in(std::string(KV_TESTDATA_DIR) + "/crypto-vectors.json");
    return nlohmann::json::parse(in)["envelope"]["hex_key"].get<std::string>();
}

// One exchange of the scripted game server, as the server saw it.
struct SeenCall {
    std::string url;
    std::string authorization;
    nlohmann::ordered_json envelope;  // the body as sent
    // Stays empty when the request went to the content server or could not be decrypted; TypesSent
    // then looks in the envelope instead.
    std::string inner;                // the decrypted inner request
};

// The game's hub started as the splash starts it (popups, indicators, phrases), with a scripted
// HTTP transport and a test games service, over a fresh data directory; the game server is
// configured with the vectors' key unless a test clears it.
class NetWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        dataDir = std::make_unique<scenario::TempDataDir>("kv-net");
        script.clear();
        calls.clear();
        // These statics belong to the process, not to the world, so they are cleared before a new
        // world can read what an earlier test left.
        Tromlet::Singleton<>::Quitting = false;
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
        world = std::make_unique<engine::World>();
        world->AddSystem<engine::Input>();
        scenario::AddSilentGameSystems(*world, dataDir->Path());
        auto transport = std::make_unique<engine::ScriptedHttp>();
        // Taken before the transport is moved into the system, which owns it from then on; the
        // pointer serves to set the responder.
        http = transport.get();
        world->AddSystem<engine::HttpSystem>(std::move(transport));
        games = &world->AddSystemAs<engine::GamesService, testsupport::TestGamesService>();
        scenario::RegisterGameWithDefaults(*world);
        // The constants and the responder are in place before the hub starts, so a request sent
        // during the start already gets a scripted answer.
        Configure();
        http->SetResponder([this](const engine::HttpRequest& request) { return Serve(request); });

        hub = Tromlet::Manager::GetInstance();
        auto assets = hub->LoadAssetsAsync();
        // The loading advances only as frames run. Each step is finished before the next begins,
        // the player's data and the static data coming after the assets.
        RunUntil([&] { return assets.IsDone(); });
        assets.Result();
        auto self = Tromlet::DataSelf::GetInstance()->InitializeAsync();
        RunUntil([&] { return self.IsDone(); });
        auto data = Tromlet::DataStatic::GetInstance()->InitializeAsync();
        RunUntil([&] { return data.IsDone(); });
        request = hub->Request.Get();
        login = hub->Login.Get();
    }
    void TearDown() override {
        // The world goes first, while its data directory still exists, because the running game
        // holds its save there. After this the raw pointers below dangle until the next SetUp.
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
        // Cleared so that a later test in the same process does not start out configured by this
        // one.
        Tromlet::Const::URL_REQUEST.clear();
        Tromlet::Const::URL_GET_CONTENT.clear();
        Tromlet::Const::SERVER_KEY_SECRET.clear();
        Tromlet::Const::GAME_ID.clear();
        dataDir.reset();
    }

    // Tests call this again to restore the key after clearing it. The two URLs must differ, since
    // Serve tells the encrypted game server from the plain content server by the URL alone.
    void Configure() {
        Tromlet::Const::URL_REQUEST = "https://game.test/api/v2/request";
        Tromlet::Const::URL_GET_CONTENT = "https://content.test/api/v1/request";
        Tromlet::Const::AUTH_USERNAME = "gameservice";
        Tromlet::Const::AUTH_PASSWORD = "pass:word-18chars!";
        Tromlet::Const::AUTH_CONTENT_USERNAME = "contentusr";
        Tromlet::Const::AUTH_CONTENT_PASSWORD = "passw0rd";
        Tromlet::Const::SERVER_KEY_SECRET = VectorKey();
        Tromlet::Const::GAME_ID = "kv-game";
        Tromlet::Const::APP_ID = "example.com";
    }

    // The game server's answer to one request type: error, and the answer object (encrypted as
    // the server does; none for an empty "data").
    struct Answer {
        // Deliberately not explicit, so scripts can be written as {2001} or {0, {...}}.
        Answer(int code = 0, nlohmann::ordered_json object = nullptr) : error(code), data(std::move(object)) {}
        static Answer HttpStatus(int status) {
            Answer a;
            a.status = status;
            return a;
        }
        static Answer Down() {
            Answer a;
            a.noConnection = true;
            return a;
        }
        static Answer Raw(std::string body) {
            Answer a;
            a.rawBody = std::move(body);
            return a;
        }
        int error = 0;
        nlohmann::ordered_json data;  // null: empty "data"
        int status = 200;             // an HTTP error status instead, when not 200
        bool noConnection = false;
        // An empty string counts as not set, so Serve then builds the usual reply from error and
        // data.
        std::string rawBody;          // sent as it is when set
    };
    // The answer to each type, used for every request of the type until changed.
    std::map<std::string, std::vector<Answer>> script;
    std::vector<SeenCall> calls;

    // Replaces the whole list for the type, including any turns not yet used.
    void AnswerWith(const std::string& type, Answer answer) { script[type] = {std::move(answer)}; }
    // Answers in turn, the last one repeated.
    void AnswerInTurn(const std::string& type, std::vector<Answer> answers) { script[type] = std::move(answers); }

    engine::HttpResponse Serve(const engine::HttpRequest& sent) {
        SeenCall call;
        call.url = sent.url;
        for (auto& header : sent.headers)
            if (header.name == "Authorization") call.authorization = header.value;
        std::string type;
        // A body that is not JSON, fails to decrypt or has no req_type leaves the type empty. The
        // call is still recorded and normally gets the default answer, error 0.
        try {
            call.envelope = nlohmann::ordered_json::parse(sent.body);
            if (sent.url == Tromlet::Const::URL_REQUEST) {
                call.inner = Tromlet::Encryption::DecryptAES(call.envelope["data"].get<std::string>(),
                                                             Tromlet::Const::SERVER_KEY_SECRET)
                                 .value_or("");
                type = nlohmann::json::parse(call.inner)["req_type"];
            } else {
                type = call.envelope["req_type"];
            }
        } catch (...) {
        }
        // Recorded before the answer is chosen, so requests that meet a dead connection or an HTTP
        // error also appear in TypesSent.
        calls.push_back(call);
        auto found = script.find(type);
        // A copy, because the next line may erase the scripted entry it came from.
        Answer answer = found == script.end() || found->second.empty() ? Answer{} : found->second.front();
        if (found != script.end() && found->second.size() > 1) found->second.erase(found->second.begin());
        // The checks go from the outermost failure inwards: no connection wins over an HTTP
        // status, and a status over a raw body.
        if (answer.noConnection) return engine::ScriptedHttp::NoConnection();
        if (answer.status != 200) return engine::ScriptedHttp::Status(answer.status, "server error");
        if (!answer.rawBody.empty()) return engine::ScriptedHttp::Ok(answer.rawBody);
        nlohmann::ordered_json body;
        body["error"] = answer.error;
        body["message"] = "";
        if (sent.url == Tromlet::Const::URL_REQUEST) {
            // A null object goes out as an empty string, not as an encrypted null. Otherwise the
            // reply is encrypted with the key the request was decrypted with.
            body["data"] = answer.data.is_null() ? std::string()
                                                 : *Tromlet::Encryption::EncryptAES(answer.data.dump(),
                                                                                    Tromlet::Const::SERVER_KEY_SECRET);
        } else {
            body["data"] = answer.data;
        }
        return engine::ScriptedHttp::Ok(body.dump());
    }

    // In order of arrival. Calls whose type could be read neither from the inner request nor from
    // the envelope are left out.
    std::vector<std::string> TypesSent() const {
        std::vector<std::string> types;
        for (auto& call : calls) {
            if (!call.inner.empty()) {
                types.push_back(nlohmann::json::parse(call.inner)["req_type"]);
            } else if (call.envelope.is_object() && call.envelope.contains("req_type")) {
                types.push_back(call.envelope["req_type"]);
            }
        }
        return types;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Frame() {
        // Background work is finished before the frame, so its results are ready to be picked up
        // and frame counts do not depend on how fast the threads run.
        world->Workers().WaitIdle();
        world->Frame(kFrame);
    }
    // Checks before the first frame, so a condition that already holds costs none. The default
    // limit is 20 seconds of game time, after which the test fails.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        ASSERT_TRUE(done());
    }

    // Looked up afresh on each call, so it stays right after a new SetUp. The popup must exist in
    // the world even while it is closed.
    Tromlet::PopupInfo& Info() { return *world->FindFirst<Tromlet::PopupInfo>(); }
    bool InfoOpen() { return Info().IsPopupActive(); }
    // What the information popup shows now.
    std::string InfoTitle() { return Info().TitleText->Text(); }
    std::string InfoText() { return Info().InfoText->Text(); }
    // The player presses the popup's button, then the close plays out.
    void CloseInfo() {
        Info().CloseButton->Press();
        Frames(40);
    }
    bool ConsentOpen() { return world->FindFirst<Tromlet::PopupConsent>()->IsPopupActive(); }

    // Declared before the world, so that if the fixture is destroyed without TearDown the world
    // still goes first and the directory after it.
    std::unique_ptr<scenario::TempDataDir> dataDir;
    std::unique_ptr<engine::World> world;
    // The world owns what these point to; SetUp fills them in again for each new world.
    engine::ScriptedHttp* http = nullptr;
    testsupport::TestGamesService* games = nullptr;
    Tromlet::Manager* hub = nullptr;
    Tromlet::RequestManager* request = nullptr;
    Tromlet::LoginManager* login = nullptr;
};

}  // namespace nettest
