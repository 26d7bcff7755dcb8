/*
 * Checks what a post turns into and what comes back: the encrypted envelope, refusals on the
 * device, error popups, token renewal, loading indicators and the log. A test scripts answers by
 * request type, posts, steps a few frames, then reads calls for what went out and errors for what
 * the callbacks received. A caller whose failure opens a popup gets its answer when that popup
 * closes, so answers can arrive in another order than the posts. Two shared things run through the
 * tests: the full-screen indicator, which several owners can hold at once, and the Info popup,
 * which shows one message at a time.
 */
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "NetTestWorld.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/TextEncoding.h"
#include "game/data/LocalSave.h"
#include "game/framework/LoadingHold.h"
#include "game/services/AdsManager.h"

namespace {

using namespace Tromlet;
using Loading = RequestManager::Loading;

class RequestManagerTest : public nettest::NetWorld {
protected:
    // An id and a token are set by hand because no login runs here. Without the id, most of the
    // request types used below would be refused on the device with 9001.
    void SetUp() override {
        NetWorld::SetUp();
        request->Initialize("player@example.com");
        request->SetServerToken("tok-1");
    }

    // Every answer a callback received, by its error code.
    std::vector<int> errors;
    // The codes stand in the order of the answers, not of the posts. The function keeps a pointer
    // to the fixture, so it has to be called while the test object is still alive.
    std::function<void(const ReturnData&)> Record() {
        return [this](const ReturnData& answer) { errors.push_back(answer.Error); };
    }
    // The empty function is what makes a request silent: it counts on the small indicator and its
    // failure opens no popup. With a callback it counts on the full-screen one.
    void PostProfile(bool withCallback) {
        request->Post<ReturnData>(Const::USER_GET_PROFILE, nullptr,
                                  withCallback ? Record() : std::function<void(const ReturnData&)>());
    }
    engine::SceneObject& Front() { return *hub->FrontLoading; }
    engine::SceneObject& Back() { return *request->BackLoading(); }
};

TEST_F(RequestManagerTest, EachRequestTypeGoesOutAsAnEncryptedEnvelopeWithItsInnerRequest) {
    struct Case {
        std::string type;
        std::shared_ptr<const IRequestData> data;
        std::string dataText;  // the inner "data" member, or empty for none
    };
    const std::vector<Case> cases = {
        {Const::AUTH_LOGIN, std::make_shared<TokenRequestData>("id-token"), R"(,"data":{"token":"id-token"})"},
        {Const::AUTH_REFRESH_TOKEN, std::make_shared<TokenRequestData>("old"), R"(,"data":{"token":"old"})"},
        {Const::USER_GET_PROFILE, nullptr, ""},
        {Const::USER_CREATE_PROFILE, nullptr, ""},
        {Const::USER_FINISH_TUTORIAL, nullptr, ""},
        {Const::UTILITY_GET_TIME, nullptr, ""},
    };
    // The password contains a colon itself. Basic authorization splits at the first colon, so the
    // later one belongs to the password and is encoded as it is.
    const std::string auth =
        "Basic " + engine::Base64Encode(engine::Utf8ToLatin1("gameservice:pass:word-18chars!"));
    // 16 bytes in lower-case hex, a colon, then one or more whole blocks of 16 bytes; 48 digits
    // after the colon, one and a half blocks, would not match.
    const std::regex cipher("^[0-9a-f]{32}:([0-9a-f]{32})+$");
    for (const Case& c : cases) {
        calls.clear();
        request->Post<ReturnData>(c.type, c.data, Record());
        Frames(2);
        ASSERT_EQ(calls.size(), 1u) << c.type;
        const nettest::SeenCall& call = calls[0];
        EXPECT_EQ(call.url, "https://game.test/api/v2/request");
        EXPECT_EQ(call.authorization, auth);
        std::vector<std::string> keys;
        for (auto& [key, value] : call.envelope.items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"game_id", "data"}));
        EXPECT_EQ(call.envelope["game_id"], "kv-game");
        EXPECT_TRUE(std::regex_match(call.envelope["data"].get<std::string>(), cipher));
        // Compared as text, so member order and spacing count. For the first row it ends in
        // "game_id":"kv-game","data":{"token":"id-token"}}.
        EXPECT_EQ(call.inner, R"({"req_type":")" + c.type +
                                  R"(","user_id":"player@example.com","token":"tok-1","game_id":"kv-game")" +
                                  c.dataText + "}");
    }
    EXPECT_EQ(errors, std::vector<int>(cases.size(), 0));

    // The content server's plain form, with its own credentials.
    calls.clear();
    request->Post<PolicyReturnData>(Const::TROMLET_POLICY, [](const PolicyReturnData&) {});
    Frames(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].url, "https://content.test/api/v1/request");
    EXPECT_EQ(calls[0].authorization, "Basic " + engine::Base64Encode(engine::Utf8ToLatin1("contentusr:passw0rd")));
    // The members go out as they are, with no encrypted data member and no user id or token.
    EXPECT_EQ(calls[0].envelope.dump(), R"({"req_type":"get_privacy","name":"Apk","app_id":"example.com"})");
}

TEST_F(RequestManagerTest, RequestsAreRefusedOnTheDeviceWithoutConfigurationOrWithoutAUserId) {
    struct Case {
        const char* what;
        std::string url, key, userId, type;
        bool sent;
    };
    const std::string key = nettest::VectorKey();
    const std::string url = Const::URL_REQUEST;
    // The key has 32 hex digits, so dropping one gives 31 and appending its first 16 gives 48;
    // lengths 32 and 48 are accepted. An empty user id stops the requests about a player, but not
    // the time request or the token renewal.
    const std::vector<Case> cases = {
        {"no address", "", key, "p@x", Const::USER_GET_PROFILE, false},
        {"no key", url, "", "p@x", Const::UTILITY_GET_TIME, false},
        {"a key of 31 digits", url, key.substr(1), "p@x", Const::UTILITY_GET_TIME, false},
        {"a key that is not hex", url, std::string(32, 'g'), "p@x", Const::UTILITY_GET_TIME, false},
        {"no user id", url, key, "", Const::AUTH_LOGIN, false},
        {"no user id", url, key, "", Const::USER_GET_PROFILE, false},
        {"no user id", url, key, "", Const::USER_CREATE_PROFILE, false},
        {"no user id", url, key, "", Const::USER_FINISH_TUTORIAL, false},
        {"no user id", url, key, "", Const::UTILITY_GET_TIME, true},
        {"no user id", url, key, "", Const::AUTH_REFRESH_TOKEN, true},
        {"a 48-digit key", url, key + key.substr(0, 16), "p@x", Const::USER_GET_PROFILE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.type);
        Const::URL_REQUEST = c.url;
        Const::SERVER_KEY_SECRET = c.key;
        request->Initialize(c.userId);
        calls.clear();
        errors.clear();
        engine::LogCapture log;
        // This list grows over the rows, unlike calls, which is cleared, so a refused row compares
        // against the length before its own post.
        const size_t sentBefore = http->Requests().size();
        request->Post<ReturnData>(c.type, std::make_shared<TokenRequestData>("secret-token"), Record());
        if (c.sent) {
            EXPECT_EQ(request->LoadingCount(Loading::Front), 1);
            Frames(2);
            EXPECT_EQ(calls.size(), 1u);
            EXPECT_EQ(errors, std::vector<int>{0});
            continue;
        }
        // Answered before Post returned; nothing shown, nothing sent.
        EXPECT_EQ(errors, std::vector<int>{9001});
        EXPECT_EQ(request->LoadingCount(Loading::Front), 0);
        EXPECT_FALSE(Front().ActiveSelf());
        Frames(2);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(http->Requests().size(), sentBefore);
        EXPECT_FALSE(InfoOpen());
        EXPECT_TRUE(log.Contains("Attempt to Request but UserId is Null. Type:" + c.type +
                                 R"j( Data:{"token":"(hidden)"})j"));
        EXPECT_FALSE(log.Contains("secret-token"));
    }
}

// What a failing answer does, by its kind, with and without a callback, inside and outside the
// login sequence.
TEST_F(RequestManagerTest, ErrorsShowTheirScopesPopupOnlyForFrontRequestsAndOncePerScopeDuringTheLogin) {
    struct Case {
        const char* what;
        Answer answer;
        int code;
        std::string title;  // the popup's title; empty when the answer goes straight to the caller
        std::string textFragment;
    };
    // Codes sent by the server pass through as they are. A transport failure, HTTP 500 included,
    // becomes 9001, and an answer that can't be read becomes 9999. The size row is one byte over
    // the limit, as 4 << 20 is 4194304. An empty title marks 2001 as an expected answer with no
    // popup, and an empty fragment leaves the popup's text unchecked.
    const std::vector<Case> cases = {
        {"wrong body data", {1002}, 1002, "Something went wrong", "(error 1002)"},
        {"refused sign-in", {3001}, 3001, "Sign-in failed", ""},
        {"HTTP 500", Answer::HttpStatus(500), 9001, "No connection", ""},
        {"no connection", Answer::Down(), 9001, "No connection", ""},
        {"not JSON", Answer::Raw("<html>"), 9999, "Something went wrong", "(error 9999)"},
        {"no error member", Answer::Raw(R"({"message":"x"})"), 9999, "Something went wrong", ""},
        {"data that does not decrypt", Answer::Raw(R"({"error":0,"message":"","data":"zz:01"})"), 9999,
         "Something went wrong", ""},
        {"an answer over 4 MB", Answer::Raw(std::string((4 << 20) + 1, ' ')), 9999, "Something went wrong", ""},
        {"no profile (expected)", {2001}, 2001, "", ""},
    };
    for (const Case& c : cases) {
        for (bool inLogin : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (inLogin ? " in the login" : " outside the login"));
            // Rows share popups: 1002 and 9999 both show "Something went wrong". Without the
            // reset, the one shown in an earlier login round would keep this row's popup from
            // opening.
            request->ResetPopupWarnings();
            login->IsLoginSequence = inLogin;
            AnswerWith(Const::USER_GET_PROFILE, c.answer);
            errors.clear();

            // Without a callback: never a popup, and counted out of the small indicator.
            PostProfile(false);
            EXPECT_TRUE(Back().ActiveSelf());
            Frames(2);
            EXPECT_FALSE(InfoOpen());
            EXPECT_EQ(request->LoadingCount(Loading::Back), 0);
            EXPECT_FALSE(Back().ActiveSelf());

            // Twice with a callback.
            PostProfile(true);
            PostProfile(true);
            EXPECT_TRUE(Front().ActiveSelf());
            Frames(2);
            EXPECT_EQ(request->LoadingCount(Loading::Front), 0);
            EXPECT_FALSE(Front().ActiveSelf());
            if (c.title.empty()) {
                EXPECT_FALSE(InfoOpen());
                EXPECT_EQ(errors, (std::vector<int>{c.code, c.code}));
                continue;
            }
            ASSERT_TRUE(InfoOpen());
            EXPECT_EQ(InfoTitle(), c.title);
            if (!c.textFragment.empty()) {
                EXPECT_NE(InfoText().find(c.textFragment), std::string::npos) << InfoText();
            }
            // The first popup is still open here with the first caller waiting on it, so errors
            // holds one code, from the second caller; closing the popup adds the other.
            if (inLogin) {
                // The second failure of the same scope answers at once.
                EXPECT_EQ(errors, std::vector<int>{c.code});
                CloseInfo();
                EXPECT_FALSE(InfoOpen());
            } else {
                // Each caller waits for its own popup.
                EXPECT_TRUE(errors.empty());
                // Closing the first popup answers its own caller alone and brings up the second
                // caller's popup.
                CloseInfo();
                EXPECT_EQ(errors, std::vector<int>{c.code});
                ASSERT_TRUE(InfoOpen());
                CloseInfo();
            }
            EXPECT_EQ(errors, (std::vector<int>{c.code, c.code}));
            EXPECT_FALSE(InfoOpen());
        }
    }
}

TEST_F(RequestManagerTest, AnExpiredTokenIsRenewedOnceAndTheRequestRepeatedWithoutItsCaller) {
    DataSelf* self = DataSelf::GetInstance();
    self->CreateUser("player@example.com");
    // Differs from the tok-1 of SetUp, so calls[2] shows that the renewal sends the token from the
    // device record and not the one the other requests carry.
    self->Device->ServerToken = "stored-token";
    AnswerInTurn(Const::USER_GET_PROFILE, {{3002}, {3002}, {0, {{"UserId", "player@example.com"}}}});
    AnswerWith(Const::AUTH_REFRESH_TOKEN, {0, {{"token", "tok-2"}}});

    PostProfile(true);
    PostProfile(true);
    Frames(6);
    // Both callers have their 3002; one renewal; both requests repeated with the new token.
    EXPECT_EQ(errors, (std::vector<int>{3002, 3002}));
    // Stops the test on a mismatch, because the lines below index calls[2], the renewal, and
    // calls[3], the first repeat.
    ASSERT_EQ(TypesSent(), (std::vector<std::string>{"user.get_profile", "user.get_profile", "auth.refresh_token",
                                                     "user.get_profile", "user.get_profile"}));
    EXPECT_NE(calls[2].inner.find(R"("data":{"token":"stored-token"})"), std::string::npos);
    EXPECT_NE(calls[3].inner.find(R"("token":"tok-2")"), std::string::npos);
    EXPECT_EQ(request->ServerToken(), "tok-2");
    EXPECT_EQ(self->Device->ServerToken, "tok-2");
    // Read past the lock the running game's own save holds.
    engine::PrefStore::OpenOptions readOnly;
    readOnly.readOnly = true;
    Tromlet::LocalSave stored(dataDir->Path(), readOnly);
    EXPECT_EQ(stored.Load<DeviceData>("Device")->ServerToken, "tok-2");
    EXPECT_EQ(request->LoadingCount(Loading::Front), 0);
    EXPECT_EQ(request->LoadingCount(Loading::Back), 0);

    // A repeat that expires again, and a renewal answered 3002, start no further renewal.
    calls.clear();
    errors.clear();
    // From here the profile request expires however often it is sent, while the renewal still
    // succeeds. The list must end after one repeat, or renewal and repeat would set each other off
    // without end.
    AnswerWith(Const::USER_GET_PROFILE, {3002});
    PostProfile(true);
    Frames(6);
    EXPECT_EQ(TypesSent(), (std::vector<std::string>{"user.get_profile", "auth.refresh_token", "user.get_profile"}));
    calls.clear();
    // With the renewal itself refused there is no new token, so nothing is repeated and tok-2
    // stays in use.
    AnswerWith(Const::AUTH_REFRESH_TOKEN, {3002});
    PostProfile(true);
    Frames(6);
    EXPECT_EQ(TypesSent(), (std::vector<std::string>{"user.get_profile", "auth.refresh_token"}));
    EXPECT_EQ(request->ServerToken(), "tok-2");
    EXPECT_EQ(errors, (std::vector<int>{3002, 3002}));
    EXPECT_FALSE(InfoOpen());
}

TEST_F(RequestManagerTest, TheIndicatorStaysUntilTheLastRequestOfItsKindAndNeverHidesAnotherOwners) {
    // Keeps the answers back until AnswerNext hands them over one at a time, so the test can look
    // at the indicator between them.
    http->Hold(true);
    AnswerInTurn(Const::USER_GET_PROFILE, {Answer::Down(), {0}});
    login->IsLoginSequence = true;
    PostProfile(true);
    PostProfile(true);
    EXPECT_EQ(request->LoadingCount(Loading::Front), 2);
    ASSERT_TRUE(http->AnswerNext());
    // The failed one shows its popup; the other is still out.
    EXPECT_TRUE(InfoOpen());
    // The count falls when the answer arrives, not when the popup is closed, so the failed request
    // no longer holds the indicator though its caller is still waiting.
    EXPECT_EQ(request->LoadingCount(Loading::Front), 1);
    EXPECT_TRUE(Front().ActiveSelf());
    ASSERT_TRUE(http->AnswerNext());
    EXPECT_EQ(request->LoadingCount(Loading::Front), 0);
    EXPECT_FALSE(Front().ActiveSelf());
    CloseInfo();
    // The second caller was answered first: its 0 came straight through while the 9001 waited for
    // the popup to close.
    EXPECT_EQ(errors, (std::vector<int>{0, 9001}));

    // The game screen shows the same indicator during the login: it stays up.
    LoadingHold::Set(&Front(), LoadingHold::Owner::Login, true);
    PostProfile(true);
    ASSERT_TRUE(http->AnswerNext());
    EXPECT_TRUE(Front().ActiveSelf());
    LoadingHold::Set(&Front(), LoadingHold::Owner::Login, false);
    EXPECT_FALSE(Front().ActiveSelf());
    // Counts never go below 0.
    request->SetActiveLoading(Loading::Back, false);
    EXPECT_EQ(request->LoadingCount(Loading::Back), 0);
}

// Every owner of the shared full-screen indicator, in the orders they can meet: the indicator is
// up exactly while one of them still holds it, whoever showed it first.
TEST_F(RequestManagerTest, TheSharedIndicatorIsUpWhileAnyOwnerHoldsIt) {
    enum Step { RequestIn, RequestOut, AdsShow, AdsStart, AdsError, LoginShow, LoginDone, SceneShow, SceneDone };
    struct Case {
        const char* name;
        std::vector<std::pair<Step, bool>> steps;  // each step and whether the indicator is up after it
    };
    // In the second row the advertisement and two requests hold the indicator. AdsStart leaves the
    // two requests, the first RequestOut leaves one, and the second takes the indicator down. The
    // last row lets the advertisement go twice, by AdsStart and AdsError, and the login's hold has
    // to outlive both.
    const Case cases[] = {
        {"an advertisement shown while a request is out",
         {{RequestIn, true}, {AdsShow, true}, {RequestOut, true}, {AdsStart, false}}},
        {"the advertisement starts while requests are out",
         {{AdsShow, true}, {RequestIn, true}, {RequestIn, true}, {AdsStart, true}, {RequestOut, true},
          {RequestOut, false}}},
        {"no fill while a request is out", {{RequestIn, true}, {AdsError, true}, {RequestOut, false}}},
        {"the login shows it after a request went out",
         {{RequestIn, true}, {LoginShow, true}, {RequestOut, true}, {LoginDone, false}}},
        {"the login ends before its last request",
         {{LoginShow, true}, {RequestIn, true}, {LoginDone, true}, {RequestOut, false}}},
        {"a scene change during a request", {{RequestIn, true}, {SceneShow, true}, {RequestOut, true}, {SceneDone, false}}},
        {"an owner's second hide takes nobody's hold",
         {{AdsShow, true}, {LoginShow, true}, {AdsStart, true}, {AdsError, true}, {LoginDone, false}}},
    };
    AdsManager& ads = *hub->Ads;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int step = 0;
        for (auto [what, up] : c.steps) {
            switch (what) {
                case RequestIn: request->SetActiveLoading(Loading::Front, true); break;
                case RequestOut: request->SetActiveLoading(Loading::Front, false); break;
                // What a show request and the service's start notification do with the indicator
                // (the advertisement's own tests play them through the ads service).
                case AdsShow: LoadingHold::Set(&Front(), LoadingHold::Owner::Ads, true); break;
                case AdsStart: LoadingHold::Set(&Front(), LoadingHold::Owner::Ads, false); break;
                // Goes through the ads manager's own error path instead of a direct release. That
                // also opens the Info popup, which the loop after the steps closes so that no
                // message is carried into the next row.
                case AdsError: ads.HandleError(nullptr); break;
                case LoginShow: LoadingHold::Set(&Front(), LoadingHold::Owner::Login, true); break;
                case LoginDone: LoadingHold::Set(&Front(), LoadingHold::Owner::Login, false); break;
                case SceneShow: LoadingHold::Set(&Front(), LoadingHold::Owner::Scene, true); break;
                case SceneDone: LoadingHold::Set(&Front(), LoadingHold::Owner::Scene, false); break;
            }
            EXPECT_EQ(Front().ActiveSelf(), up) << "after step " << step;
            ++step;
        }
        while (InfoOpen() || Info().WaitingCount() > 0) CloseInfo();
        EXPECT_EQ(request->LoadingCount(Loading::Front), 0);
    }
}

// Whoever asks for the Info popup while it is open waits for it to close; each caller's message
// shows in turn with its own close callback.
TEST_F(RequestManagerTest, EveryCallerOfTheInfoPopupWaitsItsTurnAndKeepsItsCallback) {
    std::vector<std::string> closed;
    // The name is copied into the returned function, which runs after note has returned; closed is
    // kept by reference, so the callbacks of different callers write into one list in the order
    // they run.
    auto note = [&](std::string who) { return [&closed, who] { closed.push_back(who); }; };
    const auto other = [&] { hub->Popup->Info().SetPhraseText("NotLogin").SetButtonListener(note("other")).Show(); };
    const auto noFill = [&] { hub->Ads->HandleError(note("ads")); };
    // The frames bring the answer in, so its popup is asked for before the next caller runs and
    // the order of callers is the order of messages.
    const auto requestError = [&] {
        AnswerWith(Const::USER_GET_PROFILE, {3001});
        PostProfile(true);
        Frames(3);
    };
    struct Run {
        const char* name;
        std::vector<std::function<void()>> callers;
        std::vector<std::string> titles;   // shown in this order, one per close
        std::vector<std::string> closes;   // the callbacks that ran, in order
        std::vector<int> answers;          // what the request callers received
    };
    // A request error has no entry in closes: its caller learns of the close through its answer,
    // the 3001 in answers.
    const Run runs[] = {
        {"no fill over another message", {other, noFill}, {"Not signed in", "No video available"}, {"other", "ads"}, {}},
        {"a request error over no fill", {noFill, requestError}, {"No video available", "Sign-in failed"}, {"ads"}, {3001}},
        {"no fill over a request error", {requestError, noFill}, {"Sign-in failed", "No video available"}, {"ads"}, {3001}},
        {"three callers", {other, requestError, noFill},
         {"Not signed in", "Sign-in failed", "No video available"}, {"other", "ads"}, {3001}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        closed.clear();
        errors.clear();
        for (auto& call : run.callers) call();
        std::vector<std::string> titles;
        // Six rounds are twice the longest run, so a message that kept coming back would end in a
        // failed comparison and not in an endless loop.
        for (int i = 0; i < 6 && (InfoOpen() || Info().WaitingCount() > 0); ++i) {
            if (!InfoOpen()) Frames(1);
            ASSERT_TRUE(InfoOpen());
            titles.push_back(InfoTitle());
            CloseInfo();
        }
        EXPECT_EQ(titles, run.titles);
        EXPECT_EQ(closed, run.closes);
        EXPECT_EQ(errors, run.answers);
        EXPECT_FALSE(InfoOpen());
    }
}

TEST_F(RequestManagerTest, AnErrorPopupWaitsForAnotherCallersMessageAndLosesNoCallback) {
    int otherClosed = 0;
    // This message is up before the request fails, so the error has to queue behind it without
    // replacing its text or its close callback.
    hub->Popup->Info().SetPhraseText("NotLogin").SetButtonListener([&] { ++otherClosed; }).Show();
    AnswerWith(Const::USER_GET_PROFILE, {3001});
    PostProfile(true);
    Frames(3);
    EXPECT_EQ(InfoTitle(), "Not signed in");
    CloseInfo();
    EXPECT_EQ(otherClosed, 1);
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(InfoOpen());
    EXPECT_EQ(InfoTitle(), "Sign-in failed");
    CloseInfo();
    EXPECT_EQ(otherClosed, 1);
    EXPECT_EQ(errors, std::vector<int>{3001});
}

TEST_F(RequestManagerTest, AThrowingCallbackIsLoggedAndCountedOutOnce) {
    engine::LogCapture log;
    int runs = 0;
    request->Post<ReturnData>(Const::UTILITY_GET_TIME, nullptr, [&](const ReturnData&) {
        // Counted before the throw, so a second call, for instance one passing the failure back to
        // the same callback as an error answer, would show as 2.
        ++runs;
        throw std::runtime_error("caller fault");
    });
    Frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.Contains("caller fault"));
    EXPECT_FALSE(InfoOpen());
    EXPECT_EQ(request->LoadingCount(Loading::Front), 0);
}

TEST_F(RequestManagerTest, LogLinesHideTokensAndUserIdsAndTheCipherText) {
    engine::LogCapture log;
    // Token and id are both put into the answer so that the [RETURN] line has something to mask,
    // just as the [SEND] line does.
    AnswerWith(Const::AUTH_LOGIN, {0, {{"token", "server-session-token"}, {"UserId", "player@example.com"}}});
    request->Post<TokenReturnData>(Const::AUTH_LOGIN, std::make_shared<TokenRequestData>("id-token-of-the-player"),
                                   [](const TokenReturnData&) {});
    Frames(3);
    // Masking works by member: token is hidden both at the top level and inside data, while the
    // type and the game id stay readable.
    EXPECT_TRUE(log.Contains(
        R"j([SEND] Raw:{"req_type":"auth.login","user_id":"(hidden)","token":"(hidden)","game_id":"kv-game","data":{"token":"(hidden)"}})j"));
    EXPECT_TRUE(log.Contains(R"j([RETURN] ReqType:auth.login Data:{"token":"(hidden)","UserId":"(hidden)","Error":0})j"));
    const std::string cipher = calls.at(0).envelope["data"];
    for (const std::string& secret : {std::string("server-session-token"), std::string("player@example.com"),
                                      std::string("id-token-of-the-player"), std::string("tok-1"), cipher,
                                      std::string("pass:word-18chars!")}) {
        EXPECT_FALSE(log.Contains(secret)) << secret;
    }
}

TEST_F(RequestManagerTest, TheContentServerDeliversItsDocumentAndItsExpectedErrors) {
    std::vector<PolicyReturnData> seen;
    auto post = [&] {
        request->Post<PolicyReturnData>(Const::TROMLET_POLICY, [&](const PolicyReturnData& p) { seen.push_back(p); });
        Frames(3);
    };
    AnswerWith(Const::TROMLET_POLICY, {0, {{"id", "1"}, {"doc_type", "privacy"}, {"content", "Our policy"}}});
    post();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].content, "Our policy");
    // No popup is closed before the next check, so a second entry in seen means that the 2001 went
    // straight to the caller.
    AnswerWith(Const::TROMLET_POLICY, {2001});
    post();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Error, 2001);
    EXPECT_EQ(request->LoadingCount(Loading::Front), 0);

    // Not configured: the content server is still asked, and the failure reported.
    Const::URL_GET_CONTENT.clear();
    http->SetResponder([](const engine::HttpRequest& r) {
        return r.url.empty() ? engine::ScriptedHttp::NoConnection("no URL") : engine::ScriptedHttp::Ok("{}");
    });
    post();
    ASSERT_TRUE(InfoOpen());
    EXPECT_EQ(InfoTitle(), "No connection");
    CloseInfo();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].Error, 9001);
}

}  // namespace
