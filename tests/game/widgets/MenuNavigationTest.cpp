/*
 * Checks how menu selectors are linked, moved between, clicked and marked, in the world set up by
 * navigation_test::NavigationWorld. The tests make selectors, link them singly or as a grid, press
 * keys and then look at which selector is active and how many clicks were counted. DefaultSelector
 * is tested on top of this as the part that picks the first selector of a menu. Open popups are
 * static state of PopupBase, so a test that changes it affects every selector in the world.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/widgets/DefaultSelector.h"
#include "game/widgets/HelperSelector.h"
#include "tests/game/widgets/NavigationTestWorld.h"

namespace {

using Tromlet::DefaultSelector;
using Tromlet::MenuSelector;
using Direction = Tromlet::Enum::SelectDirection;
using navigation_test::LinkOf;

// Adds nothing; it gives these tests a suite name of their own.
struct MenuNavigationTest : navigation_test::NavigationWorld {};

// --- SetSelectorBatch -----------------------------------------------------------------------

struct GridCase {
    int count;
    // Selectors per row, which is the number of columns.
    int row;
    // Per selector: the index linked left, right, up and down, -1 for none.
    std::vector<std::array<int, 4>> links;
};

class SelectorBatchTest : public navigation_test::NavigationWorld, public ::testing::WithParamInterface<GridCase> {};

TEST_P(SelectorBatchTest, LinksTheSelectorsAsAGridFilledRowByRow) {
    const GridCase& grid = GetParam();
    std::vector<engine::Ref<MenuSelector>> selectors;
    for (int i = 0; i < grid.count; ++i) selectors.emplace_back(&MakeSelector("S" + std::to_string(i)));
    Tromlet::Helper::SetSelectorBatch(selectors, grid.row);
    // Must keep the order of the four entries in GridCase::links, since d indexes both.
    const Direction directions[] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};
    for (int i = 0; i < grid.count; ++i)
        for (int d = 0; d < 4; ++d) {
            // -1 stands for no neighbour and is compared with a null link.
            int want = grid.links[i][d];
            EXPECT_EQ(LinkOf(*selectors[i], directions[d]), want < 0 ? nullptr : selectors[want].Get())
                << "selector " << i << ", direction " << Tromlet::Enum::Name(directions[d]);
        }
}

// Selector i sits in column i % row, with i - row above it and i + row below. In the grid of five,
// selector 2 has no down link because index 5 does not exist, and selector 4 has no right link
// although its column is not the last. With one column each selector is both first and last in its
// row, so none has a side link.
INSTANTIATE_TEST_SUITE_P(
    Grids, SelectorBatchTest,
    ::testing::Values(
        // Two rows of three.
        GridCase{6, 3, {{-1, 1, -1, 3}, {0, 2, -1, 4}, {1, -1, -1, 5}, {-1, 4, 0, -1}, {3, 5, 1, -1}, {4, -1, 2, -1}}},
        // A short last row: the selector above the gap has no down link.
        GridCase{5, 3, {{-1, 1, -1, 3}, {0, 2, -1, 4}, {1, -1, -1, -1}, {-1, 4, 0, -1}, {3, -1, 1, -1}}},
        // One column.
        GridCase{3, 1, {{-1, -1, -1, 1}, {-1, -1, 0, 2}, {-1, -1, 1, -1}}}));

TEST_F(MenuNavigationTest, SelectorBatchOnlySetsLinksAndRefusesAnEmptyRow) {
    MenuSelector& a = MakeSelector("A");
    MenuSelector& b = MakeSelector("B");
    MenuSelector& elsewhere = MakeSelector("Elsewhere");
    // A single row has no neighbours above, and the batch must then leave an existing up link
    // alone instead of clearing it.
    a.SetLink(Direction::Up, &elsewhere);
    Tromlet::Helper::SetSelectorBatch({&a, &b}, 2);
    EXPECT_EQ(LinkOf(a, Direction::Up), &elsewhere);
    EXPECT_EQ(LinkOf(a, Direction::Right), &b);
    EXPECT_THROW(Tromlet::Helper::SetSelectorBatch({&a, &b}, 0), std::invalid_argument);
    // SetLink only changes entries that Link already has, so with the list empty it throws instead
    // of adding one.
    a.Link.clear();
    EXPECT_THROW(a.SetLink(Direction::Left, &b), std::out_of_range);
}

// --- keys -----------------------------------------------------------------------------------

struct RowOfThree : MenuNavigationTest {
    // Declared before the selectors because their initialisers take pointers into it; members are
    // initialised in the order of declaration.
    int clicks[3] = {0, 0, 0};
    MenuSelector& left = MakeSelector("Left", &clicks[0]);
    MenuSelector& middle = MakeSelector("Middle", &clicks[1]);
    MenuSelector& right = MakeSelector("Right", &clicks[2]);
    MenuSelector& below = MakeSelector("Below");

    RowOfThree() {
        Tromlet::Helper::SetSelectorBatch({&left, &middle, &right}, 3);
        // A one-way link: nothing leads from below back up to the middle.
        middle.SetLink(Direction::Down, &below);
        // Gives the selectors their first frame before one of them is selected.
        Frames(1);
        middle.SetSelect(true, false);
    }
};

TEST_F(RowOfThree, AMoveSelectsTheNeighbourOnceAtTheEndOfTheFrame) {
    Press(engine::Key::Right);
    EXPECT_TRUE(right.IsSelectActive());
    EXPECT_FALSE(middle.IsSelectActive());
    Press(engine::Key::Right);  // nothing beyond the edge
    EXPECT_TRUE(right.IsSelectActive());
    // Two presses make two moves, from the right over the middle to the left.
    Press(engine::Key::Left);
    Press(engine::Key::Left);
    EXPECT_TRUE(left.IsSelectActive());
    EXPECT_FALSE(middle.IsSelectActive());
    // The left selector handles its keys before the middle one in a frame: a move made at once
    // would carry on to the right in the same frame.
    Press(engine::Key::Right);
    EXPECT_TRUE(middle.IsSelectActive());
    EXPECT_FALSE(right.IsSelectActive());
}

TEST_F(RowOfThree, LeftWinsOverDownAndArrowsWinOverTheConfirmKey) {
    // All three keys go down at the same moment, so the selector finds them in the same frame and
    // has to choose one.
    double now = world.GetTime().UnscaledTime();
    keys.PressKey(now, engine::Key::Down, kFrame * 0.5);
    keys.PressKey(now, engine::Key::Left, kFrame * 0.5);
    keys.PressKey(now, engine::Key::ControllerButton0, kFrame * 0.5);
    Frames(3);
    EXPECT_TRUE(left.IsSelectActive());
    EXPECT_FALSE(below.IsSelectActive());
    EXPECT_EQ(clicks[1], 0);
    // Pressed alone, the confirm key clicks the selector that is now marked, which shows that the
    // earlier press was dropped and not kept for later.
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 0);
}

TEST_F(RowOfThree, SelectorsOutsidePopupsWaitWhileAPopupIsOpenOrMoving) {
    // The first half blocks by the flag alone with an empty stack, the second by the stack alone
    // with the flag cleared. The checks after both halves cover the two of them, since a move or
    // click from either would still show.
    Tromlet::PopupBase::AlredyTriggerClose = true;
    Press(engine::Key::Right);
    Press(engine::Key::ControllerButton0);
    Tromlet::PopupBase::AlredyTriggerClose = false;
    engine::SceneObject& popupObject = world.CreateObject("Popup");
    Tromlet::PopupBase::PopupStack.emplace_back(&popupObject.Add<Tromlet::PopupBase>());
    Press(engine::Key::Right);
    EXPECT_TRUE(middle.IsSelectActive());
    EXPECT_EQ(clicks[1], 0);
    Tromlet::PopupBase::PopupStack.clear();
    Press(engine::Key::Right);
    EXPECT_TRUE(right.IsSelectActive());
}

TEST_F(MenuNavigationTest, PopupSelectorsActAtTheirStackDepthOrAlways) {
    int clicks = 0;
    MenuSelector& depthTwo = MakeSelector("DepthTwo", &clicks);
    depthTwo.IsForPopup = true;
    // With IsLastPopup off, the selector acts only while the number of open popups equals its
    // PopupStack, here 2.
    depthTwo.IsLastPopup = false;
    depthTwo.PopupStack = 2;
    Frames(1);
    depthTwo.SetSelect(true, false);
    engine::SceneObject& popups = world.CreateObject("Popups");
    auto& one = popups.Add<Tromlet::PopupBase>();
    Tromlet::PopupBase::PopupStack.emplace_back(&one);
    Tromlet::PopupBase::AlredyTriggerClose = true;  // popup selectors do not wait for transitions
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(clicks, 0);
    // Pushing the same popup twice is enough, as only the depth of the stack matters here.
    Tromlet::PopupBase::PopupStack.emplace_back(&one);
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(clicks, 1);
    // With IsLastPopup on, the depth is no longer compared: the click goes through even with no
    // popup open.
    depthTwo.IsLastPopup = true;
    Tromlet::PopupBase::PopupStack.clear();
    Press(engine::Key::ControllerButton0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(MenuNavigationTest, OffATvArrowsNeverMoveButConfirmStillClicksAMarkedSelector) {
    screen->IsAndroidTv = false;
    int clicks = 0;
    MenuSelector& a = MakeSelector("A", &clicks);
    MenuSelector& b = MakeSelector("B");
    a.SetLink(Direction::Right, &b);
    // Set directly on the marker object, because SetSelect does nothing off a TV, as the call on b
    // below shows.
    a.SelectObject->SetActive(true);  // the scene left its marker on
    Frames(1);
    Press(engine::Key::Right);
    EXPECT_TRUE(a.IsSelectActive());
    EXPECT_FALSE(b.IsSelectActive());
    b.SetSelect(true, true);
    EXPECT_FALSE(b.IsSelectActive());
    Press(engine::Key::ControllerButton0);
    // Confirm goes by the marker, so a is clicked although it was never selected through
    // SetSelect.
    EXPECT_EQ(clicks, 1);
}

// --- selecting ------------------------------------------------------------------------------

TEST_F(MenuNavigationTest, SelectingTellsTheListenersAndGrowsOverATenthOfASecond) {
    MenuSelector& a = MakeSelector("A");
    std::vector<bool> told;
    int selectActions = 0;
    a.OnSelect = [&](bool selected) { told.push_back(selected); };
    auto& scroller = world.CreateObject("Scroller").Add<engine::Button>();
    scroller.onClick.AddListener([&] { ++selectActions; });
    a.SelectAction = &scroller;
    // A rest size other than 1 shows that the growth is relative: 2 enlarged by a fifth is 2.4. It
    // is set before the first frame so that the selector takes it as its rest size.
    a.GetTransform().SetLocalScale({2, 2, 2});
    Frames(1);

    a.SetSelect(true, true);
    EXPECT_TRUE(a.IsSelectActive());
    EXPECT_EQ(selectActions, 1);
    EXPECT_EQ(a.GetTransform().LocalScale(), (engine::Vec3{2, 2, 2}));  // the first step is the rest size
    // Three frames catch the growth part of the way; the five after them complete it.
    Frames(3);
    EXPECT_GT(a.GetTransform().LocalScale().x, 2.0f);
    EXPECT_LT(a.GetTransform().LocalScale().x, 2.4f);
    Frames(5);
    EXPECT_EQ(a.GetTransform().LocalScale(), (engine::Vec3{2.4f, 2.4f, 2.4f}));

    a.SetSelect(true, false);  // already enlarged: no animation, not even its first step
    EXPECT_EQ(a.GetTransform().LocalScale(), (engine::Vec3{2.4f, 2.4f, 2.4f}));
    EXPECT_EQ(selectActions, 2);  // but every selecting fires the select action

    a.SetSelect(false, true);
    EXPECT_FALSE(a.IsSelectActive());
    EXPECT_EQ(selectActions, 2);  // deselecting does not
    Frames(8);
    EXPECT_EQ(a.GetTransform().LocalScale(), (engine::Vec3{2, 2, 2}));
    // Three SetSelect calls but two entries: the repeated selecting told the listener nothing.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(MenuNavigationTest, ASelectorSelectedWhenHiddenComesBackEnlarged) {
    MenuSelector& a = MakeSelector("A");
    Frames(1);
    a.SetSelect(true, false);
    Frames(10);
    a.Owner().SetActive(false);
    // The scale is overwritten while the selector cannot react, so coming back it has to restore
    // the enlarged size itself, 1.2 times the rest size of 1.
    a.GetTransform().SetLocalScale({1, 1, 1});  // the hidden screen was reset
    a.Owner().SetActive(true);
    Frames(10);
    EXPECT_NEAR(a.GetTransform().LocalScale().x, 1.2f, 1e-5f);
}

// --- DefaultSelector ------------------------------------------------------------------------

TEST_F(MenuNavigationTest, TheDefaultIsSelectedOnceTheGameScreenHasStarted) {
    screen->IsInitialize = false;
    MenuSelector& first = MakeSelector("First");
    MenuSelector& second = MakeSelector("Second");
    // Marked beforehand, to show that taking the default also deselects the others listed in
    // SetDefault.
    second.SelectObject->SetActive(true);
    engine::SceneObject& menu = world.CreateObject("Menu");
    // Kept inactive until SetDefault has been called, so the component does not wake without its
    // values.
    menu.SetActive(false);
    menu.Add<DefaultSelector>().SetDefault(&first, {&second});
    menu.SetActive(true);
    // Twelve frames without a started screen show that it goes on waiting and neither selects
    // early nor gives up.
    Frames(12);
    EXPECT_FALSE(first.IsSelectActive());
    screen->IsInitialize = true;
    // The selection may come some frames after the flag, so it gets seven.
    Frames(7);
    EXPECT_TRUE(first.IsSelectActive());
    EXPECT_FALSE(second.IsSelectActive());
}

TEST_F(MenuNavigationTest, ADefaultSelectorBuiltOnAStartedScreenSelectsWhenItIsEnabled) {
    MenuSelector& first = MakeSelector("First");
    MenuSelector& second = MakeSelector("Second");
    second.SelectObject->SetActive(true);
    world.RegisterTemplate("Menu", [&](engine::SceneObject& menu) {
        menu.Add<DefaultSelector>().SetDefault(&first, {&second});
    });
    // No frame is run after this: the selection has to happen while the menu is being
    // instantiated, or it would appear for a frame with the wrong selector marked.
    world.Instantiate("Menu");
    EXPECT_TRUE(first.IsSelectActive()) << "not selected on the frame it was enabled";
    EXPECT_FALSE(second.IsSelectActive());
}

TEST_F(MenuNavigationTest, OffATvTheDefaultSelectorSelectsNothing) {
    screen->IsAndroidTv = false;
    MenuSelector& first = MakeSelector("First");
    engine::SceneObject& menu = world.CreateObject("Menu");
    menu.SetActive(false);
    menu.Add<DefaultSelector>().SetDefault(&first, {});
    menu.SetActive(true);
    // The same twelve frames as in the waiting test, here on a started screen, so only the missing
    // TV keeps the default from being selected.
    Frames(12);
    EXPECT_FALSE(first.IsSelectActive());
}

}  // namespace
