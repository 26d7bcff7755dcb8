/*
 * Tests the games service below its pages: sign-in, ID tokens, the record on disk, the headless
 * twin's list of reports, and the catalogue. ServiceWorld builds a desktop or headless service
 * from a settings text, with a fixed catalogue and a clock that the test moves by hand. Sign-ins
 * and reports are answered through callbacks on a later frame, so a test makes its calls, runs
 * world.Frame and only then checks the answers. A report is accepted only after Initialize and a
 * successful sign-in, which the SignIn helper does in that order.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/GamesRecord.h"
#include "engine/platform/IdToken.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/platform/Settings.h"

namespace {

using engine::GamesService;
using engine::GamesServiceOptions;
using engine::HeadlessGamesService;
using engine::SignInStatus;

constexpr const char* kBoard = "board.high";
constexpr const char* kDribbler = "ach.dribbler";
constexpr const char* kScorer = "ach.scorer";

// Fixed here so that these tests don't depend on the shipped table. A report for an identifier
// outside it, such as "ach.unknown" below, is refused.
engine::GamesCatalogue Catalogue() {
    engine::GamesCatalogue c;
    c.leaderboards = {{kBoard, "High Score", "Most goals in one round"}};
    c.achievements = {{kScorer, "Top Scorer", "Score 300 goals"}, {kDribbler, "Master Dribbler", "Dribble 650 times"}};
    return c;
}

std::filesystem::path TempDir() {
    std::string pattern = ::testing::TempDir() + "kv-games-XXXXXX";
    // mkdtemp replaces the X's inside the string itself, so pattern holds the real name
    // afterwards. This is EXPECT because ASSERT returns without a value and can't be used in a
    // function that has to return one.
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return pattern;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A world with one games service, desktop or headless, built from a settings text.
struct ServiceWorld {
    explicit ServiceWorld(const std::string& settingsJson, bool headless = true, std::filesystem::path record = {}) {
        auto settings = engine::Settings::Parse(settingsJson, "test settings");
        auto options = GamesServiceOptions::FromSettings(settings, headless);
        options.catalogue = Catalogue();
        // The service reads the time through this object, so a test can move now by hand, and the
        // object must stay in place as long as the service lives.
        options.clock = [this] { return now; };
        options.recordFile = std::move(record);
        if (headless) {
            // Set for the headless service only; twin stays null for the desktop one.
            twin = &world.AddSystemAs<GamesService, HeadlessGamesService>(world, std::move(options));
        } else {
            world.AddSystemAs<GamesService, engine::DesktopGamesService>(world, std::move(options));
        }
        service = world.GetSystem<GamesService>();
    }
    // Signs in and lets the answer arrive; the status it reported.
    std::optional<SignInStatus> SignIn() {
        // Stays empty if no answer arrives, and an empty value equals none of the statuses the
        // tests expect.
        std::optional<SignInStatus> status;
        service->Initialize();
        service->SignIn(true, [&status](SignInStatus s) { status = s; });
        // The answer has to arrive in this frame, because the callback writes to the local above,
        // which is gone after the return.
        world.Frame(1 / 60.0f);
        return status;
    }
    engine::World world;
    GamesService* service = nullptr;
    HeadlessGamesService* twin = nullptr;
    // In seconds, since token lifetimes are added to it directly. A fixed start lets the tests
    // write out expiry times in full.
    int64_t now = 1'800'000'000;
};

TEST(GamesServiceSignIn, OutcomesFromTheSettings) {
    const std::string local = engine::LocalProfileAccount();
    struct Case {
        const char* settings;
        bool headless;
        SignInStatus status;
        std::string email;  // empty: not signed in
    } cases[] = {
        {R"({})", false, SignInStatus::Success, local},
        {R"({"gamesService": {"account": "ana@example.com"}})", false, SignInStatus::Success, "ana@example.com"},
        {R"({"gamesService": {"account": "ana@example.com", "signIn": false}})", false, SignInStatus::Canceled, ""},
        // The desktop always succeeds; only the twin plays the other outcomes.
        {R"({"gamesService": {"headlessOutcome": "failed"}})", false, SignInStatus::Success, local},
        {R"({"gamesService": {"account": "bo@example.com"}})", true, SignInStatus::Success, "bo@example.com"},
        {R"({"gamesService": {"headlessOutcome": "cancelled"}})", true, SignInStatus::Canceled, ""},
        {R"({"gamesService": {"headlessOutcome": "failed"}})", true, SignInStatus::Failed, ""},
        {R"({"gamesService": {"headlessOutcome": "success", "signIn": false}})", true, SignInStatus::Canceled, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // A fresh world for each case, so no sign-in carries over.
        ServiceWorld w(c.settings, c.headless);
        EXPECT_EQ(w.SignIn(), c.status);
        // An empty expected address stands for a sign-in that didn't succeed, and then the
        // service's address and token must be empty too.
        EXPECT_EQ(w.service->IsSignedIn(), !c.email.empty());
        EXPECT_EQ(w.service->GetEmail(), c.email);
        EXPECT_EQ(w.service->GetIdToken().empty(), c.email.empty());
    }
}

TEST(GamesServiceSignIn, TheAnswerComesOnALaterFrameOnce) {
    ServiceWorld w("{}");
    w.service->Initialize();
    int calls = 0;
    w.service->SignIn(true, [&](SignInStatus s) {
        ++calls;
        EXPECT_EQ(s, SignInStatus::Success);
        // The service is already signed in when the callback runs, so a callback may ask for the
        // account straight away.
        EXPECT_TRUE(w.service->IsSignedIn());
    });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(w.service->IsSignedIn());
    w.world.Frame(1 / 60.0f);
    // The second frame would bring out an answer given twice.
    w.world.Frame(1 / 60.0f);
    EXPECT_EQ(calls, 1);
}

TEST(GamesServiceSignIn, InitializeSignsOutAndVoidsASignInOnItsWay) {
    ServiceWorld w("{}");
    ASSERT_EQ(w.SignIn(), SignInStatus::Success);
    std::optional<SignInStatus> stale;
    // Still unanswered when Initialize comes, as no frame runs between the two calls.
    w.service->SignIn(true, [&](SignInStatus s) { stale = s; });
    w.service->Initialize();  // a second login run starts afresh
    EXPECT_FALSE(w.service->IsSignedIn());
    w.world.Frame(1 / 60.0f);
    // The voided request is answered too, with Canceled, so a caller waiting for it isn't left
    // hanging.
    EXPECT_EQ(stale, SignInStatus::Canceled);
    EXPECT_FALSE(w.service->IsSignedIn());
    EXPECT_EQ(w.SignIn(), SignInStatus::Success);
}

TEST(GamesServiceSignIn, BeforeInitializeItIsNotConfigured) {
    ServiceWorld w("{}");
    std::optional<SignInStatus> status;
    // Initialize is left out on purpose. The answer comes through a frame here as well.
    w.service->SignIn(true, [&](SignInStatus s) { status = s; });
    w.world.Frame(1 / 60.0f);
    EXPECT_EQ(status, SignInStatus::NotConfigured);
    EXPECT_FALSE(w.service->IsSignedIn());
}

TEST(GamesServiceSignIn, BadSettingsAreNamedWithoutTheirValues) {
    // Made before FromSettings, as the messages are logged during that call.
    engine::LogCapture log;
    auto options = GamesServiceOptions::FromSettings(
        engine::Settings::Parse(
            R"({"gamesService": {"account": "ana at example", "headlessOutcome": "maybe", "idTokenLifetime": -5}})",
            "test"),
        true);
    // Each bad value falls back by itself: no account, a successful outcome, and 3600 seconds in
    // place of -5.
    EXPECT_EQ(options.account, "");
    EXPECT_EQ(options.outcome, SignInStatus::Success);
    EXPECT_EQ(options.idTokenLifetime, 3600);
    EXPECT_TRUE(log.Contains("gamesService.account is not an e-mail address"));
    EXPECT_TRUE(log.Contains("gamesService.headlessOutcome"));
    EXPECT_TRUE(log.Contains("gamesService.idTokenLifetime"));
    // The log may name the setting but must not show the rejected text.
    EXPECT_FALSE(log.Contains("ana at example"));
}

// --- the ID token ---------------------------------------------------------------------------------

std::string OpenSslSignature(const std::string& key, const std::string& payload) {
    // The HMAC is worked out with OpenSSL directly, so the token code isn't checked against
    // itself. The buffer fits any digest OpenSSL makes, and length then holds the real size, 32
    // bytes for SHA-256.
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(payload.data()),
         payload.size(), mac, &length);
    // The length is passed along because the raw bytes may include zeros, which would end a plain
    // C string early.
    return engine::Base64UrlEncode(std::string(reinterpret_cast<char*>(mac), length));
}

TEST(GamesServiceIdToken, ThePayloadAndItsSignatureAsAgreedWithTheServer) {
    ServiceWorld w(R"({"gamesService": {"account": "ana@example.com", "idTokenKey": "dev-key", "idTokenLifetime": 600}})");
    ASSERT_EQ(w.SignIn(), SignInStatus::Success);
    const std::string token = w.service->GetIdToken();
    const size_t dot = token.find('.');
    ASSERT_NE(dot, std::string::npos);
    // The signature covers the payload in its encoded form, so the payload is kept undecoded for
    // the check below.
    const std::string payload = token.substr(0, dot), signature = token.substr(dot + 1);
    // Base64url without padding: no "=", "+" or "/" anywhere.
    EXPECT_EQ(token.find_first_of("=+/"), std::string::npos) << token;
    // The test clock's 1800000000 plus the lifetime of 600 gives 1800000600.
    EXPECT_EQ(engine::Base64UrlDecode(payload), R"({"email":"ana@example.com","exp":1800000600})");
    EXPECT_EQ(signature, OpenSslSignature("dev-key", payload));
    // Shows that the key really takes part in the signature.
    EXPECT_NE(signature, OpenSslSignature("other-key", payload));
}

TEST(GamesServiceIdToken, ItExpiresAndARenewedOneIsHandedOut) {
    ServiceWorld w(R"({"gamesService": {"idTokenKey": "dev-key", "idTokenLifetime": 600}})");
    ASSERT_EQ(w.SignIn(), SignInStatus::Success);
    const std::string first = w.service->GetIdToken();
    engine::IdTokenClaims claims;
    // The last argument receives the decoded claims and may be left out, as in the later checks.
    EXPECT_EQ(engine::CheckIdToken(first, "dev-key", w.now, &claims), engine::IdTokenCheck::Valid);
    EXPECT_EQ(claims.email, engine::LocalProfileAccount());
    EXPECT_EQ(claims.exp, w.now + 600);

    // One second before the end, the same token is still handed out.
    w.now += 599;
    EXPECT_EQ(w.service->GetIdToken(), first);
    // Now the clock equals exp, and that already counts as expired: a token is good up to exp but
    // not at it.
    w.now += 1;
    EXPECT_EQ(engine::CheckIdToken(first, "dev-key", w.now), engine::IdTokenCheck::Expired);
    // GetIdToken makes a new token by itself, with no further sign-in or frame.
    const std::string renewed = w.service->GetIdToken();
    EXPECT_NE(renewed, first);
    EXPECT_EQ(engine::CheckIdToken(renewed, "dev-key", w.now), engine::IdTokenCheck::Valid);
}

TEST(GamesServiceIdToken, CheckRefusesForgedAndMalformedTokens) {
    // Expires at 2000 and is signed with "k". The loop below checks at 1999, its last valid
    // second.
    const std::string good = engine::MakeIdToken({"ana@example.com", 2000}, "k");
    const std::string payload = good.substr(0, good.find('.'));
    // Joined below to the signature of the good token, which covers a different payload, so the
    // pair must come out as BadSignature.
    const std::string forged = engine::Base64UrlEncode(R"({"email":"eve@example.com","exp":2000})");
    struct Case {
        std::string token;
        engine::IdTokenCheck check;
    } cases[] = {
        {good, engine::IdTokenCheck::Valid},
        {engine::MakeIdToken({"ana@example.com", 2000}, "other"), engine::IdTokenCheck::BadSignature},
        {forged + good.substr(good.find('.')), engine::IdTokenCheck::BadSignature},
        {payload, engine::IdTokenCheck::Malformed},
        {good + ".x", engine::IdTokenCheck::Malformed},
        {payload + ".***", engine::IdTokenCheck::Malformed},
        {"", engine::IdTokenCheck::Malformed},
        // Signed, but not the agreed JSON.
        {[] {
             // exp is missing, while the signature is right for this payload, so the refusal has
             // to come from the contents.
             std::string p = engine::Base64UrlEncode(R"({"email":"ana@example.com"})");
             return p + "." + OpenSslSignature("k", p);
         }(),
         engine::IdTokenCheck::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(engine::CheckIdToken(c.token, "k", 1999), c.check);
    }
    EXPECT_EQ(engine::CheckIdToken(good, "k", 2000), engine::IdTokenCheck::Expired);
}

// --- the stored record ------------------------------------------------------------------------

struct RecordDir : ::testing::Test {
    // Each test gets a new directory, removed with its contents afterwards, so no test finds files
    // left by another.
    void SetUp() override { dir = TempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path File() const { return dir / engine::GamesRecord::FileName; }
    std::vector<std::filesystem::path> SetAside() const {
        // A set-aside file is known by ".corrupt-" in its name. The list is complete before it is
        // returned, so a caller may delete the files while going through it.
        std::vector<std::filesystem::path> out;
        for (auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    std::filesystem::path dir;
};

constexpr const char* kAna = R"({"gamesService": {"account": "ana@example.com"}})";

TEST_F(RecordDir, ScoresAndAchievementsSurviveARestart) {
    {
        ServiceWorld w(kAna, false, File());
        ASSERT_EQ(w.SignIn(), SignInStatus::Success);
        std::vector<bool> outcomes;
        auto keep = [&](bool ok) { outcomes.push_back(ok); };
        w.service->ReportScore(12, kBoard, keep);
        w.service->ReportScore(7, kBoard, keep);  // not a new best
        w.service->ReportProgress(kScorer, 100, keep);
        w.service->ReportProgress(kDribbler, 40, keep);
        w.service->ReportProgress(kDribbler, 25, keep);  // progress never goes back
        w.world.Frame(1 / 60.0f);
        // All five reports are accepted, including the lower score and the lower progress, though
        // those two leave the stored 12 and 40 as they are.
        EXPECT_EQ(outcomes, std::vector<bool>(5, true));
    }
    // The first world was destroyed at the end of its block, so the values below can only come
    // from the file. Neither Initialize nor a sign-in is needed, since the record is loaded while
    // the service is built.
    ServiceWorld again(kAna, false, File());
    const engine::GamesRecord& record = static_cast<engine::LocalGamesService*>(again.service)->Record();
    EXPECT_EQ(record.BestScore("ana@example.com", kBoard), 12);
    EXPECT_EQ(record.Progress("ana@example.com", kScorer), 100);
    EXPECT_EQ(record.Progress("ana@example.com", kDribbler), 40);
    // Another account starts with nothing.
    EXPECT_EQ(record.BestScore("bo@example.com", kBoard), std::nullopt);
    EXPECT_TRUE(SetAside().empty());
}

TEST_F(RecordDir, ADamagedFileIsSetAsideAndANewOneStarted) {
    // Sound in itself; its first half serves as one of the damaged cases.
    const std::string good = R"({"format":1,"players":{"a@b":{"scores":{"x":1},"achievements":{}}}})";
    // Besides broken JSON these hold a wrong format number, a score given as text, progress above
    // 100, a negative score, and 18446744073709551615, which is 2^64 - 1 and doesn't fit a signed
    // 64-bit number. The last case is one byte over the size limit.
    const std::string cases[] = {
        "not json at all",
        good.substr(0, good.size() / 2),  // cut short by a crash of another writer
        R"({"format":2,"players":{}})",
        R"({"format":1,"players":{"a@b":{"scores":{"x":"1"}}}})",
        R"({"format":1,"players":{"a@b":{"achievements":{"y":250}}}})",
        R"({"format":1,"players":{"a@b":{"scores":{"x":-4}}}})",
        R"({"format":1,"players":{"a@b":{"scores":{"x":18446744073709551615}}}})",
        R"([1,2,3])",
        std::string(engine::GamesRecord::MaxFileBytes + 1, ' '),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 60));
        // Removes the copy set aside by the case before, so that exactly one can be expected
        // below.
        for (auto& f : SetAside()) std::filesystem::remove(f);
        // Replaces the good file that the case before ended with. The temporary stream closes
        // here, before the service reads the file.
        std::ofstream(File(), std::ios::binary) << bytes;

        // Has to exist before the world, because the file is loaded and the error logged while the
        // service is built.
        engine::LogCapture log;
        ServiceWorld w(kAna, false, File());
        EXPECT_TRUE(log.Contains("was moved to")) << "no clear error";
        auto aside = SetAside();
        // Stops the test here if nothing was set aside, as aside[0] is read next.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), bytes) << "the damaged file was not kept as it was";

        // The game goes on: the player signs in and the next report starts a good file.
        ASSERT_EQ(w.SignIn(), SignInStatus::Success);
        bool stored = false;
        w.service->ReportScore(3, kBoard, [&](bool ok) { stored = ok; });
        w.world.Frame(1 / 60.0f);
        EXPECT_TRUE(stored);
        // A separate GamesRecord reads the file back, so the score comes from the disk and not
        // from the service's memory.
        engine::GamesRecord reread(File());
        EXPECT_EQ(reread.Load(), engine::GamesRecord::LoadOutcome::Loaded);
        EXPECT_EQ(reread.BestScore("ana@example.com", kBoard), 3);
    }
}

TEST_F(RecordDir, AFileThatCannotBeReadIsNeitherMovedNorOverwritten) {
    // A directory where the file should be reads as an error, for root too.
    std::filesystem::create_directory(File());
    // Serves as a marker: if the directory were moved or replaced, this file would no longer be
    // found at the end.
    std::ofstream(File() / "keep") << "x";
    engine::LogCapture log;
    ServiceWorld w(kAna, false, File());
    EXPECT_TRUE(log.Contains("cannot be read"));
    ASSERT_EQ(w.SignIn(), SignInStatus::Success);
    // Optional, so that a missing answer can be told from a refusal.
    std::optional<bool> stored;
    w.service->ReportScore(3, kBoard, [&](bool ok) { stored = ok; });
    w.world.Frame(1 / 60.0f);
    // The player is signed in and the score is a good one; the report fails because it can't be
    // stored.
    EXPECT_EQ(stored, false);
    EXPECT_TRUE(std::filesystem::exists(File() / "keep"));
    EXPECT_TRUE(SetAside().empty());
}

// --- the headless twin's record of reports ----------------------------------------------------

TEST(GamesServiceReports, TheTwinWritesDownEveryCallWithWhetherItWasTaken) {
    using Kind = HeadlessGamesService::Report::Kind;
    std::vector<bool> outcomes;
    auto keep = [&](bool ok) { outcomes.push_back(ok); };

    // With the sign-in cancelled, the score report and the page request are both refused, yet both
    // are written down.
    ServiceWorld cancelled(R"({"gamesService": {"headlessOutcome": "cancelled"}})");
    ASSERT_EQ(cancelled.SignIn(), SignInStatus::Canceled);
    cancelled.service->ReportScore(5, kBoard, keep);
    cancelled.service->ShowLeaderboard(kBoard);
    cancelled.world.Frame(1 / 60.0f);
    // One answer for two calls, as ShowLeaderboard takes no callback.
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    ASSERT_EQ(cancelled.twin->Reports().size(), 2u);
    EXPECT_FALSE(cancelled.twin->Reports()[0].accepted);
    EXPECT_FALSE(cancelled.twin->Reports()[1].accepted);
    EXPECT_FALSE(static_cast<engine::LocalGamesService*>(cancelled.service)->IsPageOpen());

    outcomes.clear();
    ServiceWorld w("{}");
    ASSERT_EQ(w.SignIn(), SignInStatus::Success);
    w.service->ReportScore(5, kBoard, keep);
    w.service->ReportProgress(kScorer, 100, keep);
    w.service->ReportProgress("ach.unknown", 100, keep);
    w.service->ReportScore(-1, kBoard, keep);
    // Passed without a callback, so it shows up among the reports but not among the outcomes: six
    // reports give five answers.
    w.service->ReportProgress(kDribbler, -3, nullptr);
    w.service->ReportProgress(kDribbler, 100.5, keep);  // past complete: as wrong as below 0
    w.service->ShowAchievements();
    EXPECT_TRUE(outcomes.empty()) << "answered inside the call";
    w.world.Frame(1 / 60.0f);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true, false, false, false}));

    // Listed in the order of the calls. Refused values are kept just as they were passed in, such
    // as -1 and 100.5.
    struct Expected {
        Kind kind;
        std::string id;
        double value;
        bool accepted;
    } expected[] = {{Kind::Score, kBoard, 5, true},
                    {Kind::Progress, kScorer, 100, true},
                    {Kind::Progress, "ach.unknown", 100, false},
                    {Kind::Score, kBoard, -1, false},
                    {Kind::Progress, kDribbler, -3, false},
                    {Kind::Progress, kDribbler, 100.5, false},
                    {Kind::ShowAchievements, "", 0, true}};
    const auto& reports = w.twin->Reports();
    // Must hold before the loop, which indexes expected by the number of reports.
    ASSERT_EQ(reports.size(), std::size(expected));
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reports[i].kind, expected[i].kind);
        EXPECT_EQ(reports[i].id, expected[i].id);
        EXPECT_EQ(reports[i].value, expected[i].value);
        EXPECT_EQ(reports[i].accepted, expected[i].accepted);
    }
    EXPECT_EQ(w.twin->SignInCount(), 1);
    // The twin keeps its record in memory, so the page shows what was reported.
    EXPECT_EQ(w.twin->Record().Progress(w.service->GetEmail(), kScorer), 100);
}

TEST(GamesServiceReports, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    ServiceWorld w("{}");
    ASSERT_EQ(w.SignIn(), SignInStatus::Success);
    bool second = false;
    // Queued first, so it throws while the second callback is still waiting. The frame has to
    // catch the exception and go on.
    w.service->ReportScore(1, kBoard, [](bool) { throw std::runtime_error("boom"); });
    w.service->ReportScore(2, kBoard, [&](bool ok) { second = ok; });
    engine::LogCapture log;
    w.world.Frame(1 / 60.0f);
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("A games-service callback failed: boom"));
}

// --- the catalogue ---------------------------------------------------------------------------

TEST(GamesServiceCatalogue, IdentifiersComeFromTheSettings) {
    // Has no achievement_b, which the table below names. Such an entry is left out with a log
    // message, and the others are kept.
    auto settings = engine::Settings::Parse(R"({"gamesService": {"leaderboard_high_score": "L1", "achievement_a": "A1"}})",
                                            "test");
    engine::LogCapture log;
    // Each entry names a setting under gamesService whose value becomes the identifier:
    // leaderboard_high_score gives "L1".
    auto catalogue = engine::GamesCatalogue::FromTable(
        R"({"leaderboards": [{"setting": "leaderboard_high_score", "title": "High Score", "description": "d"}],
            "achievements": [{"setting": "achievement_a", "title": "A"}, {"setting": "achievement_b", "title": "B"}]})",
        settings);
    ASSERT_EQ(catalogue.leaderboards.size(), 1u);
    EXPECT_EQ(catalogue.leaderboards[0].id, "L1");
    EXPECT_EQ(catalogue.leaderboards[0].title, "High Score");
    ASSERT_EQ(catalogue.achievements.size(), 1u);
    EXPECT_EQ(catalogue.achievements[0].id, "A1");
    EXPECT_TRUE(log.Contains("gamesService.achievement_b is not set"));
    // A table of the wrong shape throws, where an unset identifier is only logged. The cases are a
    // list at the top, an object where a list belongs, an entry without "setting", and text that
    // breaks off.
    for (const char* bad : {"[]", R"({"achievements": {}})", R"({"achievements": [{"title": "no setting"}]})", "{"}) {
        EXPECT_THROW(engine::GamesCatalogue::FromTable(bad, settings), std::runtime_error) << bad;
    }
}

}  // namespace
