/*
 * Drives the ads manager through a scripted ads service, frame by frame and without a window. Each
 * test sets up the service, requests an advertisement, runs frames at a fixed step and then
 * compares the callbacks noted in calls, the player's volume, the loading indicator and the
 * no-fill popup with what it expects. Outcomes have to be queued before the show that uses them,
 * and the placements must have filled unless the test wants the not-filled path. Popup, singleton
 * and game id state is static, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/ScriptedAds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/data/DataSelf.h"
#include "game/framework/Const.h"
#include "game/framework/LoadingHold.h"
#include "game/framework/Manager.h"
#include "game/framework/Singleton.h"
#include "game/framework/WorkerManager.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupTemplates.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"

namespace {

using namespace Tromlet;
using engine::AdsOutcome;
using Source = Enum::AudioSource;

constexpr float kFrame = 1.0f / 60;
constexpr float kStoredVolume = 0.8f;

// The hub with its popups and sound over the headless ads service, a stored volume of 0.8 and a
// stand-in for the full-screen loading indicator.
struct AdsManagerTest : ::testing::Test {
    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::ScriptedInputSource& keys =
        static_cast<engine::ScriptedInputSource&>(input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
    engine::EventSystem& events = world.AddSystem<engine::EventSystem>(&world);
    engine::AssetLoader& loader = world.AddSystem<engine::AssetLoader>(world);
    engine::ScriptedAds* service = nullptr;
    Manager* hub = nullptr;
    AdsManager* ads = nullptr;
    engine::SceneObject* loading = nullptr;
    std::vector<std::string> calls;  // what the callbacks did, in order

    void SetUp() override {
        // Statics outlive the world of the test before, so they are put back before anything here
        // can read them.
        Singleton<>::Quitting = false;
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        // Set before any test calls Initialize(): with an empty id the manager sends the service
        // nothing.
        Const::ADS_GAME_ID = "1000001";
        engine::HouseAdsOptions options;
        // Even added together, these two delays come to 0.15 s, about 9 frames, well inside the 60
        // frames InitializeAndFill() allows.
        options.readySeconds = 0.1;
        options.loadSeconds = 0.05;
        options.lengthSeconds = 0.5;
        service = &world.AddSystemAs<engine::AdsService, engine::ScriptedAds>(world, options);
        ASSERT_TRUE(loader.LoadCatalogue());
        RegisterPopupTemplates(world);
        hub = Manager::GetInstance();
        engine::Task<void> load = hub->Popup->LoadAssetAsync(*hub->Addressable);
        // The load makes progress only while frames run; the limit of 10 turns a stuck load into a
        // failed assertion instead of a hang.
        for (int i = 0; i < 10 && !load.IsDone(); ++i) world.Frame(kFrame);
        ASSERT_TRUE(load.IsDone());
        DataSelf* self = DataSelf::GetInstance();
        self->Device.emplace();
        self->Device->SetDefault();
        // After SetDefault(), which would otherwise overwrite it, and before SyncVolume(), so that
        // the player starts at 0.8.
        self->Device->BGM = kStoredVolume;
        hub->Audio->SyncVolume();
        loading = &world.CreateObject("LoadingFront");
        // Hidden from the start, so a test that finds it active knows that a hold put it up.
        loading->SetActive(false);
        hub->FrontLoading = loading;
        ads = hub->Ads.Get();
    }
    void TearDown() override {
        // The world goes first; whatever its popups leave in the static stack is then cleared for
        // the next test.
        world.Shutdown();
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        Const::ADS_GAME_ID.clear();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Waits on the rewarded placement alone, then requires the interstitial to be filled by the
    // same frame. It may be called again in one test, as the loops over cases do. A failed
    // assertion here returns from this helper only.
    void InitializeAndFill() {
        ads->Initialize();
        for (int i = 0; i < 60 && !service->IsReady(Const::ADS_REWARDED_VIDEO); ++i) world.Frame(kFrame);
        ASSERT_TRUE(service->IsReady(Const::ADS_REWARDED_VIDEO));
        ASSERT_TRUE(service->IsReady(Const::ADS_INTERSTITIAL));
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Reads the player itself, not the stored Device->BGM, so a mute during an advertisement shows
    // as 0.
    float Volume() const { return hub->Audio->Player(Source::BGM)->Volume(); }
    bool NoFillShown() { return InfoPopup().IsPopupActive(); }  // a hand-out would reset it
    // Dereferences the search result, so it may be called only while the popup exists; after
    // destroying it, a test asks HasInfo() instead.
    PopupInfo& InfoPopup() { return *world.FindFirst<PopupInfo>(true); }
};

// The outcomes of a rewarded advertisement, and when HandleError's popup comes and what its
// closing does.
TEST_F(AdsManagerTest, EachOutcomePaysClosesAndRestoresTheSoundAsItShould) {
    struct Case {
        const char* name;
        std::optional<AdsOutcome> outcome;  // none: asked for before the placement filled
        std::vector<std::string> atEnd;     // the callbacks once the advertisement is over
        bool popup;
        std::vector<std::string> afterPopup;  // once the no-fill popup has been closed
    };
    // The not-filled row must stay first: all rows share one world, and once a later row has
    // filled the placements a request no longer finds them empty. The two popup rows differ in
    // when close runs: not filled holds it back until the popup is closed, failed runs it before
    // that.
    const Case cases[] = {
        {"not filled", std::nullopt, {}, true, {"close"}},
        {"finished", AdsOutcome::Finished, {"reward", "close"}, false, {"reward", "close"}},
        {"skipped", AdsOutcome::Skipped, {"close"}, false, {"close"}},
        {"failed", AdsOutcome::Failed, {"close"}, true, {"close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        if (c.outcome) {
            InitializeAndFill();
            service->Queue({*c.outcome, 0.2});
        } else {
            ads->Initialize();  // and at once, before the placements have filled
        }
        ads->ShowRewardedVideoAd(Note("reward"), Note("close"));
        if (c.outcome) {
            EXPECT_TRUE(loading->ActiveSelf()) << "the indicator covers the wait for the start";
        }
        bool mutedWhileCovered = true, covered = false;
        // Goes on while either is true, so the checks below see the state after both the show and
        // its cover have ended. The limit of 120 frames is 2 s of game time.
        for (int i = 0; i < 120 && (ads->IsShowing() || world.IsCovered()); ++i) {
            world.Frame(kFrame);
            if (world.IsCovered()) {
                covered = true;
                // One audible covered frame turns this false for good. It starts true, so a row
                // that is never covered passes.
                mutedWhileCovered = mutedWhileCovered && Volume() == 0;
                EXPECT_FALSE(loading->ActiveSelf());
            }
        }
        // True for finished and skipped, false for failed and for no outcome; the first operand
        // keeps an empty optional from being dereferenced.
        EXPECT_EQ(covered, c.outcome && *c.outcome != AdsOutcome::Failed);
        EXPECT_TRUE(mutedWhileCovered);
        EXPECT_EQ(calls, c.atEnd);
        EXPECT_EQ(NoFillShown(), c.popup);
        EXPECT_FLOAT_EQ(Volume(), kStoredVolume);
        EXPECT_FALSE(loading->ActiveSelf());
        if (c.popup) {
            Frames(30);  // the popup opens
            InfoPopup().CloseButton->Press();
            // Lets the popup finish closing, so the next row starts without it.
            Frames(30);
        }
        EXPECT_EQ(calls, c.afterPopup) << "the popup's close adds nothing after a failure";
    }
}

// The start, the finish and the no-fill popup take down the advertisement's own hold on the
// shared indicator only: a request still out keeps it up.
TEST_F(AdsManagerTest, TheAdvertisementNeverHidesTheIndicatorAnotherOwnerHolds) {
    // Unfilled first, for the second pass fills the placements of the shared world.
    for (bool fills : {false, true}) {
        SCOPED_TRACE(fills ? "shown" : "not filled");
        calls.clear();
        LoadingHold::Set(loading, LoadingHold::Owner::Request, true);
        if (fills) {
            InitializeAndFill();
            service->Queue({AdsOutcome::Finished, 0.2});
        } else {
            ads->Initialize();
        }
        ads->ShowInterstitialAd(Note("close"));
        // The advertisement takes a hold only when there is something to wait for; the not-filled
        // path has none left when the call returns.
        EXPECT_TRUE(LoadingHold::IsHeld(loading, LoadingHold::Owner::Ads) == fills);
        for (int i = 0; i < 120 && (ads->IsShowing() || world.IsCovered()); ++i) {
            world.Frame(kFrame);
            // Holds on covered frames too, where the indicator would be hidden if the
            // advertisement were its only owner.
            EXPECT_TRUE(loading->ActiveSelf());
        }
        EXPECT_FALSE(LoadingHold::IsHeld(loading, LoadingHold::Owner::Ads));
        EXPECT_TRUE(loading->ActiveSelf()) << "the request's hold is still up";
        // With the last hold gone the indicator goes down, which shows that nothing else was
        // keeping it up.
        LoadingHold::Set(loading, LoadingHold::Owner::Request, false);
        EXPECT_FALSE(loading->ActiveSelf());
        if (!fills) {
            Frames(30);
            InfoPopup().CloseButton->Press();
            Frames(30);
        }
        EXPECT_EQ(calls, std::vector<std::string>{"close"});
    }
}

// The id is cleared before Initialize(), so neither that call nor SetConsent() may leave an entry
// in the service's call list.
TEST_F(AdsManagerTest, WithoutAGameIdNothingReachesTheServiceAndEveryShowEndsInTheNoFillPopup) {
    Const::ADS_GAME_ID.clear();
    ads->Initialize();
    ads->SetConsent(true);
    Frames(30);
    EXPECT_TRUE(service->Calls().empty());
    ads->ShowInterstitialAd(Note("close"));
    EXPECT_TRUE(NoFillShown());
    Frames(30);
    EXPECT_TRUE(calls.empty()) << "the close waits for the popup";
    InfoPopup().CloseButton->Press();
    // No frame runs between the press and this check: the close callback has to run within Press()
    // itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
}

TEST_F(AdsManagerTest, ConsentGoesToBothCategoriesAsTrueOrFalse) {
    InitializeAndFill();
    for (bool given : {true, false}) {
        ads->SetConsent(given);
        const std::string value = given ? "True" : "False";
        const auto& sent = service->Calls();
        // Guards the index below: size() is unsigned, so size() - 2 would wrap round on a shorter
        // list.
        ASSERT_GE(sent.size(), 2u);
        // Each SetConsent() must append exactly this pair last, gdpr before privacy. For true the
        // list ends in "MetaData gdpr.consent=True", "MetaData privacy.consent=True"; the second
        // pass must then replace both stored values with "False".
        EXPECT_EQ(sent[sent.size() - 2], "MetaData gdpr.consent=" + value);
        EXPECT_EQ(sent.back(), "MetaData privacy.consent=" + value);
        EXPECT_EQ(service->MetaData("gdpr", "consent"), value);
        EXPECT_EQ(service->MetaData("privacy", "consent"), value);
    }
}

// Without the information popup (it did not load) a failure cannot be shown: it is logged, and
// the close still runs once, from the request itself or from the job queue.
TEST_F(AdsManagerTest, WithoutTheInformationPopupAFailureIsLoggedAndStillCloses) {
    InfoPopup().Owner().Destroy();
    Frames(1);
    ASSERT_FALSE(hub->Popup->HasInfo());
    struct Case {
        const char* name;
        bool filled;
    };
    for (const Case& c : {Case{"not filled", false}, Case{"failed to play", true}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // A new capture for each case, so the message logged by the first cannot satisfy the check
        // in the second.
        engine::LogCapture log;
        if (c.filled) {
            InitializeAndFill();
            service->Queue({AdsOutcome::Failed, 0.2});
        } else {
            ads->Initialize();
        }
        EXPECT_NO_THROW(ads->ShowRewardedVideoAd(Note("reward"), Note("close")));
        // One second of frames, enough for the failure of the filled case to arrive through the
        // job queue.
        EXPECT_NO_THROW(Frames(60));
        EXPECT_EQ(calls, std::vector<std::string>{"close"});
        EXPECT_TRUE(log.Contains("no-fill popup cannot be shown"));
        EXPECT_FALSE(ads->IsShowing());
        EXPECT_FALSE(loading->ActiveSelf());
    }
}

// A second request while one is under way must not take over the first one's callbacks.
TEST_F(AdsManagerTest, ARequestWhileOneIsShowingIsRefusedWithItsCloseAndNoReward) {
    InitializeAndFill();
    service->Queue({AdsOutcome::Finished, 0.2});
    ads->ShowRewardedVideoAd(Note("first reward"), Note("first close"));
    ads->ShowRewardedVideoAd(Note("second reward"), Note("second close"));
    // Checked before any frame runs: the refusal calls its own close at once and leaves the first
    // request's callbacks in place.
    EXPECT_EQ(calls, (std::vector<std::string>{"second close"}));
    Frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"second close", "first reward", "first close"}));
    // The refused request must not reach the service, so one show is recorded for two requests.
    EXPECT_EQ(std::count(service->Calls().begin(), service->Calls().end(), "Show rewardedVideo"), 1);
}

// A skipped rewarded video leaves its reward unpaid; an interstitial watched to the end later
// must not pay it.
TEST_F(AdsManagerTest, ASkippedRewardIsNeverPaidByALaterAdvertisement) {
    InitializeAndFill();
    // Outcomes are used up in the order queued: the rewarded video takes Skipped, the interstitial
    // takes Finished.
    service->Queue({AdsOutcome::Skipped, 0.2});
    service->Queue({AdsOutcome::Finished, 0.2});
    ads->ShowRewardedVideoAd(Note("reward"), Note("rewarded closed"));
    Frames(60);
    for (int i = 0; i < 60 && !service->IsReady(Const::ADS_INTERSTITIAL); ++i) world.Frame(kFrame);
    ads->ShowInterstitialAd(Note("interstitial closed"));
    Frames(60);
    // The exact list matters: a reward callback kept from the skipped video would be run by the
    // finished interstitial and appear as "reward" between the two.
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded closed", "interstitial closed"}));
}

// Notifications from many threads at once: every job runs on the main thread, in the frames after,
// and the one-shot callbacks still run once.
TEST_F(AdsManagerTest, ConcurrentNotificationsFromOtherThreadsRunAsMainThreadJobsAndCallBackOnce) {
    InitializeAndFill();
    // This outcome keeps the advertisement up until a key ends it, which leaves time for the
    // threads to post under it.
    service->Queue({AdsOutcome::Player, 0});
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because a callback run on a wrong thread is just what offMain is there to count, and
    // the counters must stay valid then too.
    std::atomic<int> rewards{0}, closes{0}, offMain{0};
    ads->ShowRewardedVideoAd(
        [&] {
            ++rewards;
            if (std::this_thread::get_id() != main) ++offMain;
        },
        [&] {
            ++closes;
            if (std::this_thread::get_id() != main) ++offMain;
        });
    for (int i = 0; i < 60 && !world.IsCovered(); ++i) world.Frame(kFrame);
    ASSERT_TRUE(world.IsCovered());

    std::vector<std::thread> threads;
    // 8 threads of 25 rounds with 3 notifications each make 600, of which 200 report a finished
    // advertisement.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 25; ++i) {
                ads->OnAdsReady(Const::ADS_REWARDED_VIDEO);
                ads->OnAdsStart(Const::ADS_REWARDED_VIDEO);
                ads->OnAdsFinish(Const::ADS_REWARDED_VIDEO, engine::AdsShowResult::Finished);
            }
        });
    // The game's frames stand still under the advertisement, so nothing runs yet.
    for (int i = 0; i < 5; ++i) world.Frame(kFrame);
    // Joined before the checks, so that every notification has been posted by then.
    for (auto& t : threads) t.join();
    // None of the 200 finishes may have paid yet: they wait as jobs until the cover is gone.
    EXPECT_EQ(rewards, 0);
    EXPECT_GT(hub->Worker->PendingJobs(), 0u);

    for (int i = 0; i < 60 && service->IsShowing(); ++i) {
        // Pressed anew each frame, for half a frame, until the service reports the advertisement
        // over.
        keys.PressKey(world.GetTime().UnscaledTime(), engine::Key::Escape, kFrame * 0.5);
        world.Frame(kFrame);
    }
    // Gives the main thread its frames to empty the queue before the counts are compared.
    Frames(2);
    EXPECT_FALSE(world.IsCovered());
    EXPECT_EQ(hub->Worker->PendingJobs(), 0u);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(offMain, 0);
    EXPECT_FLOAT_EQ(Volume(), kStoredVolume) << "the last job in the queue restores the sound";
}

}  // namespace
