/*
 * Tests the advertisement services in two forms: a scripted one whose outcomes the test sets, and
 * a desktop one that the player ends by tap or key. Both are driven by world frames and report to
 * a listener on a thread of their own, which a locked recorder writes down. The usual path is
 * initialise, wait until a placement is ready, show it, wait for the end and compare the
 * notifications. Between them sit tests that read the options and scripted outcomes from JSON
 * settings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/HouseAds.h"
#include "engine/platform/ScriptedAds.h"
#include "engine/platform/Settings.h"

namespace {

using engine::AdsOutcome;
using engine::AdsShowResult;

constexpr float kFrame = 1.0f / 60;

// Writes down every notification with the thread it came on.
struct Recorder : engine::AdsListener {
    // Guards both lists below: notifications write them on the service's thread while the test
    // reads them on its own.
    std::mutex lock;
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
    // Both lists grow under one lock, so entry i of threads is the thread that entry i of seen
    // came on.
    void Note(std::string what) {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    void OnAdsReady(const std::string& id) override { Note("ready " + id); }
    // The message is left out, so expected lists depend on when errors come and not on their
    // wording.
    void OnAdsError(const std::string&) override { Note("error"); }
    void OnAdsStart(const std::string& id) override { Note("start " + id); }
    void OnAdsFinish(const std::string& id, AdsShowResult r) override {
        Note("finish " + id + " " + engine::AdsShowResultName(r));
    }
    // Returns a copy made under the lock; a reference could change while the test compares it.
    std::vector<std::string> Seen() {
        std::lock_guard<std::mutex> guard(lock);
        return seen;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard<std::mutex> guard(lock);
        return threads;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(lock);
        seen.clear();
        threads.clear();
    }
};

// Short times keep the tests to few frames: at 60 frames a second an advertisement lasts 60 frames
// and may be skipped after 30.
engine::HouseAdsOptions Quick() {
    engine::HouseAdsOptions options;
    options.readySeconds = 0.1;
    options.loadSeconds = 0.05;
    options.lengthSeconds = 1.0;
    options.skipAfterSeconds = 0.5;
    return options;
}

struct AdsWorld {
    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    // The cast down holds because the source handed over just here is a ScriptedInputSource. The
    // input system owns it, and this reference lets a test feed it taps and keys.
    engine::ScriptedInputSource& fingers =
        static_cast<engine::ScriptedInputSource&>(input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
    Recorder recorder;
    // Frames here take no time, so a test of the desktop service lets its thread catch up first.
    std::function<void()> beforeFrame = [] {};

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            beforeFrame();
            world.Frame(kFrame);
        }
    }
    // Frames until the condition holds, at most n; how many it took.
    template <class F>
    int FramesUntil(F condition, int n = 600) {
        // The condition is tested before the first frame, so one that already holds costs no frame
        // and returns 0. With the default of 600 the wait gives up after ten seconds of world
        // time.
        for (int i = 0; i < n; ++i) {
            if (condition()) return i;
            beforeFrame();
            world.Frame(kFrame);
        }
        // Marks the test as failed but does not end it, so the code after a wait still runs with
        // the condition unmet.
        ADD_FAILURE() << "condition never held";
        return n;
    }
};

struct ScriptedAdsTest : ::testing::Test, AdsWorld {
    // Null until a test calls Make, which lets a test choose its options first; TearDown checks
    // for that.
    engine::ScriptedAds* ads = nullptr;
    void Make(engine::HouseAdsOptions options = Quick()) {
        // Registered under the AdsService interface, the type by which the rest of a program looks
        // it up.
        ads = &world.AddSystemAs<engine::AdsService, engine::ScriptedAds>(world, options);
        ads->AddListener(recorder);
    }
    void TearDown() override {
        // The recorder is declared after the world and so is destroyed before it. Without this the
        // service would outlive its listener and still hold it.
        if (ads) ads->RemoveListener(recorder);
    }
};

// One world per case: the outcome of a show, from the script.
using OutcomeRun = AdsWorld;

TEST(ScriptedAds, EachOutcomeNotifiesFromTheServiceThreadInOrderAndCoversTheGameOnlyWhilePlaying) {
    struct Case {
        AdsOutcome outcome;
        std::vector<std::string> afterShow;
        bool covers;
    };
    const Case cases[] = {
        {AdsOutcome::Finished, {"start video", "finish video Finished"}, true},
        {AdsOutcome::Skipped, {"start video", "finish video Skipped"}, true},
        {AdsOutcome::Failed, {"error", "finish video Failed"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        OutcomeRun run;
        auto& ads = run.world.AddSystemAs<engine::AdsService, engine::ScriptedAds>(run.world, Quick());
        ads.AddListener(run.recorder);
        EXPECT_EQ(run.world.GetSystem<engine::AdsService>(), &ads);
        ads.Initialize("1000001");
        EXPECT_FALSE(ads.IsReady("video")) << "ready only a moment after initialising";
        // Waits for both placements so that both ready notes are in the list before the show
        // begins, which keeps the expected order fixed.
        run.FramesUntil([&] { return ads.IsReady("video") && ads.IsReady("rewardedVideo"); });
        ads.Queue({c.outcome, 0.3});
        ads.Show("video");
        // Showing uses up the loaded advertisement at once, before any frame has run.
        EXPECT_FALSE(ads.IsReady("video"));
        bool covered = false;
        run.FramesUntil([&] {
            // The cover is gone again by the end, so it has to be noted frame by frame while the
            // show runs.
            covered = covered || run.world.IsCovered();
            return !ads.IsShowing();
        });
        EXPECT_EQ(covered, c.covers);
        std::vector<std::string> expected{"ready rewardedVideo", "ready video"};
        expected.insert(expected.end(), c.afterShow.begin(), c.afterShow.end());
        EXPECT_EQ(run.recorder.Seen(), expected);
        // Not one notification may come on the thread that runs the frames; listeners have to do
        // their own locking.
        for (auto id : run.recorder.Threads()) EXPECT_NE(id, std::this_thread::get_id());
        // The cover may outlast the show itself by a frame, so it is checked only after one more.
        run.Frames(1);
        EXPECT_FALSE(run.world.IsCovered());
        run.FramesUntil([&] { return ads.IsReady("video"); });  // it fills again
        // Needed in each round, since run and its recorder are destroyed at the end of the loop
        // body.
        ads.RemoveListener(run.recorder);
    }
}

TEST_F(ScriptedAdsTest, TheShownSecondsComeFromTheScriptAndTheGameStandsStillMeanwhile) {
    Make();
    ads->Initialize("1000001");
    FramesUntil([&] { return ads->IsReady("rewardedVideo"); });
    // Set for one placement by name, where the test above used Queue, which names none.
    ads->SetOutcome("rewardedVideo", {AdsOutcome::Finished, 1.5});
    ads->Show("rewardedVideo");
    FramesUntil([&] { return world.IsCovered(); });
    const double gameTime = world.GetTime().GameTime();
    const double coveredAt = world.GetTime().UnscaledTime();
    FramesUntil([&] { return !world.IsCovered(); });
    // Measured on the unscaled clock, which runs on under the cover. Both ends are seen only at
    // frame boundaries, hence a tolerance of a few frames.
    EXPECT_NEAR(world.GetTime().UnscaledTime() - coveredAt, 1.5, 3 * kFrame);
    EXPECT_DOUBLE_EQ(world.GetTime().GameTime(), gameTime + kFrame) << "only the frame that lifts the cover";
}

TEST_F(ScriptedAdsTest, RefusalsNotifyAndNeverDisturbTheAdvertisementUnderWay) {
    engine::HouseAdsOptions options = Quick();
    // Leaves video to load as usual, so one test can meet a placement that fills and one that does
    // not.
    options.noFill = {"rewardedVideo"};
    Make(options);
    ads->Show("video");  // before initialising
    ads->Initialize("");
    EXPECT_FALSE(ads->IsInitialized());
    ads->Initialize("1000001");
    // Half a second, well over the 0.1 s to get ready and the 0.05 s to load, so a placement still
    // not ready now is not merely late.
    Frames(30);
    EXPECT_FALSE(ads->IsReady("rewardedVideo")) << "a placement that never fills";
    ads->Show("rewardedVideo");
    ads->Queue({AdsOutcome::Finished, 0.2});
    ads->Show("video");
    ads->Show("video");  // while the first is under way
    FramesUntil([&] { return !ads->IsShowing(); });
    // A refused show gives an error and a Failed finish. The exception is the second show of
    // video: it gives only an error, since a finish would seem to end the one under way. That
    // error comes ahead of "start video" because the start is not reported until later.
    EXPECT_EQ(recorder.Seen(), (std::vector<std::string>{"error", "finish video Failed", "error", "ready video", "error",
                                                         "finish rewardedVideo Failed", "error", "start video",
                                                         "finish video Finished"}));
}

TEST(AdsSettings, PlacementsThatNeverFillAndTheScriptedOutcomesComeFromTheSettings) {
    struct Case {
        const char* json;
        std::set<std::string> noFill;
        AdsOutcome video, rewarded;
        double videoSeconds;
    };
    // A plain value applies to both placements, an object to those it names: seconds of 9 for
    // rewardedVideo leave video at the default 2. Outcome names ignore case, as "failed" shows.
    // The last row holds a wrong type, an unknown name and a negative number, and each falls back
    // to its default.
    const Case cases[] = {
        {R"({})", {}, AdsOutcome::Finished, AdsOutcome::Finished, 2},
        {R"({"ads":{"noFill":true}})", {"video", "rewardedVideo"}, AdsOutcome::Finished, AdsOutcome::Finished, 2},
        {R"({"ads":{"noFill":["video"],"outcome":"Skipped","seconds":4}})", {"video"}, AdsOutcome::Skipped,
         AdsOutcome::Skipped, 4},
        {R"({"ads":{"noFill":false,"outcome":{"video":"failed"},"seconds":{"rewardedVideo":9}}})", {},
         AdsOutcome::Failed, AdsOutcome::Finished, 2},
        {R"({"ads":{"noFill":"video","outcome":"sometimes","seconds":-1}})", {}, AdsOutcome::Finished,
         AdsOutcome::Finished, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LogCapture log;
        engine::Settings settings = engine::Settings::Parse(c.json, "test");
        EXPECT_EQ(engine::HouseAdsOptionsFrom(settings).noFill, c.noFill);
        EXPECT_EQ(engine::ScriptedAdFrom(settings, "video").outcome, c.video);
        EXPECT_EQ(engine::ScriptedAdFrom(settings, "rewardedVideo").outcome, c.rewarded);
        EXPECT_DOUBLE_EQ(engine::ScriptedAdFrom(settings, "video").seconds, c.videoSeconds);
    }
}

TEST(AdsSettings, TheRemoteFocusIsOnWhereTheGamePlaysAsOnATv) {
    // Either tvMode or device.isTv is enough to turn the focus on; with both absent or false it
    // stays off.
    const std::pair<const char*, bool> cases[] = {{"{}", false},
                                                  {R"({"tvMode": true})", true},
                                                  {R"({"device": {"isTv": true}})", true},
                                                  {R"({"tvMode": false, "device": {"isTv": false}})", false}};
    for (auto [json, remote] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(engine::HouseAdsOptionsFrom(engine::Settings::Parse(json, "test")).remoteFocus, remote);
    }
}

// The desktop backend: the player ends the advertisement, with a tap on its button or the back key;
// played with a remote, also with the confirm key.
template <bool Remote>
struct HouseAdsFixture : ::testing::Test, AdsWorld {
    // The options are built by a lambda called on the spot, because the service takes them when it
    // is created, as this member is initialised.
    engine::HouseAds& ads = world.AddSystemAs<engine::AdsService, engine::HouseAds>(world, [] {
        engine::HouseAdsOptions options = Quick();
        options.remoteFocus = Remote;
        return options;
    }());
    HouseAdsFixture() {
        // Lets the Return key stand for the remote's centre button, and only in the remote
        // variant.
        input.SetReturnActsAsButton0(Remote);
        ads.AddListener(recorder);
        // Makes every frame run by the helpers wait for pending notifications, so that results do
        // not depend on how the threads are scheduled.
        beforeFrame = [this] { ads.WaitForNotifications(); };
    }
    // The recorder belongs to the AdsWorld base, which is destroyed after this body runs, so it is
    // still alive here.
    ~HouseAdsFixture() override { ads.RemoveListener(recorder); }

    // Called once per case on the same service, so Initialize is repeated and the wait also covers
    // the refill after the previous show.
    void StartShowing(const std::string& placement) {
        ads.Initialize("1000001");
        FramesUntil([&] { return ads.IsReady(placement); });
        ads.Show(placement);
        // Returns only once the advertisement covers the screen, so input sent afterwards meets it
        // and not the game.
        FramesUntil([&] { return ads.Covering(); });
    }
    void Act(const std::string& how) {
        double now = world.GetTime().UnscaledTime();
        if (how == "back") {
            fingers.PressKey(now, engine::Key::Escape);
        } else if (how == "confirm") {
            fingers.PressKey(now, engine::Key::Return);
        } else if (how == "pad") {
            fingers.PressControllerButton(now, engine::ControllerButton::A);
        } else {
            // The button's place, or the opposite corner of the screen.
            auto button = ads.EndButtonRect();
            // While no end button exists, "button" taps the corner as well, which is how the early
            // cases press something that is not there yet.
            engine::Vec2 at = button && how == "button" ? button->Center() : engine::Vec2{10, 10};
            fingers.Tap(now, at);
        }
        // Eight frames, about 0.13 s, give the press time to take effect. The times in the case
        // tables leave room for it: 0.2 stays below the skip time of 0.5, and 0.6 below the full
        // length of 1.0.
        Frames(8);
    }
    // The latest finish noted, or an empty string while the advertisement goes on, which is what
    // the tables expect for a press without effect.
    std::string Finish() {
        std::string last;
        for (const std::string& s : recorder.Seen())
            if (s.rfind("finish", 0) == 0) last = s;
        return last;
    }
    // Works from either state: an advertisement still showing is closed with its button as soon as
    // that is allowed, and one already ended only has its cover waited for.
    void CloseAndWait() {
        FramesUntil([&] { return ads.MayClose() || !ads.IsShowing(); });
        if (ads.IsShowing()) Act("button");
        FramesUntil([&] { return !ads.IsShowing() && !world.IsCovered(); });
        // Emptied last, so that Finish in the next case cannot pick up this one's result.
        recorder.Clear();
    }
};
using HouseAdsTest = HouseAdsFixture<false>;
using RemoteHouseAdsTest = HouseAdsFixture<true>;

TEST_F(HouseAdsTest, OnlyAnInterstitialMayBeSkippedAndOnlyOnceItsSkipTimeHasCome) {
    struct Case {
        const char* placement;
        double at;        // seconds shown when the player acts
        const char* how;  // "button", "elsewhere", "back"
        const char* result;  // the finish, empty when it goes on
    };
    // Three stages are tried: before 0.5 s nothing ends it, from 0.5 s video may be skipped, and
    // past 1.0 s both placements may be closed and count as Finished. At 1.1 s the advertisement
    // has run its length yet stays up until the player closes it.
    const Case cases[] = {
        {"video", 0.2, "button", ""},          {"video", 0.2, "back", ""},
        {"video", 0.6, "elsewhere", ""},       {"video", 0.6, "button", "finish video Skipped"},
        {"video", 0.6, "back", "finish video Skipped"},
        {"rewardedVideo", 0.6, "button", ""},  {"rewardedVideo", 0.6, "back", ""},
        {"rewardedVideo", 1.1, "back", "finish rewardedVideo Finished"},
        {"rewardedVideo", 1.1, "button", "finish rewardedVideo Finished"},
        {"video", 1.1, "button", "finish video Finished"},
        // Away from a TV the confirm key is the game's, not the advertisement's.
        {"video", 0.6, "confirm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + c.how + " at " + std::to_string(c.at));
        StartShowing(c.placement);
        FramesUntil([&] { return ads.ShownSeconds() >= c.at; });
        Act(c.how);
        EXPECT_EQ(Finish(), c.result);
        // An empty expected result means the press was ignored, so the advertisement must still be
        // up.
        EXPECT_EQ(ads.IsShowing(), std::string(c.result).empty());
        // Without a remote there is no focus frame, even while the advertisement is showing.
        EXPECT_FALSE(ads.FocusRect());
        // Wait out the rest, then close it to start the next case afresh.
        CloseAndWait();
    }
}

// With a remote the focus sits on the one control there is, the countdown until it turns into
// the skip or close button, and the confirm key presses it only once it may be pressed.
TEST_F(RemoteHouseAdsTest, TheFocusFrameSitsOnTheEndControlAndConfirmPressesItOnceItMay) {
    struct Case {
        const char* placement;
        double at;
        const char* how;     // "confirm" (Return as the remote's centre), "pad" (a controller's south)
        bool onButton;       // the focus is round the end button, not the countdown
        const char* result;  // the finish, empty when it goes on
    };
    // Follows the same stages as the table for taps, with onButton true exactly where a press is
    // allowed.
    const Case cases[] = {
        {"video", 0.2, "confirm", false, ""},
        {"video", 0.6, "confirm", true, "finish video Skipped"},
        {"video", 0.6, "pad", true, "finish video Skipped"},
        {"rewardedVideo", 0.6, "confirm", false, ""},
        {"rewardedVideo", 1.1, "pad", true, "finish rewardedVideo Finished"},
        {"video", 1.1, "confirm", true, "finish video Finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + c.how + " at " + std::to_string(c.at));
        // Nothing is showing yet, so there is nothing to focus.
        EXPECT_FALSE(ads.FocusRect());
        StartShowing(c.placement);
        FramesUntil([&] { return ads.ShownSeconds() >= c.at; });
        auto focus = ads.FocusRect();
        ASSERT_TRUE(focus);
        auto button = ads.EndButtonRect();
        // The end button exists only while it may be pressed; before that the focus has a place
        // but no button under it.
        EXPECT_EQ(button.has_value(), c.onButton);
        if (button) {
            EXPECT_EQ(focus->Center().x, button->Center().x);
        }
        // Inside the screen's top right, where the control is drawn.
        EXPECT_GT(focus->x, 270);
        EXPECT_GT(focus->y, 480);
        // In the early cases this presses while the focus is on the countdown, which must neither
        // end the advertisement nor save the press for later.
        Act(c.how);
        EXPECT_EQ(Finish(), c.result);
        EXPECT_EQ(ads.IsShowing(), std::string(c.result).empty());
        CloseAndWait();
        // The focus goes away together with the advertisement, leaving the next case to start
        // without one.
        EXPECT_FALSE(ads.FocusRect());
    }
}

}  // namespace
