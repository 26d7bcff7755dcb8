/*
 * Checks the popup manager through its public calls: templates are built into popups under a hub
 * object, handed out, filled by chained setters, shown, and answered by button, tap, back key or
 * remote. Most checks rest on one contract: a hand-out resets the existing popup in place, so a
 * reference taken earlier shows the reset state. The notice icon and the consent callback outlast
 * that reset, and an open message makes the next one wait. Loading has to finish before a popup is
 * asked for; one fixture leaves that to the test, the one derived from it loads in its
 * constructor. Open popups sit on one shared stack, whose top takes the remote's keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Picture.h"
#include "engine/ui/Font.h"
#include "game/data/DataStatic.h"
#include "game/framework/AddressableManager.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupTemplates.h"
#include "tests/game/popups/PopupTestWorld.h"

namespace {

using namespace Tromlet;

// Entries are listed without outer braces. A phrase key is looked up under two prefixes:
// "Ads/NoFill" gives its title from "PopupTitle/Ads/NoFill" and its body from "Popup/Ads/NoFill".
// Button texts use the full key, such as "Popup/Yes".
const char* const kPhrases = R"(
    "PopupTitle/NoConnection": "No connection",
    "Popup/NoConnection": "Check your network and try again.",
    "PopupTitle/Ads/NoFill": "No video",
    "Popup/Ads/NoFill": "There is no video to watch right now.",
    "PopupTitle/ExitGame": "Leaving?",
    "Popup/ExitGame": "Do you want to quit the game?",
    "Popup/Ok": "OK",
    "Popup/Yes": "Yes",
    "Popup/No": "No",
    "Popup/YouGet": "You get",
    "Consent/AskConsent": "May {name} collect usage data? {name} never sells it."
)";

// The hub's popup holder, loaded from the committed catalogue through the address-keeping loader.
struct PopupManagerTest : popup_test::PopupWorld {
    // These references are initialised in the order they are declared, and the later ones use the
    // earlier: both components are added to hub, which must therefore come before them.
    engine::AssetLoader& loader = world.AddSystem<engine::AssetLoader>(world);
    engine::SceneObject& hub = world.CreateObject("Manager");
    AddressableManager& addressable = hub.Add<AddressableManager>();
    PopupManager& popups = hub.Add<PopupManager>();

    // The check is EXPECT because the ASSERT macros return from the function and cannot be used in
    // a constructor. A catalogue that fails to load marks the test failed but lets it run on.
    PopupManagerTest() {
        UsePhrases(kPhrases);
        EXPECT_TRUE(loader.LoadCatalogue());
    }
    // Loading is spread over frames, so the task is driven by hand. The limit of ten frames turns
    // a load that never ends into a failure instead of a hang. The ASSERT leaves this helper and
    // not the calling test, and Result is read only from a finished task.
    void Load() {
        engine::Task<void> load = popups.LoadAssetAsync(addressable);
        for (int i = 0; i < 10 && !load.IsDone(); ++i) Frames(1);
        ASSERT_TRUE(load.IsDone());
        load.Result();
    }
    static std::string Text(const engine::Ref<engine::Label>& label) { return label->Text(); }
};

// Templates are registered before loading, since a popup without one is not built. Names are
// compared as a sequence, so a changed load order fails here just as a missing popup does.
TEST_F(PopupManagerTest, LoadsTheCanvasUnderTheHubAndThePopupsUnderItInOrder) {
    RegisterPopupTemplates(world);
    Load();
    engine::SceneObject* popupCanvas = popups.Canvas();
    ASSERT_NE(popupCanvas, nullptr);
    EXPECT_EQ(popupCanvas->Parent(), &hub);
    std::vector<std::string> names;
    for (size_t i = 0; i < popupCanvas->ChildCount(); ++i) names.push_back(popupCanvas->Child(i).Name());
    EXPECT_EQ(names, (std::vector<std::string>{"PopupInfo", "PopupSelection", "PopupNotification", "PopupConflict",
                                               "PopupConsent", "PopupPolicy"}));
    EXPECT_FALSE(popups.Info().IsPopupActive());
    EXPECT_FALSE(popups.Consent().IsPopupActive());
    ASSERT_TRUE(popups.HasPolicy());
    EXPECT_FALSE(popups.Policy().IsPopupActive());
}

// A template is left out for some popups, so their build fails while the load itself still
// finishes. The failure is written to the log, and asking for such a popup later throws instead of
// returning an unusable reference.
TEST_F(PopupManagerTest, APopupThatDoesNotBuildIsLoggedAndCannotBeHandedOut) {
    world.RegisterTemplate("PopupCanvas", BuildPopupCanvas);
    world.RegisterTemplate("PopupInfo", BuildPopupInfo);
    world.RegisterTemplate("PopupConsent", BuildPopupConsent);
    // Has to exist before Load, because the messages are written while loading runs.
    engine::LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains("PopupSelection"));
    EXPECT_TRUE(log.Contains("PopupConflict"));
    EXPECT_THROW(popups.Selection(), std::logic_error);
    EXPECT_THROW(popups.Policy(), std::logic_error);
    EXPECT_NO_THROW(popups.Info());
    EXPECT_NO_THROW(popups.Consent());  // the steps after a failure still ran
}

// Base for the tests that need all popups built. Googletest makes a new fixture for each test, so
// settings made on a popup in one test do not reach the next.
struct HandOutTest : PopupManagerTest {
    HandOutTest() {
        RegisterPopupTemplates(world);
        Load();
    }
};

// One row of the table: the key without its prefix, and the two texts expected from it.
struct PhraseCase {
    std::string key;
    std::string title;
    std::string body;
};

// Takes WithParamInterface next to the fixture, which is how googletest adds parameters to a
// fixture that is already a test class.
class PhraseTextTest : public HandOutTest, public ::testing::WithParamInterface<PhraseCase> {};

// One key fills both texts of a popup. The info popup's button is not part of the phrase and keeps
// the "OK" it had from the hand-out.
TEST_P(PhraseTextTest, InfoAndSelectionTakeTheTitleAndBodyKeysOfThePhrase) {
    const PhraseCase& c = GetParam();
    PopupInfo& info = popups.Info().SetPhraseText(c.key);
    EXPECT_EQ(Text(info.TitleText), c.title);
    EXPECT_EQ(Text(info.InfoText), c.body);
    EXPECT_EQ(Text(info.CloseButtonText), "OK");

    PopupSelection& selection = popups.Selection().SetPhraseText(c.key);
    EXPECT_EQ(Text(selection.TitleText), c.title);
    EXPECT_EQ(Text(selection.QuestionText), c.body);
}

// The second row has a slash inside the key itself, which must survive the prefixing. The last row
// has no entry in the table and must give empty texts, not the key.
INSTANTIATE_TEST_SUITE_P(
    Keys, PhraseTextTest,
    ::testing::Values(PhraseCase{"NoConnection", "No connection", "Check your network and try again."},
                      PhraseCase{"Ads/NoFill", "No video", "There is no video to watch right now."},
                      PhraseCase{"ExitGame", "Leaving?", "Do you want to quit the game?"},
                      PhraseCase{"NotInTheTable", "", ""}));

TEST_F(HandOutTest, AHandOutResetsTextsAndKeepsOnlyTheTemplateBoundActions) {
    int stale = 0;
    // Title, body, button text and listener are all changed from their defaults, so that each of
    // them has something to lose at the next hand-out.
    PopupInfo& info = popups.Info().SetPhraseText("NoConnection").SetButtonText("Popup/Yes");
    info.SetButtonListener([&] { ++stale; }).Show();
    Settle();
    // An open message is never reset under its caller: the next one waits for it to close.
    info.Close();
    Settle();

    PopupInfo& again = popups.Info();
    EXPECT_EQ(&again, &info);  // one instance, reset in place
    EXPECT_EQ(Text(again.TitleText), "");
    EXPECT_EQ(Text(again.InfoText), "");
    EXPECT_EQ(Text(again.CloseButtonText), "OK");
    // The count covers listeners added by callers. The action bound by the template is not in it,
    // so zero here agrees with a button that still closes.
    EXPECT_EQ(again.CloseButton->onClick.ListenerCount(), 0u);
    again.CloseButton->Press();  // the bound Close still works
    EXPECT_EQ(stale, 0);
    EXPECT_FALSE(again.IsPopupActive());

    int local = 0, server = 0;
    // The listeners are set on one hand-out and the buttons pressed after the next. Both counters
    // only go up, so a sum of 0 proves that neither listener ran.
    popups.Conflict().SetCoinText("120", "4500").SetButtonListener([&] { ++local; }, [&] { ++server; });
    PopupConflict& conflict = popups.Conflict();
    EXPECT_EQ(Text(conflict.CoinTextLocal), "");
    conflict.ButtonLocal->Press();
    conflict.ButtonServer->Press();
    EXPECT_EQ(local + server, 0);

    int confirmed = 0;
    // Both listeners raise the same counter, so one check covers the two buttons.
    popups.Selection().SetConfirmListener([&] { ++confirmed; }).SetRejectListener([&] { ++confirmed; });
    PopupSelection& selection = popups.Selection();
    selection.ConfirmButton->Press();
    selection.RejectButton->Press();
    EXPECT_EQ(confirmed, 0);

    PopupNotification& notification = popups.Notification().SetRewardText("+500").SetTitleText("Popup/Ok");
    notification.SetButtonListener([&] { ++stale; });
    // Called just for its reset. The reference from the hand-out before still names the same
    // popup, so the checks below read the cleared state through it.
    popups.Notification();
    EXPECT_EQ(Text(notification.TitleText), "You get");
    EXPECT_EQ(Text(notification.RewardText), "");
    EXPECT_EQ(notification.CloseButton->onClick.ListenerCount(), 0u);
}

// A listener is not used up by a press: two presses count 2. The popup is never shown here, and
// its buttons run their listeners all the same.
TEST_F(HandOutTest, ACallersListenerRunsOnEveryPressUntilTheNextHandOut) {
    int presses = 0;
    PopupInfo& info = popups.Info().SetButtonListener([&] { ++presses; }).SetButtonListener(nullptr);
    EXPECT_EQ(info.CloseButton->onClick.ListenerCount(), 1u);  // the empty action added nothing
    info.CloseButton->Press();
    info.CloseButton->Press();
    EXPECT_EQ(presses, 2);

    int local = 0;
    // Either side of the pair may be empty on its own; the server button then has no listener
    // while the local one works.
    PopupConflict& conflict = popups.Conflict().SetButtonListener([&] { ++local; }, nullptr);
    EXPECT_EQ(conflict.ButtonServer->onClick.ListenerCount(), 0u);
    conflict.ButtonLocal->Press();
    EXPECT_EQ(local, 1);
}

// Reversing swaps the places of the two buttons. The hand-out must undo that together with the
// window size and the question size, or the next caller would inherit the layout of the last one.
TEST_F(HandOutTest, SelectionDefaultsAndTheReversedButtonPlaces) {
    PopupSelection& selection = popups.Selection();
    EXPECT_EQ(selection.Background->Size(), (engine::Vec2{567, 490}));
    EXPECT_EQ(selection.QuestionText->BestFitMaxSize(), 35);
    EXPECT_EQ(Text(selection.ConfirmText), "Yes");
    EXPECT_EQ(Text(selection.RejectText), "No");

    auto place = [](const engine::Ref<engine::Button>& button) {
        return button->Get<engine::LayoutRect>()->AnchoredPosition();
    };
    // The two places are copied before anything is reversed, so all later comparisons are against
    // the starting layout: reject on the left, confirm on the right.
    const engine::Vec2 left = selection.Positions[0]->AnchoredPosition();
    const engine::Vec2 right = selection.Positions[1]->AnchoredPosition();
    EXPECT_EQ(place(selection.RejectButton), left);
    EXPECT_EQ(place(selection.ConfirmButton), right);

    selection.SetReverse(true).SetBackgroundSize(600, 650).SetQuestionSize(30);
    EXPECT_EQ(place(selection.ConfirmButton), left);
    EXPECT_EQ(place(selection.RejectButton), right);
    EXPECT_EQ(selection.Background->Size(), (engine::Vec2{600, 650}));

    popups.Selection();
    EXPECT_EQ(place(selection.RejectButton), left);
    EXPECT_EQ(place(selection.ConfirmButton), right);
    EXPECT_EQ(selection.Background->Size(), (engine::Vec2{567, 490}));
    EXPECT_EQ(selection.QuestionText->BestFitMaxSize(), 35);
}

// The static data is created after the popups were loaded, so the setters have to look it up when
// they are called and not while loading.
TEST_F(HandOutTest, TheQuestionFontAndTheNoticeIconComeFromTheStaticData) {
    // Must differ from the default font's path, because the path is how the checks tell which face
    // is in use.
    const std::string display = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    DataStatic& data = world.CreateObject("DataStatic").Add<DataStatic>();
    data.FontData[Enum::Font::SuperMario256] = std::make_shared<FontAsset>(display);
    data.FontData[Enum::Font::Arial] = std::make_shared<FontAsset>(engine::Font::DefaultPath());
    data.FontData[Enum::Font::Calibri] = nullptr;  // did not load
    auto coin = std::make_shared<engine::Picture>(64, 64, engine::Rgba8{250, 200, 40, 255});
    data.IconSpriteData[Enum::Icon::TromletCoin] = std::make_shared<PictureAsset>(coin);

    PopupSelection& selection = popups.Selection();
    // The question is body text: the one text face, not the display face of titles.
    EXPECT_EQ(selection.QuestionText->GetFont()->Path(), engine::Font::DefaultPath());
    selection.SetQuestionFont(Enum::Font::SuperMario256);
    EXPECT_EQ(selection.QuestionText->GetFont()->Path(), display);
    selection.SetQuestionFont(Enum::Font::Calibri);
    EXPECT_EQ(selection.QuestionText->GetFont()->Path(), display) << "a face that did not load changes nothing";
    popups.Selection();
    EXPECT_EQ(selection.QuestionText->GetFont()->Path(), engine::Font::DefaultPath());

    PopupNotification& notification = popups.Notification().SetIcon(Enum::Icon::TromletCoin);
    EXPECT_TRUE(notification.Icon->sprite.Valid());
    // The picture is left out of the reset, unlike the texts. A caller that sets no icon shows the
    // one set before it.
    popups.Notification();
    EXPECT_TRUE(notification.Icon->sprite.Valid()) << "the icon keeps its last picture";
}

// Confirm starts on the right, so its Left link leads to reject. On a phone the links and the
// default selection stay as they were, even though reversing is asked for.
TEST_F(HandOutTest, OnAPhoneReversingChangesNoMenuLinksAndNoDefaultSelection) {
    PopupSelection& selection = popups.Selection();
    MenuSelector& confirm = *selection.Selectors[0];
    MenuSelector& reject = *selection.Selectors[1];
    // Gives null when a selector has no link in that direction, which lets the checks prove that a
    // link is absent.
    auto linkOf = [](MenuSelector& s, Enum::SelectDirection d) {
        for (auto& link : s.Link)
            if (link.Direction == d) return link.Selector.Get();
        return static_cast<MenuSelector*>(nullptr);
    };
    selection.SetReverse(true);
    EXPECT_EQ(linkOf(confirm, Enum::SelectDirection::Left), &reject);
    EXPECT_EQ(linkOf(confirm, Enum::SelectDirection::Right), nullptr);
    EXPECT_EQ(linkOf(reject, Enum::SelectDirection::Right), &confirm);
    EXPECT_EQ(selection.DefaultSelector->Default.Get(), &confirm);
}

// The screen mode is set before the hand-out, so reversing works on the links as well. Confirm
// then sits on the left: its Right link must lead to reject and its old Left link must be gone, or
// the remote would move against the picture.
TEST_F(HandOutTest, OnATvReversingRelinksTheButtonsAndTheRightOneIsPreselected) {
    UseGameScreen(true);
    PopupSelection& selection = popups.Selection();
    MenuSelector& confirm = *selection.Selectors[0];
    MenuSelector& reject = *selection.Selectors[1];
    using D = Enum::SelectDirection;
    auto linkOf = [](MenuSelector& s, D d) {
        for (auto& link : s.Link)
            if (link.Direction == d) return link.Selector.Get();
        return static_cast<MenuSelector*>(nullptr);
    };

    selection.SetReverse(true);
    EXPECT_EQ(linkOf(confirm, D::Right), &reject);
    EXPECT_EQ(linkOf(confirm, D::Left), nullptr);
    EXPECT_EQ(linkOf(reject, D::Left), &confirm);
    EXPECT_EQ(linkOf(reject, D::Right), nullptr);
    EXPECT_EQ(selection.DefaultSelector->Default.Get(), &reject);
    ASSERT_EQ(selection.DefaultSelector->Others.size(), 1u);
    EXPECT_EQ(selection.DefaultSelector->Others[0].Get(), &confirm);

    // The hand-out puts it back: confirm on the right, and selected when the popup opens.
    int confirmed = 0;
    // The selectors taken above stay valid, since the hand-out relinks the same buttons and does
    // not build new ones.
    popups.Selection().SetConfirmListener([&] { ++confirmed; }).Show();
    EXPECT_EQ(linkOf(confirm, D::Left), &reject);
    EXPECT_EQ(linkOf(confirm, D::Right), nullptr);
    EXPECT_EQ(linkOf(reject, D::Right), &confirm);
    EXPECT_EQ(linkOf(reject, D::Left), nullptr);
    // Selection is checked after the opening has settled.
    Settle();
    EXPECT_TRUE(confirm.IsSelectActive());
    EXPECT_FALSE(reject.IsSelectActive());

    // The remote: left to the reject button, right back, confirm presses yes.
    Press(engine::Key::Left);
    EXPECT_TRUE(reject.IsSelectActive());
    Press(engine::Key::Right);
    EXPECT_TRUE(confirm.IsSelectActive());
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(selection.IsPopupActive());
}

// Answers three popups in turn with the remote alone, and checks that the stack is empty after the
// first and the last.
TEST_F(HandOutTest, OnATvTheRemoteAnswersPopupsTheBackKeyCannotClose) {
    UseGameScreen(true);
    std::vector<bool> answers;
    popups.Consent().Show([&](bool given) { answers.push_back(given); });
    Settle();
    Press(engine::Key::Left);  // from Agree, preselected on the right, to No
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(PopupBase::PopupStack.empty());

    int local = 0, server = 0;
    popups.Conflict().SetButtonListener([&] { ++local; }, [&] { ++server; }).Show();
    Settle();
    // No arrow key comes first, so this shows that the server side is the one preselected in the
    // conflict popup.
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(server, 1);
    EXPECT_EQ(local, 0);

    // Lets the closing transition end before the next popup is opened, as keys pressed during it
    // are ignored.
    Settle();
    int closed = 0;
    popups.Info().SetButtonListener([&] { ++closed; }).Show();
    Settle();
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(PopupBase::PopupStack.empty());
}

// The consent question's policy link is one step up from either answer. A popup opened over the
// question takes the remote's keys: the question's own selection, still marked under it, answers
// nothing until that popup has closed.
TEST_F(HandOutTest, OnATvThePolicyLinkIsUpFromTheAnswersAndAPopupOverTheQuestionTakesTheKeys) {
    UseGameScreen(true);
    std::vector<bool> answers;
    PopupConsent& consent = popups.Consent();
    consent.Show([&](bool given) { answers.push_back(given); });
    Settle();
    auto* agree = consent.Owner().Find("Content/Window/Panel/AgreeButton")->Get<MenuSelector>();
    auto* link = consent.PolicyButton->Owner().Get<MenuSelector>();
    ASSERT_TRUE(agree && link);
    EXPECT_TRUE(agree->IsSelectActive());
    EXPECT_FALSE(link->IsSelectActive());
    Press(engine::Key::Up);
    EXPECT_TRUE(link->IsSelectActive());
    EXPECT_FALSE(agree->IsSelectActive());
    Press(engine::Key::Down);
    EXPECT_TRUE(agree->IsSelectActive());
    Press(engine::Key::Left);
    Press(engine::Key::Up);
    EXPECT_TRUE(link->IsSelectActive()) << "from No, thanks too";
    // Down from the link leads to Agree, also when the link was reached from No. That is why the
    // confirm at the end of the test answers true.
    Press(engine::Key::Down);

    int closed = 0;
    popups.Info().SetButtonListener([&] { ++closed; }).Show();
    Settle();
    ASSERT_EQ(StackSize(), 2u);
    EXPECT_GT(Top()->Owner().SiblingIndex(), consent.Owner().SiblingIndex()) << "the message is drawn over the question";
    Press(engine::Key::Right);  // the question's selection stays where it was
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(answers.empty()) << "the confirm that closed the message answered the question too";
    Settle();
    // With the message gone the question is on top again, and the same key that closed the message
    // now answers it.
    ASSERT_EQ(Top(), &consent);
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST_F(HandOutTest, AHandOutWhileTheMessageIsOpenWaitsAndTakesNothingFromIt) {
    std::vector<std::string> closed;
    PopupInfo& info = popups.Info().SetPhraseText("NoConnection").SetButtonListener([&] { closed.push_back("first"); });
    info.Show();
    Settle();
    // Sets a different title, button text and listener while the first message is open. None of
    // them may show up in the open message or in the one that waits behind it.
    popups.Info().SetPhraseText("ExitGame").SetButtonText("Popup/Yes").SetButtonListener([&] {
        closed.push_back("second");
    });
    // Handed out and set but never shown: it is dropped with the next hand-out.
    popups.Info().SetPhraseText("Ads/NoFill").Show();
    // Three hand-outs leave one waiting: the first is open, the second was never shown and is
    // dropped, the third is shown and queued. The open message keeps its own texts meanwhile.
    EXPECT_EQ(info.WaitingCount(), 1u);
    EXPECT_EQ(Text(info.TitleText), "No connection");
    EXPECT_EQ(Text(info.CloseButtonText), "OK");

    // Closing the open message brings up the waiting one in the same popup object, which is why
    // info now reads the third message's title.
    info.CloseButton->Press();
    Settle();
    ASSERT_TRUE(info.IsPopupActive());
    EXPECT_EQ(Text(info.TitleText), "No video");
    EXPECT_EQ(Text(info.CloseButtonText), "OK");
    info.CloseButton->Press();
    Settle();
    EXPECT_FALSE(info.IsPopupActive());
    EXPECT_EQ(info.WaitingCount(), 0u);
    // The third message set no listener, so its press adds nothing. A second "first" would mean
    // that the listener was carried over from the message before.
    EXPECT_EQ(closed, std::vector<std::string>{"first"});
}

TEST_F(HandOutTest, OnATvAConfirmKeyDuringTheClosingPressesNothingAgain) {
    UseGameScreen(true);
    int closed = 0;
    PopupInfo& info = popups.Info().SetButtonListener([&] { ++closed; });
    info.Show();
    Settle();
    // The popup counts as inactive as soon as it is answered, while its transition still runs.
    // There must be no Settle between the two presses, or the second would come after the
    // transition and test nothing.
    Press(engine::Key::ControllerButton0);
    ASSERT_FALSE(info.IsPopupActive());
    Press(engine::Key::ControllerButton0);  // the closing transition is still under way
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(PopupBase::PopupStack.empty());
}

// Unlike button listeners, the callback given to Show is kept by the popup and is not cleared by a
// hand-out. The name is filled in at both places where the phrase has {name}.
TEST_F(HandOutTest, TheConsentQuestionNamesTheGameAndTheAnswerGoesToTheStoredCallback) {
    PopupConsent& consent = popups.Consent();
    EXPECT_EQ(Text(consent.QuestionText), "May Kickvane collect usage data? Kickvane never sells it.");

    std::vector<bool> answers;
    consent.SetConsent(true);  // nothing stored yet: nothing happens
    consent.Show([&](bool given) { answers.push_back(given); });
    Settle();
    engine::SceneObject& agree = *consent.Owner().Find("Content/Window/Panel/AgreeButton");
    Tap(agree);
    EXPECT_FALSE(consent.IsPopupActive());
    EXPECT_EQ(StackSize(), 0u);
    EXPECT_EQ(answers, (std::vector<bool>{true}));

    // The callback outlives the answer and the next hand-out.
    popups.Consent();
    Settle();
    // Answers directly on a closed popup. The stored callback runs again, so the list grows from
    // one entry to two.
    consent.SetConsent(false);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

// The callback opens a message while the question is still being answered. Closing the question
// must take the question itself off the stack and not whatever is on top by then.
TEST_F(HandOutTest, TheConsentAnswerCanOpenTheNextPopupWithoutItBeingPopped) {
    PopupConsent& consent = popups.Consent();
    consent.Show([&](bool) { popups.Info().SetPhraseText("NoConnection").Show(); });
    Settle();
    PressBack();  // no close button: the back key cannot skip the question
    EXPECT_TRUE(consent.IsPopupActive());
    consent.Owner().Find("Content/Window/Panel/DisagreeButton")->Get<engine::Button>()->Press();
    // Checked at once, without settling: the question has already left the stack and the message
    // is the one entry.
    ASSERT_EQ(StackSize(), 1u);
    // Asking for the message while it is open returns the same object, so its address can be
    // compared with the top of the stack.
    EXPECT_EQ(Top(), &popups.Info());
}

}  // namespace
