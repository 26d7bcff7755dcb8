/*
 * Drives the visible aids of the guided tutorial: text box, arrow, lifted controls, mask and click
 * layer. The step number lives in the TutorialManager; arrows and highlights listen to its
 * OnChangeStep while enabled and compare their own steps with it, while clicks and triggers ask it
 * to move on. After a step change a matching control moves under the tutorial canvas one frame
 * later, and the arrow reads its target two frames later. Anchors and positions hold only in the
 * space of a rectangle's parent, so the order of reparenting and copying matters.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/framework/Manager.h"
#include "game/popups/PopupLook.h"
#include "game/popups/Translate.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialCheckTrigger.h"
#include "game/tutorial/TutorialHighlight.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMask.h"
#include "game/tutorial/TutorialOverlay.h"

namespace Tromlet {

namespace {

// Null when there is no hub or the hub has no tutorial, so callers test the result before use.
TutorialManager* Tutorial() {
    Manager* hub = Manager::GetInstance();
    return hub ? hub->Tutorial.Get() : nullptr;
}

bool Contains(const std::vector<int>& steps, int step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

}  // namespace

// --- box -----------------------------------------------------------------------------------------

void TutorialBox::OnCreate() {
    if (Overlay) _overlayImage = Overlay->Get<engine::UiImage>();
    // ShowWithoutOverlay sets this alpha to 0; the value kept here lets the next Show bring the
    // dimming back.
    if (_overlayImage) _overlayAlpha = _overlayImage->color.a;
}

void TutorialBox::Show(Position position) {
    auto index = static_cast<size_t>(position);
    // A missing placement is logged but does not stop the box: it opens where it last stood.
    if (index < Location.size() && Location[index] && BoxRect) {
        const engine::LayoutRect& place = *Location[index];
        BoxRect->SetAnchors(place.AnchorMin(), place.AnchorMax());
        BoxRect->SetAnchoredPosition(place.AnchoredPosition());
    } else {
        engine::Log::Error("[Tutorial] The box has no placement " + std::to_string(index));
    }
    TutorialManager* tutorial = Tutorial();
    if (Text && tutorial) Text->SetText(Translate("Tutorial/" + std::to_string(tutorial->CurrentStep())));
    // A box last shown without its animation plays and dims again.
    if (Animator) Animator->SetEnabled(true);
    if (_overlayImage) _overlayImage->color.a = _overlayAlpha;
    ActivatePopup();
}

void TutorialBox::ShowWithoutOverlay(Position position) {
    // Show comes first because it enables the animator and restores the dimming, both of which are
    // undone below.
    Show(position);
    if (Animator) {
        // Left in the open state, so the next hide plays the closing from there.
        Animator->Play("Open");
        Animator->SetEnabled(false);
    }
    // The open pose at once, as the opening would have left it.
    if (Content) {
        Content->Owner().SetActive(true);
        Content->SetAlpha(1);
    }
    if (Window) Window->GetTransform().SetLocalScale({PopupLook::WINDOW_SCALE, PopupLook::WINDOW_SCALE, 1});
    if (_overlayImage) _overlayImage->color.a = 0;
    // Without the animation nothing would report the end of the opening, and the back key would
    // stay ignored.
    Sync();
}

void TutorialBox::Hide() {
    if (!IsPopupActive()) return;
    // ShowWithoutOverlay may have left the animator off; it must run again before the closing
    // starts.
    if (Animator) Animator->SetEnabled(true);
    DeactivatePopup();
}

void TutorialBox::DeactivatePopup() {
    // The base closes whatever entry is on top: put this box's own entry there first.
    std::erase_if(PopupStack, [this](const engine::Ref<PopupBase>& p) { return p.Get() == this; });
    PopupStack.emplace_back(this);
    PopupBase::DeactivatePopup();
}

void TutorialBox::OnClickBox() {
    TutorialManager* tutorial = Tutorial();
    // The click sounds only when CheckNextStep returns true.
    if (!tutorial || !tutorial->CheckNextStep(tutorial->CurrentStep())) return;
    if (Manager* hub = Manager::GetInstance(); hub && hub->Audio) hub->Audio->PlayOneShot(Enum::Sound::ClickButton);
}

// --- arrow ---------------------------------------------------------------------------------------

void TutorialArrow::Show(const engine::LayoutRect& target, Direction direction) {
    engine::Vec2 pivot = target.Pivot();
    engine::Vec2 size = target.Size();
    engine::Vec2 at = target.AnchoredPosition();
    // Moves from the target's pivot to its horizontal centre. With pivot.x 0, width 200 and
    // position 50 the arrow goes to 50 + 100 = 150; with pivot.x 1 it goes left by half the width.
    float b = pivot.x == 0 ? 1.0f : pivot.x == 1 ? -1.0f : 0.0f;
    float d = direction == Direction::Top ? -1.0f : 1.0f;
    if (Rect) {
        Rect->SetAnchors(target.AnchorMin(), target.AnchorMax());
        Rect->SetSize(size);
        // With a centred pivot, height 100 and Offset.y 24, the arrow's centre lies 24 + 50 = 74
        // above the target's position, or 74 below it for Top, where the picture is also flipped
        // to point up.
        Rect->SetAnchoredPosition({Offset.x + b * (size.x * 0.5f) + at.x, d * Offset.y + d * (size.y * pivot.y) + at.y});
    }
    if (Picture) Picture->Owner().GetTransform().SetLocalScale({1, d, 1});
    _pointing = d;
    Owner().SetActive(true);
}

void TutorialArrow::Hide() { Owner().SetActive(false); }

void TutorialArrow::OnFrame() {
    if (!Picture) return;
    constexpr float kBob = 12;          // canvas units
    constexpr double kBobsPerSecond = 1.5;
    // The absolute sine repeats every half turn, so multiplying by pi gives 1.5 bobs a second,
    // each swinging up to 12 units away from the target. Unscaled time keeps it moving when the
    // game's time scale is 0.
    double phase = GetWorld().GetTime().UnscaledTime() * kBobsPerSecond * 3.14159265358979;
    Picture->SetAnchoredPosition({0, _pointing * kBob * static_cast<float>(std::abs(std::sin(phase)))});
}

engine::LayoutRect* TutorialArrow::Canvas() {
    // Only a found canvas is kept; until then each call looks again.
    if (!_canvas)
        if (TutorialManager* tutorial = Tutorial(); tutorial && tutorial->Parent)
            _canvas = tutorial->Parent->Get<engine::LayoutRect>();
    return _canvas.Get();
}

void TutorialArrowSelect::OnEnabled() {
    _tutorial = Tutorial();
    if (!_tutorial) return;
    engine::Ref<TutorialArrowSelect> self(this);
    _listener = _tutorial->OnChangeStep.AddListener([self] {
        if (self) self->SetArrow();
    });
}

void TutorialArrowSelect::OnDisabled() {
    // Removed from the manager stored in OnEnabled, so that the listener id goes back to the one
    // that issued it.
    if (_tutorial && _listener) _tutorial->OnChangeStep.RemoveListener(_listener);
    _listener = 0;
}

void TutorialArrowSelect::SetArrow() {
    if (_tutorial && Step == _tutorial->CurrentStep()) StartRoutine(ShowArrowRoutine(), "TutorialArrowSelect.Show");
}

engine::Routine TutorialArrowSelect::ShowArrowRoutine() {
    // LiftRoutine waits one frame, so after two a control lifted by the same step change is
    // already on the canvas and its rectangle is read in that space.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // The step may have moved on meanwhile: then the arrow stays hidden.
    if (!_tutorial || Step != _tutorial->CurrentStep() || !Rect) co_return;
    if (TutorialArrow* arrow = _tutorial->Arrow()) arrow->Show(*Rect, Direction);
}

// --- highlight -----------------------------------------------------------------------------------

void TutorialHighlight::OnEnabled() {
    _tutorial = Tutorial();
    if (!_tutorial) return;
    engine::Ref<TutorialHighlight> self(this);
    _listener = _tutorial->OnChangeStep.AddListener([self] {
        if (self) self->CheckHighlight();
    });
}

void TutorialHighlight::OnDisabled() {
    if (_tutorial && _listener) _tutorial->OnChangeStep.RemoveListener(_listener);
    _listener = 0;
}

void TutorialHighlight::OnFirstFrame() {
    _isChange = false;
    _childIndex = Owner().SiblingIndex();
    if (Rect) _originPosition = Rect->AnchoredPosition();
}

bool TutorialHighlight::IsMyStep() const {
    return _tutorial && _tutorial->IsInitialize() && Contains(Steps, _tutorial->CurrentStep());
}

void TutorialHighlight::NextStep() {
    if (IsMyStep()) _tutorial->NextStep();
}

void TutorialHighlight::CheckNextStep() {
    if (!IsMyStep()) return;
    _tutorial->Hide();
    // The control goes home and _isChange is cleared before the manager may announce a new step,
    // so CheckHighlight does not send it back a second time.
    SetOriginParent();
    _tutorial->CheckNextStep(_tutorial->CurrentStep());
}

void TutorialHighlight::SetOriginParent() {
    if (Parent) {
        if (Rect)
            Rect->SetParent(Parent.Get(), true);
        else
            Owner().SetParent(Parent.Get(), true);
        Owner().SetSiblingIndex(_childIndex);
        // Set after the reparenting, because the recorded position is relative to the home parent.
        if (Rect) Rect->SetAnchoredPosition(_originPosition);
    }
    _isChange = false;
}

void TutorialHighlight::CheckHighlight() {
    if (_tutorial && Contains(Steps, _tutorial->CurrentStep()))
        StartRoutine(LiftRoutine(), "TutorialHighlight.Lift");
    else if (_isChange)
        SetOriginParent();
}

engine::Routine TutorialHighlight::LiftRoutine() {
    co_await engine::NextFrame();
    if (!_tutorial || !_tutorial->Parent) co_return;
    engine::SceneObject* canvas = _tutorial->Parent.Get();
    if (Rect)
        Rect->SetParent(canvas, true);
    else
        Owner().SetParent(canvas, true);
    // Counted after the reparenting, so the control is included. With five children a priority
    // control gets index 4, on top; another gets 2, leaving two siblings above it. Fewer than
    // three children would give a negative index, hence the floor of 0.
    int count = static_cast<int>(canvas->ChildCount());
    Owner().SetSiblingIndex(std::max(0, IsPriority ? count - 1 : count - 3));
    _isChange = true;
}

// --- mask ----------------------------------------------------------------------------------------

void TutorialMask::OnCreate() { _parent = Owner().Parent(); }

void TutorialMask::OnFirstFrame() {
    if (!_parent) _parent = Owner().Parent();
    Hide();
}

void TutorialMask::Show(const engine::LayoutRect& rect) {
    if (!Rect) return;
    Rect->SetPivot(rect.Pivot());
    // The anchors must be in place before the position, which is measured from them.
    Rect->SetAnchors(rect.AnchorMin(), rect.AnchorMax());
    Rect->SetAnchoredPosition(rect.AnchoredPosition());
    Rect->SetSize(rect.Size());
}

void TutorialMask::Show(const TutorialHighlight& highlight) {
    if (!Rect || !highlight.Rect) return;
    engine::SceneObject* canvas = _parent ? _parent.Get() : Owner().Parent();
    // The dim layer stays put on the canvas while the mask moves.
    if (Overlay) Overlay->SetParent(canvas, true);
    // The control's values hold in the layout space of the control's own parent: its home, or the
    // tutorial canvas once it has been lifted.
    engine::SceneObject* space = highlight.Rect->Owner().Parent();
    if (!space) space = highlight.Parent.Get();
    // The mask enters the control's own space just for the copy, then returns to the canvas
    // keeping its place on screen. Copying the same numbers directly on the canvas would put the
    // hole elsewhere whenever the two parents differ.
    Rect->SetParent(space, true);
    Show(*highlight.Rect);
    Rect->SetParent(canvas, true);
    // First among the siblings means drawn beneath them, so a lifted control stays above the
    // dimming.
    Owner().SetAsFirstSibling();
    if (Image) Image->sprite = highlight.Image ? highlight.Image->sprite : engine::Sprite{};
    if (Overlay) Overlay->SetParent(&Owner(), true);
}

void TutorialMask::Hide() {
    if (Rect) Rect->SetSize({0, 0});
}

// --- overlay and triggers ------------------------------------------------------------------------

void TutorialOverlay::Show(bool isTransparent) {
    Owner().SetActive(true);
    Owner().SetAsLastSibling();
    if (Image) Image->color.a = isTransparent ? 0.0f : DIM_ALPHA;
}

void TutorialOverlay::Hide() { Owner().SetActive(false); }

void TutorialOverlay::OnClickOverlay() {
    if (TutorialManager* tutorial = Tutorial()) tutorial->CheckNextStep(tutorial->CurrentStep());
}

void TutorialCheckTrigger::CheckTutorialTrigger() {
    TutorialManager* tutorial = Tutorial();
    if (!tutorial) return;
    // Trigger values are compared directly with step numbers, and the current step is read again
    // for each trigger in the list.
    for (Enum::TutorialTrigger trigger : Triggers)
        if (tutorial->IsInitialize() && static_cast<int>(trigger) == tutorial->CurrentStep()) tutorial->NextStep();
}

}  // namespace Tromlet
