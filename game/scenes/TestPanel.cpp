/*
 * Builds a column of buttons that set off popups, ads, the tutorial, the log viewer and a session
 * recording by hand, and logs how they end. BuildTestPanel lays out the panel and binds each
 * button to a TestPanel method through a Ref. The methods look up the service hub or the viewer at
 * the moment of the tap, so the panel can be built before those services exist. A missing hub
 * service raises a logic error, while a missing log viewer is ignored.
 */
#include "game/scenes/TestPanel.h"

#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/framework/Enum.h"
#include "game/framework/Manager.h"
#include "game/framework/Reporter.h"
#include "game/framework/ScreenBase.h"
#include "game/popups/PopupManager.h"
#include "game/services/AdsManager.h"
#include "game/tutorial/GuidedTour.h"
#include "game/tutorial/TutorialManager.h"

namespace Tromlet {

namespace {

constexpr engine::Color kPanelColor{0.05f, 0.05f, 0.08f, 0.75f};
constexpr engine::Color kButtonColor{0.30f, 0.30f, 0.36f, 1.0f};
constexpr engine::Vec2 kButtonSize{300, 64};
constexpr float kGap = 10;

PopupManager& Popups() {
    // Looked up anew for each tap instead of being kept, so a replaced or late hub is picked up.
    Manager* hub = Manager::GetInstance();
    if (!hub || !hub->Popup) throw std::logic_error("the test panel found no popup holder on the service hub");
    return *hub->Popup;
}

engine::Label& AddCaption(engine::SceneObject& parent, const std::string& text, int size) {
    engine::SceneObject& object = parent.GetScene().Create("Text", &parent);
    object.Add<engine::LayoutRect>().Stretch();
    auto& label = object.Add<engine::Label>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAlignment::MiddleCenter);
    label.raycastTarget = false;
    return label;
}

// The n-th button of the column, from the top.
void AddPanelButton(engine::SceneObject& panel, const char* name, int index, std::function<void()> action) {
    engine::SceneObject& object = panel.GetScene().Create(name, &panel);
    auto& rect = object.Add<engine::LayoutRect>();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta(kButtonSize);
    // The first button starts 70 below the panel's top, under the title, and each further one 74
    // lower, its height of 64 plus the gap of 10: index 1 is at 144 and index 9 at 736.
    rect.SetAnchoredPosition({0, -(70 + index * (kButtonSize.y + kGap))});
    auto& image = object.Add<engine::UiImage>();
    image.color = kButtonColor;
    auto& button = object.Add<engine::Button>();
    button.targetGraphic = &image;
    button.onClick.AddBoundListener(std::move(action));
    // The name serves as both the object's name and the visible caption.
    AddCaption(object, name, 34);
}

}  // namespace

// The popup and ad callbacks call this without capturing the panel, so a popup closed after the
// panel is gone can still write its line.
void TestPanel::Report(const std::string& what) { engine::Log::Info("[TestPanel] " + what); }

void TestPanel::ShowInfo() {
    Popups().Info().SetPhraseText("NoConnection").SetButtonListener([] { Report("info closed"); }).Show();
}

void TestPanel::ShowSelection() {
    Popups()
        .Selection()
        .SetPhraseText("ExitGame")
        .SetQuestionSize(30)
        .SetReverse(true)
        .SetConfirmListener([] { Report("selection confirmed"); })
        .SetRejectListener([] { Report("selection rejected"); })
        .Show();
}

void TestPanel::ShowNotification() {
    Popups()
        .Notification()
        .SetRewardText("+ $500")
        .SetIcon(Enum::Icon::TromletCoin)
        .SetButtonListener([] { Report("notification closed"); })
        .Show();
}

void TestPanel::ShowConflict() {
    Popups()
        .Conflict()
        .SetCoinText("1,250 dollars", "4,800 dollars")
        .SetButtonListener([] { Report("conflict: local kept"); }, [] { Report("conflict: server taken"); })
        .Show();
}

void TestPanel::ShowConsent() {
    // One callback receives either answer, unlike the selection popup with its separate confirm
    // and reject listeners.
    Popups().Consent().Show([](bool given) { Report(given ? "consent given" : "consent refused"); });
}

void TestPanel::ToggleLog() {
    // Without a viewer in the scene the tap does nothing, since the log is an aid and not a
    // service the panel depends on.
    if (Reporter* viewer = Reporter::Current()) viewer->Toggle();
}

void TestPanel::SaveRecording() { Reporter::SaveRecording(); }

void TestPanel::ShowInterstitial() {
    Manager* hub = Manager::GetInstance();
    if (!hub || !hub->Ads) throw std::logic_error("the test panel found no ads manager on the service hub");
    hub->Ads->ShowInterstitialAd([] { Report("interstitial closed"); });
}

void TestPanel::ShowRewarded() {
    Manager* hub = Manager::GetInstance();
    if (!hub || !hub->Ads) throw std::logic_error("the test panel found no ads manager on the service hub");
    // The reward and the closing are separate callbacks, so the log shows whether a closed video
    // also paid out.
    hub->Ads->ShowRewardedVideoAd([] { Report("rewarded video: reward given"); }, [] { Report("rewarded video closed"); });
}

void TestPanel::RunTutorial() {
    Manager* hub = Manager::GetInstance();
    if (!hub || !hub->Tutorial) throw std::logic_error("the test panel found no tutorial manager on the service hub");
    // The tour lives beside the manager, so it outlasts the panel hiding itself.
    engine::SceneObject& keeper = hub->Tutorial->Owner();
    GuidedTour* tour = keeper.Get<GuidedTour>();
    // Added on first use and found again later, so repeated taps do not pile up tours on the
    // manager's object.
    if (!tour) tour = &keeper.Add<GuidedTour>();
    // Start can refuse, and the result is logged because the screen alone might not show why
    // nothing happened.
    Report(tour->Start() ? "tutorial started" : "tutorial refused");
}

engine::SceneObject& BuildTestPanel(engine::SceneObject& parent) {
    engine::SceneObject& panel = parent.GetScene().Create("UnitTest", &parent);
    auto& rect = panel.Add<engine::LayoutRect>();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    // Must match the number of AddPanelButton calls below, whose indices run from 0 to 9; the
    // panel's height is worked out from it.
    const int buttons = 10;
    // Comes to 320 by 820: 300 plus a gap on each side, and 80 + 10 * 74. The last button ends at
    // 736 + 64 = 800, which leaves 20 below it.
    rect.SetSizeDelta({kButtonSize.x + 2 * kGap, 80 + buttons * (kButtonSize.y + kGap)});
    rect.SetAnchoredPosition({12, -120});
    panel.Add<engine::UiImage>().color = kPanelColor;

    auto& title = AddCaption(panel, "Test panel", 30);
    auto& titleRect = *title.Owner().Get<engine::LayoutRect>();
    // AddCaption stretches its label over the whole parent, so the title is pulled back to a strip
    // along the top, from 6 to 62 below the edge. That ends 8 above the first button.
    titleRect.SetAnchors({0, 1}, {1, 1});
    titleRect.SetOffsetMin({0, -62});
    titleRect.SetOffsetMax({0, -6});

    engine::Ref<TestPanel> self(&panel.Add<TestPanel>());
    // Wraps a method in a click handler. The handler resolves the Ref on each tap, so a panel
    // already destroyed is skipped instead of being called through a stale pointer.
    auto call = [self](void (TestPanel::*show)()) {
        return [self, show] {
            if (TestPanel* p = self.Get()) (p->*show)();
        };
    };
    AddPanelButton(panel, "Info", 0, call(&TestPanel::ShowInfo));
    AddPanelButton(panel, "Selection", 1, call(&TestPanel::ShowSelection));
    AddPanelButton(panel, "Notification", 2, call(&TestPanel::ShowNotification));
    AddPanelButton(panel, "Conflict", 3, call(&TestPanel::ShowConflict));
    AddPanelButton(panel, "Consent", 4, call(&TestPanel::ShowConsent));
    AddPanelButton(panel, "Log", 5, call(&TestPanel::ToggleLog));
    AddPanelButton(panel, "Interstitial", 6, call(&TestPanel::ShowInterstitial));
    AddPanelButton(panel, "Rewarded", 7, call(&TestPanel::ShowRewarded));
    AddPanelButton(panel, "Tutorial", 8, call(&TestPanel::RunTutorial));
    AddPanelButton(panel, "Record", 9, call(&TestPanel::SaveRecording));
    return panel;
}

}  // namespace Tromlet
