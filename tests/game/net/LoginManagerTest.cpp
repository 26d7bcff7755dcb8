/*
 * Plays the whole login against scripted sign-in and server answers and checks the popups shown,
 * the requests sent, and the records in memory and on disk. SetUp scripts a good login and a
 * server time, and a test then overrides the answers it cares about. RunLogin steps frames,
 * reading popups and answering the consent question, until the completion callback raises
 * completions. That counter also ends RunLogin's loop, so a test that runs the login twice sets it
 * back to 0 in between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <string>
#include <vector>

#include "NetTestWorld.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/ui/Canvas.h"
#include "game/data/LocalSave.h"
#include "game/services/AudioManager.h"

namespace {

using namespace Tromlet;
using engine::SignInStatus;

// Milliseconds since the Unix epoch, the same instant as the date_time text in SetUp. It lies far
// in the past, which lets the two clock checks below tell server and device apart.
constexpr int64_t kServerTime = 1700000000000;

class LoginManagerTest : public nettest::NetWorld {
protected:
    void SetUp() override {
        NetWorld::SetUp();
        AnswerWith(Const::AUTH_LOGIN, {0, {{"token", "session-1"}}});
        AnswerWith(Const::UTILITY_GET_TIME, {0, {{"timestamp", kServerTime}, {"date_time", "2023-11-14T22:13:20Z"}}});
    }

    // Runs the sequence as a player would: reads each popup that opens, closes it, and answers
    // the consent question with consentAnswer. Returns the popups seen, by title ("Consent" for
    // the question).
    std::vector<std::string> RunLogin(bool consentAnswer = true) {
        // Needs completions at 0 on entry. With a 1 left from an earlier run the loop below would
        // end before its first frame, and no popup would be read.
        std::vector<std::string> seen;
        login->DoLoginSequence([this] { ++completions; });
        for (int i = 0; i < 600 && completions == 0; ++i) {
            Frame();
            if (InfoOpen()) {
                seen.push_back(InfoTitle());
                CloseInfo();
            } else if (ConsentOpen()) {
                seen.push_back("Consent");
                AnswerConsent(consentAnswer);
            }
        }
        Frames(5);
        return seen;
    }
    // What the question's answer buttons do.
    void AnswerConsent(bool answer) {
        // The answer goes in before the popup closes, and then the frames run that let the login
        // go on. If the question still counted as open on the next pass, RunLogin would list
        // "Consent" twice.
        auto* consent = world->FindFirst<PopupConsent>();
        consent->SetConsent(answer);
        consent->Close();
        Frames(40);
    }
    DataSelf& Self() { return *DataSelf::GetInstance(); }
    // Opens the save folder anew at each call, so the value is what has been written to disk by
    // now. A change made only to the live record does not show here.
    template <class T>
    std::optional<T> Stored(const std::string& key) {
        // The file as it is, read past the lock the running game's own save holds.
        engine::PrefStore::OpenOptions readOnly;
        readOnly.readOnly = true;
        return LocalSave(dataDir->Path(), readOnly).Load<T>(key);
    }
    bool ClockFromServer() {
        return Self().Time && Self().Time->ServerLoginTime == GameTime::FromUnixMilliseconds(kServerTime);
    }
    bool ClockFromDevice() {
        using namespace std::chrono;
        if (!Self().Time) return false;
        // The login read the device's clock some moments before this line does, so the offset is
        // normally a little below zero; anything strictly within a minute either way passes.
        auto off = Self().Time->ServerLoginTime - time_point_cast<milliseconds>(system_clock::now());
        return off < seconds(60) && off > -seconds(60);
    }

    int completions = 0;
};

// The outcome table of the login: what the player sees and what is stored, by situation.
TEST_F(LoginManagerTest, EverySituationEndsOnTheGameWithItsPopupsAndRecords) {
    // The fields up to server set the scene; those from popups on are the expected outcome, with
    // popups and sent compared in order.
    struct Case {
        const char* situation;
        bool playServices;
        SignInStatus signIn;
        bool configured;
        std::map<std::string, std::vector<Answer>> server;
        std::vector<std::string> popups;
        std::vector<std::string> sent;
        std::string userId;
        std::string token;
        bool serverClock;
        int tutorial;
    };
    const nlohmann::ordered_json known = {{"UserId", "player@example.com"}, {"TutorialStatus", 1},
                                          {"LastPlaySeconds", 777}};
    // With the server down, the profile is still requested after the failed login, and the three
    // failures share one "No connection" popup; the player id from the sign-in is kept while the
    // token stays empty. A 2001 to get_profile is what leads to create_profile, and if that fails
    // too the login still completes, with TutorialStatus 0.
    const std::vector<Case> cases = {
        {"no play services", false, SignInStatus::Success, true, {},
         {"Google Play unavailable"}, {"utility.get_time"}, "", "", true, 0},
        {"sign-in cancelled", true, SignInStatus::Canceled, true, {},
         {"Not signed in", "Consent"}, {"utility.get_time"}, "", "", true, 0},
        {"sign-in failed", true, SignInStatus::Failed, true, {},
         {"Not signed in", "Consent"}, {"utility.get_time"}, "", "", true, 0},
        {"signed in, server knows the player", true, SignInStatus::Success, true,
         {{Const::USER_GET_PROFILE, {{0, known}}}},
         {"Consent"}, {"auth.login", "user.get_profile", "utility.get_time"}, "player@example.com", "session-1", true,
         1},
        {"signed in, server does not know the player", true, SignInStatus::Success, true,
         {{Const::USER_GET_PROFILE, {{2001}}}, {Const::USER_CREATE_PROFILE, {{0, known}}}},
         {"Consent"}, {"auth.login", "user.get_profile", "user.create_profile", "utility.get_time"},
         "player@example.com", "session-1", true, 1},
        {"creating the server profile fails", true, SignInStatus::Success, true,
         {{Const::USER_GET_PROFILE, {{2001}}}, {Const::USER_CREATE_PROFILE, {{2002}}}},
         {"Consent"}, {"auth.login", "user.get_profile", "user.create_profile", "utility.get_time"},
         "player@example.com", "session-1", true, 0},
        {"server not reachable", true, SignInStatus::Success, true,
         {{Const::AUTH_LOGIN, {Answer::Down()}}, {Const::USER_GET_PROFILE, {Answer::Down()}},
          {Const::UTILITY_GET_TIME, {Answer::Down()}}},
         {"No connection", "Consent"}, {"auth.login", "user.get_profile", "utility.get_time"}, "player@example.com", "",
         false, 0},
        {"server not configured", true, SignInStatus::Success, false, {},
         {"Consent"}, {}, "player@example.com", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // The fixture has already been set up once for this test, so a row first tears that world
        // down and then builds a fresh one. The last row's world is left for the fixture's own
        // TearDown.
        TearDown();
        SetUp();
        completions = 0;
        DataStatic::GetInstance()->IsDeviceHasPlayServices = c.playServices;
        games->outcome = c.signIn;
        if (!c.configured) Const::SERVER_KEY_SECRET.clear();
        for (auto& [type, answers] : c.server) AnswerInTurn(type, answers);

        EXPECT_EQ(RunLogin(), c.popups);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(login->IsLoginSequence);
        EXPECT_EQ(TypesSent(), c.sent);
        EXPECT_EQ(games->signInCount, c.playServices ? 1 : 0);

        // The records are in memory and stored, with the player's id and the session token.
        ASSERT_TRUE(Self().User && Self().Device);
        EXPECT_EQ(Self().User->UserId, c.userId);
        EXPECT_EQ(Self().User->TutorialStatus, c.tutorial);
        EXPECT_EQ(Stored<UserData>("User"), Self().User);
        // Without play services the consent taken as given waits for the next save of the record.
        auto storedDevice = Stored<DeviceData>("Device");
        ASSERT_TRUE(storedDevice);
        if (!c.playServices) storedDevice->IsConsentData = true;
        EXPECT_EQ(storedDevice, Self().Device);
        EXPECT_EQ(Self().Device->ServerToken, c.token);
        EXPECT_EQ(request->ServerToken(), c.token);
        EXPECT_EQ(Self().Device->IsConsentData, std::optional<bool>(true));
        EXPECT_EQ(c.serverClock ? ClockFromServer() : ClockFromDevice(), true);
        // The device's volumes reach the players.
        EXPECT_FLOAT_EQ(hub->Audio->Player(Enum::AudioSource::BGM)->Volume(), Self().Device->BGM);
        // True for the two rows that end with the profile in known, whose 777 seconds mark it as
        // taken over. The row where create_profile fails also has one popup and an id, but its
        // tutorial is 0, so 0 seconds are expected there.
        const bool profileTaken = c.popups.size() == 1 && !c.userId.empty() && c.tutorial == 1;
        EXPECT_EQ(Self().User->LastPlaySeconds, profileTaken ? 777 : 0);
    }
}

TEST_F(LoginManagerTest, ConsentIsAskedOnceAndLaterRunsPassTheStoredAnswerOn) {
    engine::LogCapture log;
    EXPECT_EQ(RunLogin(false), std::vector<std::string>{"Consent"});
    EXPECT_EQ(Stored<DeviceData>("Device")->IsConsentData, std::optional<bool>(false));
    EXPECT_EQ(log.CountContaining("Set User Consent: False"), 1);
    // A second answer from the same popup is not taken.
    world->FindFirst<PopupConsent>()->SetConsent(true);
    EXPECT_EQ(Self().Device->IsConsentData, std::optional<bool>(false));

    // A second run, as from the options screen: the service starts afresh, no question.
    Self().User->TotalDollar = 55;
    completions = 0;
    // The helper would answer yes this time. An empty popup list together with another "False" in
    // the log shows that the stored no was used.
    EXPECT_EQ(RunLogin(true), std::vector<std::string>{});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(games->initializeCount, 2);
    EXPECT_EQ(log.CountContaining("Set User Consent: False"), 2);
    // The live record was saved before it was read again.
    EXPECT_EQ(Self().User->TotalDollar, 55);
}

// An answer the player gave (here a "no" stored by an earlier run) is kept at every later start,
// on a device with play services and on one without; consent is taken as given only while no
// answer is stored.
class StoredConsentTest : public LoginManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StoredConsentTest, AStoredAnswerIsKeptAtTheNextStart) {
    const bool playServices = GetParam();
    // The first run needs play services whatever the parameter is, because without them the
    // question is not asked and there would be no answer to store.
    DataStatic::GetInstance()->IsDeviceHasPlayServices = true;
    EXPECT_EQ(RunLogin(false), std::vector<std::string>{"Consent"});
    ASSERT_EQ(Stored<DeviceData>("Device")->IsConsentData, std::optional<bool>(false));

    engine::LogCapture log;
    DataStatic::GetInstance()->IsDeviceHasPlayServices = playServices;
    completions = 0;
    std::vector<std::string> seen = RunLogin(true);
    // Counts the question instead of comparing the list, since a device without play services
    // still shows its "Google Play unavailable" popup.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Consent"), 0) << "not asked again";
    EXPECT_EQ(Self().Device->IsConsentData, std::optional<bool>(false));
    EXPECT_EQ(Stored<DeviceData>("Device")->IsConsentData, std::optional<bool>(false));
    EXPECT_EQ(log.CountContaining("Set User Consent: False"), 1);
    EXPECT_EQ(log.CountContaining("Set User Consent: True"), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, StoredConsentTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WithPlayServices" : "WithoutPlayServices");
});

TEST_F(LoginManagerTest, ASecondStartWhileRunningWaitsForTheFirstAndEachCompletionRunsOnce) {
    int second = 0;
    login->DoLoginSequence([this] { ++completions; });
    login->DoLoginSequence([&] { ++second; });
    for (int i = 0; i < 600 && completions == 0; ++i) {
        Frame();
        if (ConsentOpen()) AnswerConsent(true);
    }
    // The loop ended on the first callback. These frames give the second one its turn, and would
    // also let a repeated sequence show itself in the sign-in count and the list of requests.
    Frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(games->signInCount, 1);
    EXPECT_EQ(TypesSent(), (std::vector<std::string>{"auth.login", "user.get_profile", "utility.get_time"}));
}

TEST_F(LoginManagerTest, ATokenRenewedDuringTheLoginIsTheOneStored) {
    // The first profile request meets 3002 and sets off a renewal. The login does not wait for it:
    // the time request goes out before the profile is asked for again, which is the order checked
    // below.
    AnswerInTurn(Const::USER_GET_PROFILE, {{3002}, {0}});
    AnswerWith(Const::AUTH_REFRESH_TOKEN, {0, {{"token", "session-2"}}});
    RunLogin();
    EXPECT_EQ(TypesSent(), (std::vector<std::string>{"auth.login", "user.get_profile", "auth.refresh_token",
                                                     "utility.get_time", "user.get_profile"}));
    EXPECT_EQ(request->ServerToken(), "session-2");
    // A login that finished by saving the session-1 it started with would fail here.
    EXPECT_EQ(Stored<DeviceData>("Device")->ServerToken, "session-2");
}

TEST_F(LoginManagerTest, TheServersProfileNeverUndoesATutorialDoneHereAndIsToldInstead) {
    DataSelf& self = Self();
    self.CreateUser("");
    self.User->FinishTutorial();
    self.User->TotalDollar = 300;
    hub->PlayerPref->SaveTable(*self.User, true);
    AnswerWith(Const::USER_GET_PROFILE, {0, {{"UserId", ""}, {"TutorialStatus", 0}, {"LastPlaySeconds", 9}}});
    RunLogin();
    // The merge goes field by field: tutorial 1 here against 0 there stays 1, the 300 dollars are
    // not in the answer and stay, and the play time of 9 is taken from the server.
    EXPECT_EQ(self.User->TutorialStatus, 1);
    EXPECT_EQ(self.User->TotalDollar, 300);
    EXPECT_EQ(self.User->LastPlaySeconds, 9);
    // The server's empty id did not replace the player's own.
    EXPECT_EQ(self.User->UserId, "player@example.com");
    const auto sent = TypesSent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "user.finish_tutorial"), sent.end());
}

TEST_F(LoginManagerTest, FinishTutorialMarksTheRecordOnlyWhenTheServerAgrees) {
    Self().CreateUser("player@example.com");
    // No login runs in this test, so the player id is given to the request manager by hand;
    // without one, user.finish_tutorial is refused on the device.
    request->Initialize("player@example.com");
    AnswerWith(Const::USER_FINISH_TUTORIAL, {2001});
    Self().FinishTutorial();
    Frames(3);
    EXPECT_EQ(Self().User->TutorialStatus, 0);
    // Not configured: 9001 at once, nothing changed or stored.
    Const::SERVER_KEY_SECRET.clear();
    Self().FinishTutorial();
    EXPECT_EQ(Self().User->TutorialStatus, 0);
    EXPECT_EQ(Stored<UserData>("User")->TutorialStatus, 0);

    // Puts back the key cleared above, otherwise the last call would be refused as well.
    Configure();
    AnswerWith(Const::USER_FINISH_TUTORIAL, {0});
    Self().FinishTutorial();
    Frames(3);
    EXPECT_EQ(Self().User->TutorialStatus, 1);
    EXPECT_EQ(Stored<UserData>("User")->TutorialStatus, 1);
}

TEST_F(LoginManagerTest, TheLogCarriesTheSignInAndHidesTheIdentity) {
    engine::LogCapture log;
    // The 2001 sends the login through create_profile, which brings about the CREATE NEW USER line
    // checked below.
    AnswerWith(Const::USER_GET_PROFILE, {2001});
    AnswerWith(Const::USER_CREATE_PROFILE, {0, {{"UserId", "player@example.com"}}});
    RunLogin();
    EXPECT_TRUE(log.Contains("Google play games service sign in. Success: Success"));
    EXPECT_TRUE(log.Contains("CREATE NEW USER. "));
    EXPECT_TRUE(log.Contains("Set User Consent: True"));
    for (const char* secret : {"player@example.com", "id-token-of-the-player", "session-1"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

}  // namespace

namespace {

// The game screen keeps the full-screen indicator up through the whole login, so whatever the
// login asks must be drawn, and tapped, above it.
TEST_F(LoginManagerTest, ThePopupsTheLoginWaitsOnAreAboveTheFullScreenIndicator) {
    auto* popups = hub->Popup->Canvas()->Get<engine::Canvas>();
    auto* front = hub->FrontLoading->Get<engine::Canvas>();
    ASSERT_TRUE(popups && front);
    EXPECT_GT(popups->SortOrder(), front->SortOrder());
}

}  // namespace
