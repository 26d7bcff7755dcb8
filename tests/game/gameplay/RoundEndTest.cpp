#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/ui/LayoutRect.h"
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
        ASSERT_EQ(result->OfferOpen(), goals > 0) << "extra time only for a round that scored";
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

// The offer's three seconds are three seconds of the round's clock, frame after frame: a late
// settlement pushes the round's interstitial into the next round.
TEST_F(RoundEndTest, TheOfferLastsThreeSecondsOfTheRoundsClock) {
    Play();
    effect->TotalGoal = 1;
    for (int i = 0; i < 1000 && !timer->TimeUp; ++i) Run(1);
    ASSERT_TRUE(result->OfferOpen());
    double offered = Now();
    for (int i = 0; i < 1000 && !result->Settled(); ++i) Run(1);
    ASSERT_TRUE(result->Settled());
    EXPECT_NEAR(Now() - offered, 3.0, 0.01);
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
    ToTimeUp(1);  // a round that scored, so the offer is there to lapse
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
        {"tenth round", 0, 9, 1, 1, 0, 0, 0, false, true, false, nullptr},
        {"tenth round without a goal", 0, 9, 0, 0, 0, 0, 0, false, false, false, nullptr},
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
    ToTimeUp(1, 0);
    LetOfferLapse();
    ASSERT_EQ(rate->RateUs->GetInteger("Event"), 1);
    rate->NoClicked();
    EXPECT_EQ(rate->RateUs->GetInteger("Event"), -1);
    EXPECT_EQ(User().PlayTime, 0);
    EXPECT_EQ(Stored()->PlayTime, 0);
    EXPECT_EQ(RateUsPopup::StoreLink("com.tromlet.kickvane"), "market://details?id=com.tromlet.kickvane");
}

// The title fits the round: praise only for goals, a cheer to try again for none; a round
// without a goal is settled at once, with no extra time offered.
TEST_F(RoundEndTest, TheTitleAndTheOfferFitTheRound) {
    struct Case {
        const char* name;
        int goals;
        bool offer, goodJobDuringOffer, wellDoneAfter, niceTry;
    };
    const Case cases[] = {
        {"no goal", 0, false, false, false, true},
        {"goals", 3, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home->HomeUIOn();
        ToTimeUp(c.goals, c.goals * 10);
        EXPECT_EQ(result->OfferOpen(), c.offer);
        EXPECT_EQ(result->Settled(), !c.offer);
        EXPECT_EQ(result->ExtraTime->Owner().ActiveSelf(), c.offer);
        if (c.offer) {
            EXPECT_EQ(result->GoodJob->Owner().ActiveSelf(), c.goodJobDuringOffer);
        }
        LetOfferLapse();
        ASSERT_TRUE(result->Settled());
        EXPECT_EQ(result->WellDone->Owner().ActiveSelf(), c.wellDoneAfter);
        EXPECT_FALSE(result->GoodJob->Owner().ActiveSelf());
        EXPECT_EQ(result->NiceTry->ActiveSelf(), c.niceTry);
        EXPECT_TRUE(result->Home->Owner().ActiveSelf());
    }
}

// The best round shows after the settlement; beating it shows NEW BEST! in its place.
TEST_F(RoundEndTest, TheBestRoundShowsAndANewBestIsCelebrated) {
    struct Case {
        const char* name;
        int best, goals;
        bool newBest;
        const char* line;
    };
    const Case cases[] = {
        {"below the best", 5, 3, false, "BEST 5"},
        {"equal to the best", 5, 5, false, "BEST 5"},
        {"beaten", 5, 7, true, nullptr},
        {"first goals ever", 0, 1, true, nullptr},
        {"nothing yet", 0, 0, false, "BEST 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home->HomeUIOn();
        User().LeaderboardGoal = c.best;
        ToTimeUp(c.goals, 0);
        LetOfferLapse();
        ASSERT_TRUE(result->Settled());
        EXPECT_EQ(result->BeatBest(), c.newBest);
        EXPECT_EQ(result->NewBest->ActiveSelf(), c.newBest);
        EXPECT_EQ(result->BestText->Owner().ActiveSelf(), !c.newBest);
        if (c.line) {
            EXPECT_EQ(result->BestText->Text(), c.line);
        }
        EXPECT_EQ(User().LeaderboardGoal, std::max(c.best, c.goals));
        home->HomeUIOn();
        EXPECT_EQ(home->BestRound->Text(), std::to_string(std::max(c.best, c.goals))) << "on the home screen too";
    }
}

// The tenth round brings the prompt only when it scored; otherwise the next round that scores does.
TEST_F(RoundEndTest, TheRateUsPromptWaitsForARoundThatScores) {
    const int goalsByRound[] = {0, 0, 2};  // rounds 10, 11, 12
    const bool shown[] = {false, false, true};
    User().PlayTime = 9;
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE("round " + std::to_string(10 + r));
        rate->RateUs->SetInteger("Event", -1);
        home->HomeUIOn();
        ToTimeUp(goalsByRound[r], 0);
        LetOfferLapse();
        EXPECT_EQ(rate->RateUs->GetInteger("Event") == 1, shown[r]);
        EXPECT_EQ(result->RateUsWaiting(), !shown[r]);
    }
    rate->NoClicked();
    EXPECT_EQ(User().PlayTime, 2);
    // Answered: the next rounds bring nothing until the count comes round again.
    rate->RateUs->SetInteger("Event", -1);
    home->HomeUIOn();
    ToTimeUp(3, 0);
    LetOfferLapse();
    EXPECT_NE(rate->RateUs->GetInteger("Event"), 1);
}

// The result names the cheapest item still to buy and what it lacks, after this round's pay.
TEST_F(RoundEndTest, TheResultNamesTheNextItemAndTheDollarsMissing) {
    struct Case {
        const char* name;
        int dollarsBefore, pay;
        bool ownFirstBall;
        const char* line;
    };
    const Case cases[] = {
        {"short of the cheapest", 40, 60, false, "50 more dollars for the Gold ball"},
        {"enough now", 100, 60, false, "You can buy the Gold ball in the shop now!"},
        {"the next one once owned", 0, 20, true, "180 more dollars for the Sky trail"},
    };
    // The game's own catalogue: balls at 150, 300, ..., trails from 200, the night pitch at 500.
    std::ifstream file(std::string(KV_ASSET_DIR) + "/data/ItemShopData.json", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Tromlet::DataStatic::GetInstance()->itemShopData =
        std::static_pointer_cast<ItemShopData>(ItemShopData::Decode("ItemShopData.json", bytes));
    User().IsBallUnlock.assign(8, false);
    User().isFieldUnlock.assign(2, false);
    User().isTrailUnlock.assign(5, false);
    User().IsBallUnlock[0] = User().isFieldUnlock[0] = User().isTrailUnlock[0] = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home->HomeUIOn();
        User().TotalDollar = c.dollarsBefore;
        User().IsBallUnlock[1] = c.ownFirstBall;
        ToTimeUp(1, c.pay);
        LetOfferLapse();
        ASSERT_TRUE(result->Settled());
        EXPECT_TRUE(result->NextItemText->Owner().ActiveSelf());
        EXPECT_EQ(result->NextItemText->Text(), c.line);
    }
}

// A late tap on the lapsed offer must not land on a button: no button of the settled result
// overlaps the place where the extra-time offer was.
TEST_F(RoundEndTest, TheSettledButtonsStayClearOfTheOffersPlace) {
    ToTimeUp(2, 30);
    engine::RectF offer = result->ExtraTime->Owner().Get<engine::LayoutRect>()->ScreenRect();
    LetOfferLapse();
    ASSERT_TRUE(result->Settled());
    for (engine::Button* b : {result->ExtraSalary.Get(), result->Home.Get(), result->Retry.Get()}) {
        SCOPED_TRACE(b->Owner().Name());
        ASSERT_TRUE(b->Owner().ActiveInHierarchy());
        engine::RectF r = b->Owner().Get<engine::LayoutRect>()->ScreenRect();
        EXPECT_FALSE(r.Overlaps(offer)) << "offer " << offer.y << ".." << offer.y + offer.height << ", button " << r.y
                                        << ".." << r.y + r.height;
    }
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
    home->AchievementsClicked();
    ASSERT_EQ(games->shown.size(), 2u);
    EXPECT_EQ(games->shown[0], "board");
    EXPECT_EQ(games->shown[1], "achievements page");
}

}  // namespace
