#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/DataStatic.h"
#include "tests/game/gameplay/RoundStage.h"

namespace {

class RoundEndTest : public RoundStage {
protected:
    // A round played to its first time-up, with the given goals and salary.
    void ToTimeUp(int goals = 0, int dollars = 0) {
        Play();
        effect->TotalGoal = goals;
        effect->Dollar = dollars;
        RunSeconds(10.05);
        ASSERT_TRUE(result->OfferOpen());
    }
    void LetOfferLapse() { RunSeconds(3.05); }
};

TEST_F(RoundEndTest, TheOfferLapsesIntoTheSettlementPaidAndSavedOnce) {
    User().TotalDollar = 100;
    ToTimeUp(2, 30);
    EXPECT_FALSE(result->Home->Owner().ActiveSelf());
    EXPECT_EQ(result->TimeText->Text(), "3");
    LetOfferLapse();
    ASSERT_TRUE(result->Settled());
    EXPECT_EQ(User().TotalDollar, 130);
    EXPECT_TRUE(result->Home->Owner().ActiveSelf());
    EXPECT_TRUE(result->Retry->Owner().ActiveSelf());
    EXPECT_TRUE(result->WellDone->Owner().ActiveSelf());
    EXPECT_FALSE(result->GoodJob->Owner().ActiveSelf());
    EXPECT_TRUE(result->ExtraSalary->Owner().ActiveSelf());
    EXPECT_EQ(result->ScoreText->Text(), "2");
    EXPECT_EQ(result->SalaryText->Text(), "30");
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->TotalDollar, 130);
    EXPECT_EQ(stored->PlayTime, 1);
    // Nothing is paid again while the result shows.
    RunSeconds(5);
    EXPECT_EQ(User().TotalDollar, 130);
}

// A rewarded video takes a moment to come up after the press (0.4 s, as in a window). The offer's
// countdown holds from the press until the video has ended or failed, so a press in the offer's
// last moment is still paid, and a failed video hands the rest of the offer back.
struct VideoCase {
    const char* name;
    engine::AdsOutcome outcome;
    bool paid;
};

class SlowAdsTest : public RoundEndTest {
protected:
    void AdOptions(engine::HouseAdsOptions& options) override { options.loadSeconds = 0.4; }
};

class SlowVideoTest : public SlowAdsTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(SlowVideoTest, TheOfferHoldsFromThePressUntilTheVideoEndsOrFails) {
    const VideoCase& c = GetParam();
    ToTimeUp(1, 10);
    RunSeconds(2.7);  // about a quarter of a second of the offer left
    ASSERT_TRUE(result->OfferOpen());
    ads->Queue(engine::ScriptedAd{c.outcome, 0.2});
    result->ExtraTime->Press();
    RunSeconds(0.35);
    EXPECT_TRUE(result->OfferOpen()) << "held while the video comes up";
    EXPECT_FALSE(result->Settled());
    RunSeconds(1.5);
    EXPECT_EQ(result->UseExtraTime, c.paid);
    EXPECT_EQ(timer->IsCounting(), c.paid) << "the extra countdown runs";
    EXPECT_EQ(result->Settled(), !c.paid) << "a failed video lets the rest of the offer run out";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SlowVideoTest,
                         ::testing::Values(VideoCase{"Watched", engine::AdsOutcome::Finished, true},
                                           VideoCase{"Failed", engine::AdsOutcome::Failed, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A due interstitial refused because another advertisement is under way was not shown: the count
// of rounds since the last one stays, so the next round's end shows it.
TEST_F(SlowAdsTest, ARefusedInterstitialKeepsItsRoundCount) {
    ToTimeUp();
    home->InterstitialAdsShowUp = 2;
    RunSeconds(2.8);
    ASSERT_TRUE(result->OfferOpen());
    hub->Ads->ShowRewardedVideoAd(nullptr, nullptr);  // still coming up when the offer lapses
    RunSeconds(0.3);
    ASSERT_TRUE(result->Settled());
    EXPECT_EQ(home->InterstitialAdsShowUp, 2);
    RunSeconds(1);
    EXPECT_EQ(std::count(ads->Calls().begin(), ads->Calls().end(), "Show video"), 0);
    EXPECT_EQ(home->InterstitialAdsShowUp, 2);
}

TEST_F(RoundEndTest, ARoundWithoutDollarsOffersNoExtraSalary) {
    ToTimeUp();
    LetOfferLapse();
    EXPECT_FALSE(result->ExtraSalary->Owner().ActiveSelf());
}

// Extra time during the offer: the ball back on its mark, a new countdown; the second time-up
// settles at once. A reward arriving after the offer closed changes nothing.
TEST_F(RoundEndTest, ExtraTimeOnlyWhileItsOfferIsOpen) {
    ToTimeUp(12, 40);
    home->InterstitialAdsShowUp = 5;
    result->ExtraTimeReward();
    EXPECT_TRUE(result->UseExtraTime);
    EXPECT_FALSE(timer->TimeUp);
    EXPECT_TRUE(tap->Enabled());
    EXPECT_FALSE(result->OfferOpen());
    EXPECT_EQ(home->InterstitialAdsShowUp, 0);
    EXPECT_EQ(timer->timeLeft, 9) << "its length follows the round's goals";
    EXPECT_NEAR(BallAt().z, result->BallPos->GetTransform().Position().z, 1e-4f);

    RunSeconds(9.05);
    EXPECT_TRUE(timer->TimeUp);
    EXPECT_TRUE(result->Settled()) << "no second offer";
    EXPECT_FALSE(result->ExtraTime->Owner().ActiveSelf());
    int paid = User().TotalDollar;
    EXPECT_EQ(paid, 40);

    // A video that ends now gives no more time.
    result->ExtraTimeReward();
    EXPECT_TRUE(timer->TimeUp);
    EXPECT_FALSE(tap->Enabled());
    EXPECT_FALSE(timer->IsCounting());
}

TEST_F(RoundEndTest, TheExtraSalaryPaysOncePerRound) {
    User().TotalDollar = 10;
    ToTimeUp(3, 35);
    LetOfferLapse();
    EXPECT_EQ(User().TotalDollar, 45);
    result->ExtraSalaryReward();
    result->ExtraSalaryReward();
    EXPECT_EQ(User().TotalDollar, 80) << "35 at the result and 35 more for the video, once";
    EXPECT_EQ(result->SalaryText->Text(), "70");
    EXPECT_FALSE(result->ExtraSalary->Owner().ActiveSelf());
    EXPECT_EQ(Stored()->TotalDollar, 80);
    // Pressing the button after the doubling asks for nothing more.
    result->ExtraSalaryClicked();
    EXPECT_EQ(User().TotalDollar, 80);
}

// The settlement's reports, by the record and the round: the interstitial when two rounds have
// started since the last advertisement, the rate-us prompt at exactly the tenth round, the
// leaderboard only on a new best, and at most one achievement, the first that holds.
TEST_F(RoundEndTest, SettlementReportsByTheTable) {
    struct Case {
        const char* name;
        int roundsSinceAd, playTime, goals, best, dribble, hits, scored;
        bool interstitial, prompt, leaderboard;
        const char* achievement;
    };
    const Case cases[] = {
        {"first round", 0, 0, 3, 0, 0, 0, 0, false, false, true, nullptr},
        {"second round", 1, 0, 0, 0, 0, 0, 0, true, false, false, nullptr},
        {"tenth round", 0, 9, 0, 0, 0, 0, 0, false, true, false, nullptr},
        {"eleventh round", 0, 10, 0, 0, 0, 0, 0, false, false, false, nullptr},
        {"equal to the best", 0, 0, 5, 5, 0, 0, 0, false, false, false, nullptr},
        {"dribbler first", 0, 0, 0, 0, 650, 200, 300, false, false, false, "dribbler"},
        {"crossbar next", 0, 0, 0, 0, 649, 200, 300, false, false, false, "crossbar"},
        {"scorer last", 0, 0, 0, 0, 0, 199, 300, false, false, false, "scorer"},
        {"none", 0, 0, 0, 0, 649, 199, 299, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        games->scores.clear();
        games->achievements.clear();
        rate->RateUs->SetInteger("Event", -1);
        home->HomeUIOn();
        home->InterstitialAdsShowUp = c.roundsSinceAd;
        User().PlayTime = c.playTime;
        User().LeaderboardGoal = c.best;
        User().Dribble = c.dribble;
        User().HitGoalGate = c.hits;
        User().TotalGoalScored = c.scored;
        ToTimeUp(c.goals, 0);
        LetOfferLapse();
        ASSERT_TRUE(result->Settled());
        // A due interstitial plays and closes on its own; its close clears the counter.
        RunSeconds(1);
        EXPECT_EQ(home->InterstitialAdsShowUp == 0, c.interstitial);
        EXPECT_EQ(rate->RateUs->GetInteger("Event") == 1, c.prompt);
        ASSERT_EQ(games->scores.size(), c.leaderboard ? 1u : 0u);
        if (c.leaderboard) {
            EXPECT_EQ(games->scores[0].id, "board");
            EXPECT_EQ(games->scores[0].value, c.goals);
            EXPECT_EQ(User().LeaderboardGoal, c.goals);
        }
        ASSERT_EQ(games->achievements.size(), c.achievement ? 1u : 0u);
        if (c.achievement) {
            EXPECT_EQ(games->achievements[0].id, c.achievement);
            EXPECT_EQ(games->achievements[0].value, 100);
        }
    }
}

// The answer lowers the round count by ten and is stored at once, so it survives a restart.
TEST_F(RoundEndTest, TheRateUsAnswerIsStored) {
    User().PlayTime = 9;
    ToTimeUp();
    LetOfferLapse();
    ASSERT_EQ(rate->RateUs->GetInteger("Event"), 1);
    rate->NoClicked();
    EXPECT_EQ(rate->RateUs->GetInteger("Event"), -1);
    EXPECT_EQ(User().PlayTime, 0);
    EXPECT_EQ(Stored()->PlayTime, 0);
    EXPECT_EQ(RateUsPopup::StoreLink("com.tromlet.kickvane"), "market://details?id=com.tromlet.kickvane");
}

TEST_F(RoundEndTest, HomeShowsTheNewTotalsAndRetryStartsTheNextRound) {
    ToTimeUp(4, 60);
    LetOfferLapse();
    result->RetryClicked();
    Run(2);
    EXPECT_TRUE(home->GameStart);
    EXPECT_FALSE(result->UseExtraTime);
    EXPECT_EQ(effect->Dollar, 0);
    EXPECT_EQ(User().PlayTime, 2);
    EXPECT_EQ(home->InterstitialAdsShowUp, 2);
    EXPECT_TRUE(timer->IsCounting());
    EXPECT_TRUE(tap->Enabled());
    result->HomeClicked();
    Run(2);
    EXPECT_FALSE(home->GameStart);
    EXPECT_EQ(home->Salary->Text(), "60");
    EXPECT_FALSE(BallObject().ActiveInHierarchy());
    EXPECT_FALSE(timer->IsCounting());
}

// Before the very first round the pages hold the clock and the input until they are closed.
TEST_F(RoundEndTest, TheFirstRoundWaitsForTheInstructionPages) {
    User().TutorialStatus = 0;
    home->PlayClicked();
    Run(2);
    EXPECT_TRUE(tutorial->InTutorialCheck);
    EXPECT_FALSE(tap->Enabled());
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_EQ(Stored()->TutorialStatus, 1) << "marked done when first shown";
    EXPECT_FALSE(tutorial->CloseButton->Owner().ActiveSelf());
    tutorial->NextButtonClicked();
    tutorial->NextButtonClicked();
    EXPECT_TRUE(tutorial->CloseButton->Owner().ActiveSelf());
    tutorial->CloseButtonClicked();
    EXPECT_FALSE(tutorial->InTutorialCheck);
    EXPECT_TRUE(tap->Enabled());
    EXPECT_TRUE(timer->IsCounting());
}

TEST_F(RoundEndTest, TheLeaderboardButtonOpensTheServicesBoardWhenSignedIn) {
    Tromlet::DataStatic::GetInstance()->IsDeviceHasPlayServices = true;
    games->signedIn = true;
    home->LeaderboardClicked();
    ASSERT_EQ(games->shown.size(), 1u);
    EXPECT_EQ(games->shown[0], "board");
}

}  // namespace
