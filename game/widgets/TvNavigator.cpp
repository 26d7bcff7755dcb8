#include "game/widgets/TvNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/GameScreen.h"
#include "game/gameplay/TapArea.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupLook.h"
#include "game/widgets/DefaultSelector.h"
#include "game/widgets/TvScreen.h"
#include "game/widgets/RemoteScroll.h"

namespace Tromlet {

namespace {

// A neighbour off to the side costs this much more per pixel than one straight ahead.
constexpr float kSideWeight = 2;

engine::RectF ScreenRectOf(const engine::SceneObject& object) {
    auto* rect = object.Get<engine::LayoutRect>();
    return rect ? rect->ScreenRect() : engine::RectF{};
}

engine::Vec2 Centre(const engine::RectF& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

bool IsNavigable(const engine::Selectable& control, const engine::EventSystem* events) {
    if (!dynamic_cast<const engine::Button*>(&control) && !dynamic_cast<const engine::Slider*>(&control)) return false;
    if (!control.IsInteractable()) return false;
    engine::RectF r = ScreenRectOf(control.Owner());
    if (r.width < 1 || r.height < 1) return false;
    if (!events) return true;
    // Only what a finger on the control's middle would press: not a control that something is
    // drawn over (the dimming behind a prompt), nor one that another catches the press of (the
    // guided tutorial's tap catcher over the button it points at).
    auto hit = events->Raycast(Centre(r));
    engine::SceneObject* top = hit ? hit->object.Get() : nullptr;
    return top && top->GetInParent<engine::Selectable>() == &control;
}

}  // namespace

MenuSelector* TvNavigator::Current() const { return _current.Get(); }

std::vector<engine::Selectable*> TvNavigator::FrontControls(engine::SceneObject* layer) const {
    std::vector<engine::Selectable*> controls;
    const engine::EventSystem* events = GetWorld().GetSystem<engine::EventSystem>();
    for (engine::Selectable* control : GetWorld().FindAll<engine::Selectable>()) {
        if (!IsNavigable(*control, events)) continue;
        engine::SceneObject& owner = control->Owner();
        bool inPopup = owner.GetInParent<PopupBase>() != nullptr;
        // A popup's layer also holds what is lifted onto its canvas beside it (the control the
        // guided tutorial's box points at).
        bool beside = layer && !inPopup && owner.GetInParent<engine::Canvas>() == layer->GetInParent<engine::Canvas>();
        if (layer ? !owner.IsChildOf(*layer) && !beside : inPopup) continue;
        MenuSelector* own = owner.Get<MenuSelector>();
        bool ours = own && std::any_of(_made.begin(), _made.end(), [own](const auto& m) { return m.Get() == own; });
        // A layer that links its own selectors is left to them.
        if (own && !ours) return {};
        controls.push_back(control);
    }
    // Of the screens, the one drawn in front (the tutorial pages over the round's bar, say) takes
    // the keys; the developer panel, when it is kept, stays reachable beside it.
    auto* screen = Owner().Get<GameScreen>();
    engine::SceneObject* panel = screen ? screen->UnitTest.Get() : nullptr;
    auto isPanel = [panel](engine::Selectable* c) { return panel && c->Owner().IsChildOf(*panel); };
    auto order = [](engine::Selectable* c) {
        auto* canvas = c->Owner().GetInParent<engine::Canvas>();
        return canvas ? canvas->SortOrder() : 0;
    };
    bool any = false;
    int front = 0;
    for (engine::Selectable* c : controls)
        if (!isPanel(c)) front = any ? std::max(front, order(c)) : order(c), any = true;
    std::erase_if(controls, [&](engine::Selectable* c) { return !isPanel(c) && order(c) != front; });
    return controls;
}

MenuSelector& TvNavigator::Ensure(engine::Selectable& control) {
    engine::SceneObject& owner = control.Owner();
    if (auto* existing = owner.Get<MenuSelector>()) return *existing;
    engine::SceneObject& marker = owner.GetScene().Create(MARKER_NAME, &owner);
    AddStretched(marker);
    AddOutline(marker, PopupLook::MARKER_GAP, PopupLook::MARKER_EDGE, PopupLook::MARKER);
    marker.SetActive(false);
    auto& selector = owner.Add<MenuSelector>();
    selector.SelectObject = &marker;
    selector.ClickAction = dynamic_cast<engine::Button*>(&control);
    // Only the front layer's selector is ever selected, so it may act whatever the popups are.
    selector.IsForPopup = true;
    selector.IsLastPopup = true;
    _made.emplace_back(&selector);
    return selector;
}

void TvNavigator::Link(const std::vector<MenuSelector*>& selectors) {
    struct Axis {
        Enum::SelectDirection direction;
        engine::Vec2 ahead;
    };
    const Axis axes[] = {{Enum::SelectDirection::Left, {-1, 0}},
                         {Enum::SelectDirection::Right, {1, 0}},
                         {Enum::SelectDirection::Up, {0, 1}},
                         {Enum::SelectDirection::Down, {0, -1}}};
    for (MenuSelector* from : selectors) {
        engine::Vec2 a = Centre(ScreenRectOf(from->Owner()));
        bool slider = from->Owner().Get<engine::Slider>() != nullptr;
        for (const Axis& axis : axes) {
            MenuSelector* best = nullptr;
            float bestCost = 0;
            bool sideways = axis.ahead.y == 0;
            if (!(slider && sideways)) {
                for (MenuSelector* to : selectors) {
                    if (to == from) continue;
                    engine::Vec2 b = Centre(ScreenRectOf(to->Owner()));
                    float dx = b.x - a.x, dy = b.y - a.y;
                    float ahead = dx * axis.ahead.x + dy * axis.ahead.y;
                    float side = std::fabs(sideways ? dy : dx);
                    if (ahead < 1) continue;
                    float cost = ahead + kSideWeight * side;
                    if (!best || cost < bestCost) best = to, bestCost = cost;
                }
            }
            from->SetLink(axis.direction, best);
        }
    }
}

void TvNavigator::StepSlider(engine::Slider& slider) const {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    float range = slider.MaxValue() - slider.MinValue();
    if (input->KeyDown(engine::Key::Left))
        slider.SetValue(slider.Value() - range * SLIDER_STEP);
    else if (input->KeyDown(engine::Key::Right))
        slider.SetValue(slider.Value() + range * SLIDER_STEP);
}

void TvNavigator::ScrollFront(engine::SceneObject* layer, MenuSelector& selected) const {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    // Left before Right before Up before Down, as the selectors take them: only a lone Up or Down.
    if (input->KeyDown(engine::Key::Left) || input->KeyDown(engine::Key::Right)) return;
    float share = input->KeyDown(engine::Key::Up) ? SCROLL_STEP : input->KeyDown(engine::Key::Down) ? -SCROLL_STEP : 0;
    if (share == 0) return;
    auto direction = share > 0 ? Enum::SelectDirection::Up : Enum::SelectDirection::Down;
    for (auto& link : selected.Link)
        if (link.Direction == direction && link.Selector) return;
    auto canvasOf = [](const engine::SceneObject& o) { return o.GetInParent<engine::Canvas>(); };
    for (engine::ScrollView* view : GetWorld().FindAll<engine::ScrollView>()) {
        engine::SceneObject& owner = view->Owner();
        if (!view->Enabled() || !owner.ActiveInHierarchy()) continue;
        // A view with a remote scroller of its own takes the keys itself.
        if (owner.Get<RemoteScroll>()) continue;
        bool front = layer ? owner.IsChildOf(*layer) : owner.GetInParent<PopupBase>() == nullptr &&
                                                           canvasOf(owner) == canvasOf(selected.Owner());
        if (front && view->ScrollByViewports(share)) return;
    }
}

void TvNavigator::OnFrame() {
    if (!IsAndroidTvScreen()) return;
    std::erase_if(_made, [](const auto& m) { return !m; });
    std::erase_if(_last, [](const Remembered& r) { return !r.layer || !r.selector; });
    auto* input = GetWorld().GetSystem<engine::Input>();

    engine::SceneObject* layer = nullptr;
    if (!PopupBase::PopupStack.empty() && PopupBase::PopupStack.back())
        layer = &PopupBase::PopupStack.back()->Owner();

    // While a round takes kicks the confirm button kicks (see RemoteKick), so the round's own
    // buttons are left to the back key.
    bool kicking = false;
    for (TapArea* tap : GetWorld().FindAll<TapArea>())
        if (tap->Enabled()) kicking = true;

    // A popup that links its own selectors picks its default once the game screen has finished
    // starting; the ones shown while it starts (sign-in, the data question) get theirs here.
    auto* chooser = layer ? layer->GetInChildren<DefaultSelector>() : nullptr;
    if (chooser && chooser->Default && !(input && input->KeyDown(engine::Key::ControllerButton0))) {
        bool any = chooser->Default->IsSelectActive();
        for (auto& other : chooser->Others) any = any || (other && other->IsSelectActive());
        if (!any && chooser->Default->Owner().ActiveInHierarchy()) chooser->Default->SetSelect(true, true);
    }

    std::vector<MenuSelector*> front;
    if (layer || !kicking)
        for (engine::Selectable* control : FrontControls(layer)) front.push_back(&Ensure(*control));
    Link(front);

    // Markers of layers behind the front one go out.
    for (auto& made : _made)
        if (made->IsSelectActive() && std::find(front.begin(), front.end(), made.Get()) == front.end())
            made->SetSelect(false, false);

    // A popup that links its own selectors moves its own selection; what it selected is still
    // the one selected in front.
    if (front.empty() && chooser) {
        _current.Reset();
        for (MenuSelector* own : layer->GetAllInChildren<MenuSelector>())
            if (own->IsSelectActive()) _current = own;
        return;
    }

    MenuSelector* selected = nullptr;
    for (MenuSelector* s : front)
        if (s->IsSelectActive()) {
            if (!selected) selected = s;
            else s->SetSelect(false, false);
        }
    auto remembered = std::find_if(_last.begin(), _last.end(), [layer](const Remembered& r) { return r.layer.Get() == layer; });
    MenuSelector* before = layer ? (remembered != _last.end() ? remembered->selector.Get() : nullptr) : _screenLast.Get();
    // Not on the frame of a confirm press: the new selection would take the same press.
    bool confirming = input && input->KeyDown(engine::Key::ControllerButton0);
    if (!selected && !front.empty() && !confirming) {
        if (before && std::find(front.begin(), front.end(), before) != front.end()) {
            selected = before;
        } else {
            auto* screen = Owner().Get<GameScreen>();
            engine::SceneObject* panel = screen ? screen->UnitTest.Get() : nullptr;
            auto area = [panel](MenuSelector* s) {
                if (panel && s->Owner().IsChildOf(*panel)) return 0.0f;
                engine::RectF r = ScreenRectOf(s->Owner());
                return r.width * r.height;
            };
            selected = *std::max_element(front.begin(), front.end(),
                                         [&](MenuSelector* x, MenuSelector* y) { return area(x) < area(y); });
        }
        selected->SetSelect(true, true);
    }
    _current = selected;
    if (!selected) return;
    if (!layer) _screenLast = selected;
    else if (remembered != _last.end()) remembered->selector = selected;
    else _last.push_back({layer, selected});
    if (auto* slider = selected->Owner().Get<engine::Slider>()) StepSlider(*slider);
    else ScrollFront(layer, *selected);
}

}  // namespace Tromlet
