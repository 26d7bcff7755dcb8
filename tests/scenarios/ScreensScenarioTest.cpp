/*
 * Drives the whole game without a window through its screens (shop, options, consent, policy,
 * instruction pages) and compares three things: the live player record, what the widgets show, and
 * what a fresh load from storage returns. The fixture builds a world on a temporary data
 * directory, runs it through login to the home screen and looks up the screens the tests press.
 * Time moves forward when a test calls Run, so a press or a scripted key is followed by enough
 * frames for its popup or screen change to finish. Start can be called again in a test; the
 * directory outlives the world, which is what makes a restart testable.
 */
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "LoginSteps.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/GamesService.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/platform/AnalyticsService.h"
#include "game/framework/AppServices.h"
#include <filesystem>
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/DeviceData.h"
#include "game/data/PlayerPrefManager.h"
#include "game/data/UserData.h"
#include "game/framework/GameScreen.h"
#include "game/framework/GPGSIds.h"
#include "game/framework/Manager.h"
#include "game/framework/Singleton.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupSelection.h"
#include "game/popups/PopupLook.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/LayoutRect.h"
#include "game/net/LoginManager.h"
#include "game/popups/Translate.h"
#include "game/services/AudioManager.h"
#include "game/services/PolicyText.h"
#include "engine/audio/AudioPlayer.h"
#include "game/screens/ConsentSetting.h"
#include "game/screens/HomeUI.h"
#include "game/screens/OptionUI.h"
#include "game/screens/PolicyUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/TutorialUI.h"

namespace {

using Tromlet::PopupBase;

// The whole game, headless, from its default settings and assets on a data directory of its own,
// logged in and at home. Start() can be called again on the same data directory: a restart.
class ScreensScenarioTest : public ::testing::Test {
protected:
    // Frame counts in the tests are lengths of time at this step: Run(30) is half a second,
    // Run(90) a second and a half.
    static constexpr float kFrame = 1.0f / 60;

    // The directory is made here and not in Start, so a second Start in the same test finds the
    // files the first one left.
    void SetUp() override {
        dataDir = std::make_unique<scenario::TempDataDir>("kv-screens");
        Start();
    }
    // The world goes before the directory its systems were given. The quitting flag is static and
    // outlives the world, so it is put back to false for the next test in the process.
    void TearDown() override {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        dataDir.reset();
    }

    // Builds a new world and brings it to the home screen. An ASSERT that fails in here leaves
    // Start alone; when that happens during SetUp, gtest skips the test body, so the screen
    // pointers are not used unset.
    void Start() {
        // The old world is destroyed before the new one is built. Assigning straight over it would
        // construct the second world while the first was still alive, and both use the same static
        // state and data directory.
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        // The popup stack and the close flag are static too and do not go away with the world. A
        // popup left open by an earlier run would still be on the stack and would break the checks
        // that it is empty.
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        world = std::make_unique<engine::World>();
        auto keys = std::make_unique<engine::ScriptedInputSource>();
        // The plain pointer is taken before the move, because the Input system owns the source
        // afterwards. It stays valid until the next world.reset().
        script = keys.get();
        world->AddSystem<engine::Input>().AddSource(std::move(keys));
        std::filesystem::path data = dataPath.empty() ? dataDir->Path() : dataPath;
        silent = &scenario::AddSilentGameSystems(*world, data);
        games = &scenario::AddHeadlessGamesService(*world, data);
        if (withAnalytics) world->AddSystem<engine::AnalyticsService>(data);
        scenario::RegisterGameWithDefaults(*world);
        // The helpers get the frame step as a callback, so loading and login advance by the same
        // fixed frames as the tests do.
        scenario::RunToGameScene(*world, [this] { Frame(); });
        ASSERT_EQ(world->ActiveScene().BuildIndex(), 1);
        ASSERT_TRUE(scenario::FinishLogin(*world, [this] { Frame(); }));
        // These pointers belong to the world just built, so they are looked up again on every
        // Start. A pointer a test fetched before a restart must not be used after it.
        home = world->FindFirst<Tromlet::HomeUI>(true);
        shop = world->FindFirst<Tromlet::ShopUI>(true);
        options = world->FindFirst<Tromlet::OptionUI>(true);
        tutorial = world->FindFirst<Tromlet::TutorialUI>(true);
        ASSERT_TRUE(home && shop && options && tutorial);
        Run(10);
    }
    // Waiting for the workers first means background work finished by them is there when the frame
    // runs, so a test's frame counts do not depend on thread timing.
    void Frame() {
        world->Workers().WaitIdle();
        world->Frame(kFrame);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // A reference to the record the screens work on. Writing through it sets up a test's state
    // without storing anything; Prefs().LoadTable gives the stored copy to compare with.
    Tromlet::UserData& User() { return *Tromlet::DataSelf::GetInstance()->User; }
    Tromlet::DeviceData& Device() { return *Tromlet::DataSelf::GetInstance()->Device; }
    Tromlet::PlayerPrefManager& Prefs() { return *Tromlet::Manager::GetInstance()->PlayerPref; }

    // The title of the open information popup, or nothing.
    std::optional<std::string> InfoTitle() {
        // A popup object that exists but is closed counts as no popup, so comparing with
        // std::nullopt tests that no information popup is open.
        auto* info = world->FindFirst<Tromlet::PopupInfo>();
        if (!info || !info->IsPopupActive() || PopupBase::PopupStack.empty()) return std::nullopt;
        return info->TitleText->Text();
    }
    // Can be called when no popup is open: the press is skipped and the 40 frames run either way.
    void CloseInfo() {
        if (auto* info = world->FindFirst<Tromlet::PopupInfo>(); info && info->IsPopupActive()) info->CloseButton->Press();
        Run(40);
    }
    // Shows a catalogue row in the shop. Rows 0 to 7 are balls, 8 and 9 pitches, 10 and up trails,
    // and the three selection fields hold the catalogue row, not the place within the tab: row 12
    // is the third trail and is stored as 12, not 2.
    void Select(int row) {
        if (row <= 7) {
            shop->BallButtonClicked();
            shop->BallSelection = row;
        } else if (row <= 9) {
            shop->FieldButtonClicked();
            shop->FieldSelection = row;
        } else {
            shop->TrailButtonClicked();
            shop->TrailSelection = row;
        }
        // The selection was written past the paging buttons, so the button states and the shown
        // item are brought up to date by hand. Without this the widgets would still describe the
        // row shown before.
        shop->BallButtonIsTrue();
        shop->FieldButtonIsTrue();
        shop->TrailButtonIsTrue();
        shop->RenderItem();
    }
    // Asks about the whole chain of parents, so a widget that is switched on under a hidden panel
    // counts as not shown. An empty reference counts as not shown as well.
    bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }
    // The same question for a component, answered by the object that carries it.
    template <class C>
    bool Shown(const engine::Ref<C>& c) {
        return c && c->Owner().ActiveInHierarchy();
    }
    // Counts over the whole list the silent backend has recorded, so a test that wants the effect
    // of one press takes the count before it and compares with that count plus one.
    int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& call : silent->Calls())
            if (call.kind == engine::AudioCallKind::PlayOnce && call.clip == clip) ++n;
        return n;
    }

    // Declared ahead of the world so that it is destroyed after it: members go in reverse order of
    // declaration.
    std::unique_ptr<scenario::TempDataDir> dataDir;
    // Where Start keeps the game's files when set, and whether it adds the analytics service.
    std::filesystem::path dataPath;
    // SetUp has already run Start once with the defaults, so a test that changes this or the path
    // has to call Start again for it to take effect.
    bool withAnalytics = false;
    std::unique_ptr<engine::World> world;
    // From here down the pointers own nothing; they point into the current world and Start fills
    // them in.
    engine::ScriptedInputSource* script = nullptr;
    engine::SilentBackend* silent = nullptr;
    engine::GamesService* games = nullptr;
    Tromlet::HomeUI* home = nullptr;
    Tromlet::ShopUI* shop = nullptr;
    Tromlet::OptionUI* options = nullptr;
    Tromlet::TutorialUI* tutorial = nullptr;
};

// --- shop ----------------------------------------------------------------------------------------

struct UnlockCase {
    const char* name;
    // Index into shop->Items(). The test also picks the matching unlock list from it, with the
    // same limits of 7 and 9 as Select.
    int row;
    int dollars;
    int hitGoalGate;
    bool alreadyOwned;
    // Expected.
    bool owned;
    int dollarsAfter;
    const char* popupTitle;  // nullptr: none
};

// Each case writes money, crossbar hits and ownership into the record, presses Unlock once and
// then checks the live record, the buttons, the popup and the stored record. The pitch at 500 with
// 800 dollars must leave 300; with 499 it must leave 499 and raise the popup. The quest ball needs
// 25 hits whatever the money: 24 with 1000 dollars is refused, and 25 unlocks it with the 1000
// untouched.
TEST_F(ScreensScenarioTest, UnlockingChargesOrTestsTheObjectiveAndSavesAtOnce) {
    // Row 2 is the 300-dollar ball, row 5 the "Hit the crossbar" ball (25), row 9 the 500 pitch,
    // row 11 the 200 trail.
    const UnlockCase cases[] = {
        {"exact money buys", 2, 300, 0, false, true, 0, nullptr},
        {"one short is refused", 2, 299, 0, false, false, 299, "PopupTitle/Shop/NotEnoughMoney"},
        {"owned is not charged again", 2, 300, 0, true, true, 300, nullptr},
        {"objective not reached", 5, 1000, 24, false, false, 1000, "PopupTitle/Shop/ObjectiveNotFinished"},
        {"objective reached, not spent", 5, 1000, 25, false, true, 1000, nullptr},
        {"pitch bought", 9, 800, 0, false, true, 300, nullptr},
        {"pitch refused", 9, 499, 0, false, false, 499, "PopupTitle/Shop/NotEnoughMoney"},
        {"trail bought", 11, 200, 0, false, true, 0, nullptr},
    };
    home->ShopClicked();
    Run(2);
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tromlet::UserData& user = User();
        user.TotalDollar = c.dollars;
        user.HitGoalGate = c.hitGoalGate;
        // The unlock lists are indexed by the item's id within its own kind, not by the catalogue
        // row: equipping row 9 makes CurrentField 1.
        int id = shop->Items()[c.row].Itemid();
        // A reference into the live record, so the checks after the press read what the shop
        // wrote.
        std::vector<bool>& flags = c.row <= 7 ? user.IsBallUnlock : c.row <= 9 ? user.isFieldUnlock : user.isTrailUnlock;
        flags[id] = c.alreadyOwned;
        // The starting state is stored before the press. A refused purchase is later checked
        // against the stored record, which would otherwise still hold the numbers of the case
        // before.
        Prefs().SaveTable(user, true);
        Select(c.row);
        EXPECT_EQ(Shown(shop->UnlockButton), !c.alreadyOwned);

        shop->UnlockButtonClicked();
        Run(30);
        EXPECT_EQ(flags[id], c.owned);
        EXPECT_EQ(user.TotalDollar, c.dollarsAfter);
        EXPECT_EQ(user.HitGoalGate, c.hitGoalGate);
        EXPECT_EQ(shop->Salary->Text(), std::to_string(c.dollarsAfter));
        EXPECT_EQ(Shown(shop->EquipButton), c.owned);
        EXPECT_EQ(Shown(shop->UnlockButton), !c.owned);
        if (c.popupTitle) {
            EXPECT_EQ(InfoTitle(), Tromlet::Translate(c.popupTitle));
        } else {
            EXPECT_EQ(InfoTitle(), std::nullopt);
        }
        // What is stored is what the shop shows: bought at once, or nothing changed.
        auto stored = Prefs().LoadTable<Tromlet::UserData>();
        // The load returns an optional, so it is tested with an ASSERT before it is dereferenced.
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->TotalDollar, c.dollarsAfter);
        std::vector<bool>& storedFlags =
            c.row <= 7 ? stored->IsBallUnlock : c.row <= 9 ? stored->isFieldUnlock : stored->isTrailUnlock;
        EXPECT_EQ(storedFlags[id], c.owned);
        // Clears a refusal's popup before the next case. The second case opens one and the third
        // expects none, so a popup left open would fail the wrong case.
        CloseInfo();
    }
}

TEST_F(ScreensScenarioTest, TheObjectiveBallShowsItsProgressAndTheTabsPageWithinTheirRows) {
    User().HitGoalGate = 11;
    home->ShopClicked();
    Run(2);
    Select(5);
    EXPECT_EQ(shop->Quest->Text(), "Hit the crossbar");
    // For a quest row the price is the number of hits to reach, not dollars, so the text reads 11
    // out of the price taken from the catalogue.
    EXPECT_EQ(shop->PointToUnlock->Text(), "11/" + std::to_string(shop->Items()[5].Itemprice()));
    EXPECT_TRUE(Shown(shop->Quest));
    EXPECT_FALSE(Shown(shop->DollarUI));
    Select(2);
    EXPECT_TRUE(Shown(shop->DollarUI));
    EXPECT_EQ(shop->Price->Text(), std::to_string(shop->Items()[2].Itemprice()));

    struct Paging {
        int row;
        bool prev, next;
    };
    // The first row of a tab has no previous item and the last has no next. The edges covered are
    // 0 and 7 for balls, 8 and 9 for pitches, 10 and 14 for trails, with row 3 as a middle one.
    for (Paging p : {Paging{0, false, true}, Paging{3, true, true}, Paging{7, true, false}, Paging{8, false, true},
                     Paging{9, true, false}, Paging{10, false, true}, Paging{14, true, false}}) {
        SCOPED_TRACE(p.row);
        Select(p.row);
        EXPECT_EQ(Shown(shop->PrevButton), p.prev);
        EXPECT_EQ(Shown(shop->NextButton), p.next);
    }
    // Next on the Field tab goes 8 -> 9 and no further, even when asked past the end.
    Select(8);
    shop->NextButtonClicked();
    // Row 10 is the first trail, so a step past 9 would leave the Field tab with a trail as its
    // selected pitch.
    shop->NextButtonClicked();
    EXPECT_EQ(shop->FieldSelection, 9);
}

// Each card names its item; a priced item the player cannot afford says by how much, and a
// finished quest is claimed rather than unlocked.
TEST_F(ScreensScenarioTest, TheShopNamesItemsMarksTooDearOnesAndClaimsFinishedQuests) {
    struct Case {
        const char* name;
        int row, dollars, hits;
        const char* itemName;
        const char* missing;  // nullptr: not shown
        const char* caption;
        bool lock;
    };
    // The shortage is price minus money: 300 - 120 = 180 for the red ball and 500 - 0 = 500 for
    // the pitch. The quest rows have no dollars and still show no shortage, since money does not
    // count there. 41 hits, past the 25 needed, claim just as 25 do.
    const Case cases[] = {
        {"affordable", 1, 150, 0, "Gold ball", nullptr, "UNLOCK", true},
        {"too dear", 2, 120, 0, "Red ball", "180 more dollars needed", "UNLOCK", true},
        {"too dear pitch", 9, 0, 0, "Night pitch", "500 more dollars needed", "UNLOCK", true},
        {"quest under way", 5, 0, 11, "Beach ball", nullptr, "UNLOCK", true},
        {"quest finished", 5, 0, 25, "Beach ball", nullptr, "CLAIM", false},
        {"quest passed", 5, 0, 41, "Beach ball", nullptr, "CLAIM", false},
    };
    home->ShopClicked();
    Run(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is changed before Select, because Select renders the item from it.
        User().TotalDollar = c.dollars;
        User().HitGoalGate = c.hits;
        Select(c.row);
        EXPECT_EQ(shop->ItemNameText->Text(), c.itemName);
        EXPECT_EQ(Shown(shop->Missing), c.missing != nullptr);
        if (c.missing) {
            EXPECT_EQ(shop->Missing->Text(), c.missing);
            EXPECT_EQ(shop->Price->color, shop->TooDearColor);
        }
        EXPECT_EQ(shop->UnlockCaption->Text(), c.caption);
        EXPECT_EQ(Shown(shop->UnlockLock), c.lock);
    }
    // Claiming the finished quest unlocks the ball (as Unlock did) and celebrates it.
    User().HitGoalGate = 25;
    // The last case rendered the row with 41 hits, so the row is selected again after the record
    // changed.
    Select(5);
    shop->UnlockButton->Press();
    EXPECT_TRUE(User().IsBallUnlock[5]);
    EXPECT_TRUE(Shown(shop->EquipButton));
    Run(2);
    EXPECT_TRUE(shop->Celebration->Owner().Find("Burst")->ActiveInHierarchy());
    // A second and a half, by which time the burst must have switched itself off.
    Run(90);
    EXPECT_FALSE(shop->Celebration->Owner().Find("Burst")->ActiveInHierarchy()) << "the burst is short";
}

// The shop opens on the equipped item of every tab, marked as equipped.
TEST_F(ScreensScenarioTest, TheShopOpensOnTheEquippedItems) {
    User().IsBallUnlock[3] = true;
    User().CurrentBall = 3;
    User().isTrailUnlock[2] = true;
    User().CurrentTrail = 2;
    home->Shop->Press();
    Run(5);
    EXPECT_EQ(shop->BallSelection, 3);
    EXPECT_EQ(shop->ItemNameText->Text(), "Ocean ball");
    EXPECT_TRUE(Shown(shop->EquipedButton));
    shop->TrailButton->Press();
    // The record holds trail id 2 while the shop holds the catalogue row: trails start at row 10,
    // so 10 + 2 = 12.
    EXPECT_EQ(shop->TrailSelection, 12);
    EXPECT_EQ(shop->ItemNameText->Text(), "Rose trail");
    EXPECT_TRUE(Shown(shop->EquipedButton));
}

// Covers a step from the shop into the round: equipping must change the record, the shop's own
// buttons and the objects drawn on the pitch, and a new round must keep them.
TEST_F(ScreensScenarioTest, EquippingChangesTheRoundsLooksAndOnlyOwnedItemsEquip) {
    home->ShopClicked();
    Run(2);
    Tromlet::UserData& user = User();
    user.IsBallUnlock[3] = true;
    user.isFieldUnlock[1] = true;
    user.isTrailUnlock[2] = true;
    // One row of each kind. Their ids within the kind are 3, 1 and 2, which is what the record
    // must hold afterwards.
    for (int row : {3, 9, 12}) {
        Select(row);
        shop->EquipButtonClicked();
        EXPECT_TRUE(Shown(shop->EquipedButton)) << row;
        EXPECT_FALSE(Shown(shop->EquipButton)) << row;
    }
    EXPECT_EQ(user.CurrentBall, 3);
    EXPECT_EQ(user.CurrentField, 1);
    EXPECT_EQ(user.CurrentTrail, 2);
    EXPECT_EQ(shop->CurrentBallRender->material.picture, shop->BallSkin[3].picture);
    for (auto& segment : shop->CurrentFieldRender) EXPECT_EQ(segment->sprite.GetPicture(), shop->FieldUsed[1].GetPicture());
    EXPECT_EQ(shop->FieldShopBackground->sprite.GetPicture(), shop->FieldUsed[1].GetPicture());
    // Checks the whole list, so the equipped trail is on and the others are off.
    for (size_t k = 0; k < shop->CurrTrailSkin.size(); ++k) EXPECT_EQ(shop->CurrTrailSkin[k]->ActiveSelf(), k == 2);

    // A locked ball cannot be equipped by a stray call.
    user.IsBallUnlock[4] = false;
    Select(4);
    // Calls the handler directly, so the refusal has to come from the handler and not from a
    // hidden button.
    shop->EquipButtonClicked();
    EXPECT_EQ(user.CurrentBall, 3);
    auto stored = Prefs().LoadTable<Tromlet::UserData>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->CurrentBall, 3);
    EXPECT_EQ(stored->CurrentField, 1);

    // A round starts with the equipped looks.
    shop->HomeButtonClicked();
    EXPECT_FALSE(home->InShopUI);
    home->PlayClicked();
    Run(2);
    // Starting the round must not put the ball back to another look.
    EXPECT_EQ(shop->CurrentBallRender->material.picture, shop->BallSkin[3].picture);
}

TEST_F(ScreensScenarioTest, ARecordThatDoesNotFitTheCatalogueIsReadAsLockedAndMended) {
    Tromlet::UserData& user = User();
    // Four ways a record can fail to fit: a list too short, an empty list, an id past the end and
    // a negative id.
    user.IsBallUnlock = {true};
    user.isTrailUnlock.clear();
    user.CurrentBall = 42;
    user.CurrentField = -3;
    shop->init();
    // The lists grow to the size of the catalogue, rows 0 to 7 for balls and 10 to 14 for trails,
    // and both ids that fit nothing fall back to 0.
    EXPECT_EQ(user.IsBallUnlock.size(), 8u);
    EXPECT_EQ(user.isTrailUnlock.size(), 5u);
    EXPECT_FALSE(user.IsBallUnlock[7]);
    EXPECT_EQ(user.CurrentBall, 0);
    EXPECT_EQ(user.CurrentField, 0);
    home->ShopClicked();
    // The last ball and the last trail are the rows furthest past the end of the lists as they
    // were. They must read as locked.
    Select(7);
    EXPECT_TRUE(Shown(shop->UnlockButton));
    Select(14);
    EXPECT_TRUE(Shown(shop->UnlockButton));
}

// A catalogue that did not load says nothing about the record: nothing is mended, and the next
// save keeps the equipped ball, pitch and trail and the unlocks as they were.
TEST_F(ScreensScenarioTest, WithoutALoadedCatalogueTheRecordIsNotMended) {
    auto* data = Tromlet::DataStatic::GetInstance();
    Tromlet::UserData& user = User();
    user.IsBallUnlock = {true, false, false, true};
    user.CurrentBall = 3;
    // Chosen to be something mending would change: the catalogue has two pitches, so id 2 does not
    // fit. The ball list of four would likewise be grown to eight.
    user.CurrentField = 2;
    user.CurrentTrail = 1;
    // A copy and not a reference, so it keeps the values from before init runs.
    const Tromlet::UserData before = user;
    // Drops the loaded catalogue, so init runs with nothing to compare the record against.
    data->itemShopData.reset();
    shop->init();
    EXPECT_EQ(user, before);
    Prefs().SaveTable(user, true);
    auto stored = Prefs().LoadTable<Tromlet::UserData>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->CurrentBall, 3);
    EXPECT_EQ(stored->CurrentField, 2);
    EXPECT_EQ(stored->CurrentTrail, 1);
    EXPECT_EQ(stored->IsBallUnlock, before.IsBallUnlock);
}

TEST_F(ScreensScenarioTest, OwningEveryBallAndEveryTrailReportsTheirAchievements) {
    // Casting to a reference throws if the service is of another type, which fails the test here
    // instead of at a later read.
    auto& headless = dynamic_cast<engine::HeadlessGamesService&>(*games);
    // Counts the reports of full progress, value 100, for one achievement. A partial report would
    // not be counted.
    auto progressReports = [&](const std::string& id) {
        int n = 0;
        for (const auto& r : headless.Reports())
            if (r.kind == engine::HeadlessGamesService::Report::Kind::Progress && r.id == id && r.value == 100) ++n;
        return n;
    };
    Tromlet::UserData& user = User();
    home->ShopClicked();
    // Every ball is owned except 4 and, a few lines down, 3. Buying 3 leaves 4 locked, so no
    // report is due; buying 4 completes the set. The 5000 dollars are there so that money does not
    // refuse either purchase.
    user.IsBallUnlock.assign(8, true);
    user.IsBallUnlock[4] = false;
    user.TotalDollar = 5000;
    user.isTrailUnlock.assign(5, true);
    // A ball bought while another is still locked reports nothing.
    user.IsBallUnlock[3] = false;
    Select(3);
    shop->UnlockButtonClicked();
    EXPECT_EQ(progressReports(Tromlet::GPGSIds::achievement_collector), 0);
    // The last locked ball reports the collector.
    Select(4);
    shop->UnlockButtonClicked();
    EXPECT_TRUE(user.IsBallUnlock[4]);
    EXPECT_EQ(progressReports(Tromlet::GPGSIds::achievement_collector), 1);
    // Unlock on the Trail tab with every trail owned reports the talented achievement, each time,
    // and charges nothing.
    int balance = user.TotalDollar;
    Select(14);
    shop->UnlockButtonClicked();
    shop->UnlockButtonClicked();
    EXPECT_EQ(progressReports(Tromlet::GPGSIds::achievement_talented), 2);
    EXPECT_EQ(user.TotalDollar, balance);
}

// --- options, consent, policy ------------------------------------------------------------------

TEST_F(ScreensScenarioTest, TheVolumeIconsFollowTheSliderAndEveryChannelTakesTheVolume) {
    home->SettingClicked();
    Run(2);  // the screen binds its buttons on its first frame
    EXPECT_TRUE(home->InOptionUI);
    struct Case {
        float value;
        bool muted, low, high;
    };
    // The switch lies at one half: 0.3 and 0.49 show the low icon, 0.8 the high one, and 0 has an
    // icon of its own. The order matters: 0.49 comes after 0.8, so the icon has to switch back,
    // and it leaves the low icon showing for the check at exactly 0.5.
    for (Case c : {Case{0, true, false, false}, Case{0.3f, false, true, false}, Case{0.8f, false, false, true},
                   Case{0.49f, false, true, false}}) {
        SCOPED_TRACE(c.value);
        options->SoundBar->SetValue(c.value);
        options->SetVolume();
        EXPECT_EQ(options->SoundUI1->ActiveSelf(), c.muted);
        EXPECT_EQ(options->SoundUI2->ActiveSelf(), c.low);
        EXPECT_EQ(options->SoundUI3->ActiveSelf(), c.high);
        EXPECT_FLOAT_EQ(Device().BGM, c.value);
        auto* audio = Tromlet::Manager::GetInstance()->Audio.Get();
        for (auto source : {Tromlet::Enum::AudioSource::OneShot, Tromlet::Enum::AudioSource::SFX,
                            Tromlet::Enum::AudioSource::BGM})
            EXPECT_FLOAT_EQ(audio->Player(source)->Volume(), c.value);
    }
    // Exactly 0.5 keeps what the icons showed.
    options->SoundBar->SetValue(0.5f);
    options->SetVolume();
    // The last case left the low icon on, and 0.5 belongs to neither side, so the low icon stays.
    EXPECT_TRUE(options->SoundUI2->ActiveSelf());
}

TEST_F(ScreensScenarioTest, BackGoesFromASectionToTheListAndFromTheListHomeSavingEachTime) {
    home->SettingClicked();
    Run(2);  // the screen binds its buttons on its first frame
    // Written to the live record and not stored, so finding 0.2 in the stored record shows that a
    // save came after this line.
    Device().BGM = 0.2f;
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        if (section == 0) options->Credits->Press();
        if (section == 1) options->PrivacyPolicy->Press();
        if (section == 2) options->SetActiveConsent(true);
        Run(30);
        CloseInfo();  // the policy's error popup when no content server is configured
        // Counted after the popup is dealt with, so that a sound from closing it is not taken for
        // the one Back plays.
        int closes = Plays("CloseButton");
        options->BackClicked();
        EXPECT_EQ(Plays("CloseButton"), closes + 1);
        EXPECT_TRUE(options->AtOption);
        EXPECT_TRUE(options->OptionObj->ActiveSelf());
        EXPECT_FALSE(options->CreditsObj->ActiveSelf());
        EXPECT_FALSE(options->PrivacyPolicyContent->ActiveSelf());
        EXPECT_TRUE(home->InOptionUI);
        auto stored = Prefs().LoadTable<Tromlet::DeviceData>();
        ASSERT_TRUE(stored);
        EXPECT_FLOAT_EQ(stored->BGM, 0.2f);
    }
    // The fourth Back starts from the list, where there is no section to leave, so it goes home.
    options->BackClicked();
    EXPECT_FALSE(home->InOptionUI);
    EXPECT_TRUE(options->AtOption);
    EXPECT_FALSE(home->OptionUI->ActiveSelf());
}

// Every question the game asks puts the declining answer on the left in red and the confirming
// one on the right in green, as the consent question does; its text is in the text face.
TEST_F(ScreensScenarioTest, EveryQuestionDeclinesOnTheLeftAndConfirmsOnTheRight) {
    auto expectOrder = [this](const char* which) {
        SCOPED_TRACE(which);
        auto* question = world->FindFirst<Tromlet::PopupSelection>();
        ASSERT_TRUE(question && question->IsPopupActive());
        // Compares positions on the screen, where a player sees the buttons, so the order in the
        // layout tree does not matter.
        engine::RectF no = question->RejectButton->Owner().Get<engine::LayoutRect>()->ScreenRect();
        engine::RectF yes = question->ConfirmButton->Owner().Get<engine::LayoutRect>()->ScreenRect();
        EXPECT_LT(no.Center().x, yes.Center().x);
        EXPECT_EQ(question->RejectButton->Owner().Get<engine::UiImage>()->color, Tromlet::PopupLook::REJECT);
        EXPECT_EQ(question->ConfirmButton->Owner().Get<engine::UiImage>()->color, Tromlet::PopupLook::CONFIRM);
        EXPECT_EQ(question->QuestionText->GetFont()->Path(), engine::Font::DefaultPath());
        // Declining closes the question and changes nothing, so the same check can be used for the
        // next one.
        question->RejectButton->Press();
        Run(40);
    };
    // The back key at home asks whether to leave.
    script->PressKey(world->GetTime().UnscaledTime() + 0.02, engine::Key::Escape);
    Run(40);
    expectOrder("leave the game");
    // Switching the data consent off asks first.
    home->Setting->Press();
    Run(5);
    // The consent has to be on before its page opens, since turning it on asks nothing and the
    // question comes from turning it off.
    Device().IsConsentData = true;
    options->SetActiveConsent(true);
    Run(2);
    ASSERT_TRUE(options->ConsentSetting->ControlIsOn());
    options->ConsentSetting->ToggleButton()->Press();
    Run(30);
    expectOrder("turn data use off");
}

TEST_F(ScreensScenarioTest, SwitchingConsentOffAsksAndOnlyAConfirmStoresIt) {
    auto* consent = options->ConsentSetting.Get();
    // The switch's two pictures: exactly one shows, the one of the state it is in.
    auto pictured = [consent] {
        bool on = consent->ConsentToggle->ActiveObject->ActiveSelf();
        EXPECT_NE(on, consent->ConsentToggle->DisabledObject->ActiveSelf());
        return on;
    };
    home->SettingClicked();
    Run(2);  // the screen binds its buttons on its first frame
    // Nothing stored yet: the switch shows off.
    Device().IsConsentData.reset();
    // Consent has three states: yes, no and not yet answered. The last is an empty optional and
    // must look like no.
    options->SetActiveConsent(true);
    EXPECT_FALSE(consent->ControlIsOn());
    EXPECT_FALSE(pictured());
    // The page is closed and opened again below, after the record has changed, so that the switch
    // shows the new value.
    options->SetActiveConsent(false);

    Device().IsConsentData = true;
    Prefs().SaveTable(Device(), true);
    options->SetActiveConsent(true);
    Run(2);
    EXPECT_TRUE(consent->ControlIsOn());
    EXPECT_TRUE(pictured());

    struct Case {
        bool confirm;
        bool stored;
    };
    // The declined case has to come first. It leaves the consent on, so the second press asks
    // again; after a confirmed one the switch would be off, and the next press would turn it on
    // without a question.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.confirm);
        consent->ToggleButton()->Press();
        Run(30);
        auto* question = world->FindFirst<Tromlet::PopupSelection>();
        ASSERT_TRUE(question && question->IsPopupActive());
        EXPECT_EQ(question->QuestionText->Text(), Tromlet::Translate("Consent/OptOutQuestion"));
        (c.confirm ? question->ConfirmButton : question->RejectButton)->Press();
        Run(40);
        // An empty optional equals neither true nor false, so this also checks that an answer is
        // held.
        EXPECT_EQ(Device().IsConsentData, c.stored);
        EXPECT_EQ(consent->ControlIsOn(), c.stored);
        EXPECT_EQ(pictured(), c.stored);
        auto stored = Prefs().LoadTable<Tromlet::DeviceData>();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->IsConsentData, c.stored);
    }
    // Switching on needs no question.
    consent->ToggleButton()->Press();
    EXPECT_TRUE(PopupBase::PopupStack.empty());
    EXPECT_EQ(Device().IsConsentData, true);
    EXPECT_TRUE(pictured());
}

TEST_F(ScreensScenarioTest, ThePolicyPageShowsTheShippedCopyWithoutAServerAndNewTextFromTheTop) {
    auto* policy = world->FindFirst<Tromlet::PolicyUI>(true);
    ASSERT_NE(policy, nullptr);
    home->SettingClicked();
    Run(2);  // the screen binds its buttons on its first frame
    // The default settings name no content server: the page shows the policy shipped with the
    // game, headed by a line that says so, and no error popup.
    options->PrivacyPolicy->Press();
    Run(60);
    EXPECT_EQ(InfoTitle(), std::nullopt);
    EXPECT_TRUE(PopupBase::PopupStack.empty());
    EXPECT_TRUE(options->PrivacyPolicyContent->ActiveSelf());
    // The expected text is read from the reference server's folder, so the test fails if that file
    // and the copy shipped with the game drift apart.
    std::ifstream serverCopy(std::filesystem::path(KV_ASSET_DIR) / "../tools/server/PrivacyPolicy.txt");
    const std::string shipped(std::istreambuf_iterator<char>(serverCopy), {});
    // A file that could not be opened reads as an empty string, so this catches a wrong path
    // before the texts are compared.
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(policy->Text->Text(), Tromlet::ReflowPolicyText(Tromlet::Translate("Policy/ShippedCopy") + "\n\n" + shipped))
        << "the reference server's text, under its heading line";

    // New text grows the scrolled content to it and goes back to the top.
    std::string text;
    for (int line = 0; line < 80; ++line) text += "Line " + std::to_string(line) + " of the policy.\n\n";
    policy->SetContent(text);
    Run(2);
    // The scroll checks below mean something only when the content is taller than the window it
    // scrolls in.
    EXPECT_GT(policy->Scroll->content->Height(), policy->Scroll->viewport->Height());
    // The normalized position runs from 0 at the bottom to 1 at the top. Scrolling to the bottom
    // first means the 1 expected later can come only from setting the new text.
    policy->Scroll->SetVerticalNormalizedPosition(0);
    Run(2);
    policy->SetContent(text + "The end.");
    Run(2);
    EXPECT_NEAR(policy->Scroll->VerticalNormalizedPosition(), 1, 1e-3f);

    // The served text's own line wrapping gives way to the page's; paragraphs stay.
    policy->SetContent("We keep your\nrecord here.\n\nAsk us.");
    // A single line break becomes a space, while the blank line between paragraphs stays.
    EXPECT_EQ(policy->Text->Text(), "We keep your record here.\n\nAsk us.");
    policy->SetContent(text + "The end.");
}

TEST_F(ScreensScenarioTest, DeleteDataOpensThePersonalDataPageFromAnyDataFolderOrSaysThereIsNoBrowser) {
    // The folder name has characters a link must encode. A bare # would start a fragment and cut
    // the path off after "my saves ".
    dataPath = dataDir->Path() / "my saves #1 & more";
    std::filesystem::create_directories(dataPath);
    withAnalytics = true;
    // The second Start picks up the new path and adds the analytics service. The world from SetUp
    // is gone after it.
    Start();
    std::vector<std::string> opened;
    // Fetched after the restart, because it is reached through the new world.
    auto& application = Tromlet::AppServices::Of(*world)->GetApplication();
    application.AllowLocalFolder(dataPath.string());
    // Records the links in place of opening a browser. It captures the list by reference, so the
    // list has to outlive this opener; the opener is replaced further down.
    application.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    home->SettingClicked();
    options->SetActiveConsent(true);
    Run(2);
    options->ConsentSetting->DeleteDataButton->Press();
    Run(30);
    EXPECT_EQ(InfoTitle(), std::nullopt);
    EXPECT_NE(world->GetSystem<engine::AnalyticsService>(), nullptr);
    // Exactly one link must have been handed over, and the size is asserted before the first
    // element is read.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], engine::FileUrl(dataPath / engine::AnalyticsService::DataPageFileName));
    EXPECT_TRUE(PopupBase::PopupStack.empty());

    // No browser to hand the link to: the player is told so, not that the network is down.
    application.SetUrlOpener([](const std::string&) { return false; });
    options->ConsentSetting->DeleteDataButton->Press();
    Run(30);
    EXPECT_EQ(InfoTitle(), Tromlet::Translate("PopupTitle/NoBrowser"));
    CloseInfo();

    // The same for the rate prompt's store link.
    auto* rate = world->FindFirst<::RateUsPopup>(true);
    ASSERT_NE(rate, nullptr);
    // The rate prompt is brought up through its Event value, with no round played first. The
    // frames that follow give it time to appear before Yes is pressed.
    rate->RateUs->SetInteger("Event", 1);
    Run(30);
    rate->Yes->Press();
    Run(30);
    EXPECT_EQ(InfoTitle(), Tromlet::Translate("PopupTitle/NoBrowser"));
}

TEST_F(ScreensScenarioTest, TheBackKeyLeavesTheShopTheOptionsAndThePagesLikeTheirOwnButtons) {
    // Schedules the key slightly ahead on the unscaled clock. At 60 frames a second 0.02 s is a
    // little more than one frame, so the six frames run here cover the key and the screen change
    // after it.
    auto back = [this] {
        script->PressKey(world->GetTime().UnscaledTime() + 0.02, engine::Key::Escape);
        Run(6);
    };
    home->ShopClicked();
    Run(2);
    back();
    EXPECT_FALSE(home->InShopUI);
    EXPECT_FALSE(home->ShopCanvas->ActiveSelf());
    EXPECT_TRUE(home->homeUI->ActiveSelf());

    home->SettingClicked();
    Run(2);
    options->Credits->Press();
    // The back key goes one level at a time, so leaving the credits takes two presses: one to the
    // list and one home.
    back();  // credits -> list
    EXPECT_TRUE(home->InOptionUI);
    EXPECT_TRUE(options->AtOption);
    back();  // list -> home
    EXPECT_FALSE(home->InOptionUI);
    EXPECT_TRUE(home->homeUI->ActiveSelf());

    home->TutorialClicked();
    Run(2);
    back();
    EXPECT_FALSE(home->InTutorialUI);
    EXPECT_TRUE(PopupBase::PopupStack.empty());
}

TEST_F(ScreensScenarioTest, TheSignInButtonShowsTheConnectedStateAndOnlySoundsWhileSignedIn) {
    // The rest of the test depends on being signed in; without it the press could start a login.
    ASSERT_TRUE(games->IsSignedIn());
    home->SettingClicked();
    Run(2);
    EXPECT_TRUE(options->ConnectedObj->ActiveSelf());
    EXPECT_FALSE(options->LoginObj->ActiveSelf());
    int clicks = Plays("ClickButton");
    options->Login->Press();
    EXPECT_EQ(Plays("ClickButton"), clicks + 1);
    EXPECT_FALSE(Tromlet::Manager::GetInstance()->Login->IsLoginSequence);
}

// --- instruction pages ---------------------------------------------------------------------------

TEST_F(ScreensScenarioTest, TheFirstRoundHoldsTheClockSavesAtOnceAndHidesCloseUntilTheLastPage) {
    // Zero makes Play open the instruction pages before the round.
    User().TutorialStatus = 0;
    home->PlayClicked();
    Run(2);
    EXPECT_TRUE(tutorial->InTutorialCheck);
    auto* timer = world->FindFirst<Tromlet::Timer>(true);
    auto* tap = world->FindFirst<Tromlet::TapArea>(true);
    // Half a second with the pages open: the clock must still be stopped and the tap area off.
    Run(30);
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_FALSE(tap->Enabled());
    auto stored = Prefs().LoadTable<Tromlet::UserData>();
    ASSERT_TRUE(stored);
    // Stored while the pages are still open, so a player who quits in the middle of them counts as
    // having seen them.
    EXPECT_EQ(stored->TutorialStatus, 1);

    struct Page {
        bool next;  // else previous
        int page;
        bool close;
    };
    EXPECT_FALSE(Shown(tutorial->CloseButton));
    // Close appears on reaching the last page and then stays. Page 1 has none on the first visit
    // but has it on the way back from page 2.
    for (Page p : {Page{true, 1, false}, Page{true, 2, true}, Page{false, 1, true}, Page{true, 2, true}}) {
        (p.next ? tutorial->NextButton : tutorial->PrevButton)->Press();
        EXPECT_EQ(tutorial->TutorialScene, p.page);
        EXPECT_EQ(Shown(tutorial->CloseButton), p.close) << p.page;
    }
    tutorial->CloseButton->Press();
    Run(30);
    EXPECT_TRUE(tap->Enabled());
    EXPECT_TRUE(timer->IsCounting());
    EXPECT_FALSE(tutorial->InTutorialCheck);
}

// --- the whole path, and a restart -------------------------------------------------------------

TEST_F(ScreensScenarioTest, BuyAndEquipABallTurnVolumeAndConsentDownAndFindThemAfterARestart) {
    // Enough for both purchases with some left: 900 - 300 - 500 = 100, the balance expected after
    // the restart.
    User().TotalDollar = 900;
    Prefs().SaveTable(User(), true);
    home->Shop->Press();
    Run(5);
    EXPECT_TRUE(home->InShopUI);
    EXPECT_EQ(shop->BallSelection, 0) << "the shop opens on the equipped ball";
    shop->NextButton->Press();
    shop->NextButton->Press();  // row 2, 300 dollars
    EXPECT_EQ(shop->BallSelection, 2);
    shop->UnlockButton->Press();
    shop->EquipButton->Press();
    // And the 500-dollar pitch.
    shop->FieldButton->Press();
    shop->NextButton->Press();
    // One press is enough, because the Field tab opens on the equipped pitch at row 8.
    EXPECT_EQ(shop->FieldSelection, 9);
    shop->UnlockButton->Press();
    shop->EquipButton->Press();
    Run(5);
    // The back key leaves the shop.
    script->PressKey(world->GetTime().UnscaledTime() + 0.05, engine::Key::Escape);
    Run(10);
    EXPECT_FALSE(home->InShopUI);

    home->Setting->Press();
    Run(5);
    options->SoundBar->SetValue(0.25f);
    options->SetActiveConsent(true);
    Run(2);
    // The switch has to show on before it is pressed, or the press would turn consent on and no
    // question would follow.
    ASSERT_TRUE(options->ConsentSetting->ControlIsOn());
    options->ConsentSetting->ToggleButton()->Press();
    Run(30);
    auto* question = world->FindFirst<Tromlet::PopupSelection>();
    ASSERT_TRUE(question && question->IsPopupActive());
    question->ConfirmButton->Press();
    Run(40);
    options->Back->Press();  // consent page -> list
    options->Back->Press();  // list -> home
    Run(5);
    EXPECT_FALSE(home->InOptionUI);

    // The same directory with a new world: whatever is found from here on was read back from
    // storage. The question pointer from above is no longer valid, while home, shop and options
    // were looked up again.
    Start();
    EXPECT_EQ(User().CurrentBall, shop->Items()[2].Itemid());
    EXPECT_TRUE(User().IsBallUnlock[2]);
    EXPECT_EQ(User().TotalDollar, 100);
    EXPECT_FLOAT_EQ(Device().BGM, 0.25f);
    // Must be a stored no, since an empty optional would not equal false.
    EXPECT_EQ(Device().IsConsentData, false);
    // The shop has not been opened since the restart, so the ball and the pitch got their looks
    // from the stored record at startup.
    EXPECT_EQ(shop->CurrentBallRender->material.picture, shop->BallSkin[2].picture);
    EXPECT_EQ(User().CurrentField, 1);
    for (auto& segment : shop->CurrentFieldRender) EXPECT_EQ(segment->sprite.GetPicture(), shop->FieldUsed[1].GetPicture());
}

}  // namespace
