/*
 * Provides the building blocks that popup templates are assembled from. BuildPopupFrame creates
 * the object tree and leaves its content inactive; the label, button and selector helpers then
 * fill the panel, and AddPopupTransitions puts an animator on the root. From there PopupBase
 * drives the popup by setting the "Event" parameter, and the clips report their end through a
 * "Sync" event. The pieces are tied together by object names, since the clips and several lookups
 * find their targets by path.
 */
#include "game/popups/PopupFrame.h"

#include <memory>

#include <exception>
#include <filesystem>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/PictureAsset.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupLook.h"
#include "game/popups/PopupPhrase.h"
#include "game/widgets/DefaultSelector.h"
#include "game/widgets/HelperSelector.h"
#include "game/widgets/MenuSelector.h"

namespace Tromlet {

namespace {

constexpr float kEdge = 6;

engine::UiImage& AddImage(engine::SceneObject& object, engine::Color color, bool catchesPointer = true) {
    auto& image = object.Add<engine::UiImage>();
    image.color = color;
    image.raycastTarget = catchesPointer;
    return image;
}

// A thin bar along one side of the parent, grown outward by `gap`.
void AddEdge(engine::SceneObject& parent, const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
             engine::Vec2 offsetMin, engine::Vec2 offsetMax, engine::Color color) {
    engine::SceneObject& bar = parent.GetScene().Create(name, &parent);
    auto& rect = bar.Add<engine::LayoutRect>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    AddImage(bar, color, false);
}

}  // namespace

// The outer side of each bar lies `gap` beyond the parent's edge and the thickness grows inward
// from there. With gap 0 and thickness 6 the bars lie wholly inside the parent; with gap 6 and
// thickness 6 they would sit just outside it. The bars ignore the pointer, so a marker around a
// button takes no presses from it.
void AddOutline(engine::SceneObject& parent, float gap, float thickness, engine::Color color) {
    float g = gap, t = thickness;
    AddEdge(parent, "Top", {0, 1}, {1, 1}, {-g, g - t}, {g, g}, color);
    AddEdge(parent, "Bottom", {0, 0}, {1, 0}, {-g, -g}, {g, -g + t}, color);
    AddEdge(parent, "Left", {0, 0}, {0, 1}, {-g, -g}, {-g + t, g}, color);
    AddEdge(parent, "Right", {1, 0}, {1, 1}, {g - t, -g}, {g, g}, color);
}

namespace {

// Has no "Sync" event, because no opening or closing ends in this state.
std::shared_ptr<engine::AnimationClip> HiddenClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Hidden", 0.0f);
    clip->AddActive("Content", {{0, false}});
    return clip;
}

// Content is switched on at time 0 so that the fade can be seen. The scale keys carry the factor k
// because they are the window's whole scale, not a change to it: they must end at the {k, k, 1}
// that BuildPopupFrame sets. The closing "Sync" is what lets PopupBase accept the back key again.
std::shared_ptr<engine::AnimationClip> OpenClip() {
    const float k = PopupLook::WINDOW_SCALE, end = PopupLook::OPEN_SECONDS;
    auto clip = std::make_shared<engine::AnimationClip>("Open", end);
    clip->AddActive("Content", {{0, true}});
    clip->AddAlpha("Content", {{0, 0.0f}, {end, 1.0f}});
    clip->AddScale("Content/Window", {{0, {0.85f * k, 0.85f * k, 1}}, {end, {k, k, 1}}});
    clip->AddEvent(end, "Sync");
    return clip;
}

// Content stays active until the last key, so the fade and the shrink remain visible, and is then
// switched off so that the closed popup's overlay no longer catches the pointer.
std::shared_ptr<engine::AnimationClip> CloseClip() {
    const float k = PopupLook::WINDOW_SCALE, end = PopupLook::CLOSE_SECONDS;
    auto clip = std::make_shared<engine::AnimationClip>("Close", end);
    clip->AddAlpha("Content", {{0, 1.0f}, {end, 0.0f}});
    clip->AddScale("Content/Window", {{0, {k, k, 1}}, {end, {0.9f * k, 0.9f * k, 1}}});
    clip->AddActive("Content", {{0, true}, {end, false}});
    clip->AddEvent(end, "Sync");
    return clip;
}

}  // namespace

engine::LayoutRect& AddStretched(engine::SceneObject& object) {
    auto& rect = object.Add<engine::LayoutRect>();
    rect.Stretch();
    return rect;
}

namespace {

// The card picture the game's own panels use, or none when the catalogue has no such entry.
engine::Sprite CardSprite(engine::World& world) {
    auto* loader = world.GetSystem<engine::AssetLoader>();
    const engine::CatalogueEntry* entry = loader ? loader->Catalogue().Find("RateUsPanel") : nullptr;
    // An empty sprite is an ordinary result here: the caller then draws the plain panel with its
    // header band and edge.
    if (!entry || entry->kind != PictureAsset::KindName) return {};
    try {
        // A picture that throws while loading is logged and costs only the card; the popup is
        // still built and can be used.
        return PictureAsset::ReadFile((std::filesystem::path(loader->Root()) / entry->path).string())->GetSprite();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The popup card did not load: ") + e.what());
        return {};
    }
}

}  // namespace

PopupFrame BuildPopupFrame(engine::SceneObject& root, engine::Vec2 panelSize, bool titled) {
    PopupFrame frame;
    frame.root = &root;
    AddStretched(root);
    engine::Scene& scene = root.GetScene();

    // The names Content, Window and Panel are part of the contract: the clips animate "Content"
    // and "Content/Window", and PopupBase looks for "Content/Window/Panel/Title". A renamed object
    // would no longer be found by them.
    frame.content = &scene.Create("Content", &root);
    AddStretched(*frame.content);
    frame.content->Add<engine::UiGroup>();

    frame.overlay = &scene.Create("Overlay", frame.content);
    AddStretched(*frame.overlay);
    AddImage(*frame.overlay, PopupLook::OVERLAY);  // also keeps taps off what lies beneath

    frame.window = &scene.Create("Window", frame.content);
    auto& window = frame.window->Add<engine::LayoutRect>();
    window.SetSizeDelta(panelSize);
    const float k = PopupLook::WINDOW_SCALE;
    frame.window->GetTransform().SetLocalScale({k, k, 1});

    engine::SceneObject& panel = scene.Create("Panel", frame.window);
    frame.panel = &panel.Add<engine::LayoutRect>();
    frame.panel->SetSizeDelta(panelSize);
    // The face keeps catching the pointer even when it turns clear below; the card and the header
    // band are added with that switched off.
    engine::UiImage& face = AddImage(panel, PopupLook::PANEL);
    engine::Sprite card = titled ? CardSprite(scene.GetWorld()) : engine::Sprite{};
    if (card.Valid()) {
        // The picture reaches past the panel, so its title band holds the title and its light
        // body the buttons; its rim and shadow lie outside the panel.
        face.color = engine::Color::Clear();
        engine::SceneObject& cardObject = scene.Create("Card", &panel);
        auto& rect = cardObject.Add<engine::LayoutRect>();
        rect.Stretch();
        // A 620 by 600 panel gets a picture of 668 by 684: 24 more on the left, right and top, and
        // 60 more at the bottom.
        rect.SetOffsetMin({-24, -60});
        rect.SetOffsetMax({24, 24});
        engine::UiImage& picture = AddImage(cardObject, engine::Color::White(), false);
        picture.sprite = card;
        // Panels differ in size, so the picture is stretched to the rectangle whatever its own
        // proportions.
        picture.preserveAspect = false;
    } else {
        if (titled) {
            engine::SceneObject& band = scene.Create("Header", &panel);
            auto& rect = band.Add<engine::LayoutRect>();
            rect.SetAnchors({0, 1 - PopupLook::HEADER_SHARE}, {1, 1});
            AddImage(band, PopupLook::PANEL_HEADER, false);
        }
        AddOutline(panel, 0, kEdge, PopupLook::PANEL_EDGE);
    }

    // Closed until opened: nothing of it shows or catches the pointer.
    frame.content->SetActive(false);
    return frame;
}

// The animator has to sit on the frame's root, because the clip paths start at its child
// "Content". Until popup.Animator is set, PopupBase settles each change on the next frame without
// playing anything.
void AddPopupTransitions(PopupFrame& frame, PopupBase& popup) {
    auto& animator = frame.root->Add<engine::Animator>();
    animator.SetTimeMode(engine::AnimationTimeMode::Unscaled);
    // Created closed; only an open popup has a closing to play.
    animator.AddInteger(PopupBase::EventParameter, -1);
    animator.AddState("Hidden", HiddenClip());
    animator.AddState("Open", OpenClip());
    animator.AddState("Close", CloseClip());
    // Open can be entered from any state, so a popup shown again while it is still closing opens
    // at once.
    animator.AddAnyStateTransition("Open").WhenInt(PopupBase::EventParameter, engine::IntTest::Equals, 1);
    // Close is reached only from Open. Setting -1 on a hidden popup therefore takes no transition,
    // and PopupBase calls Sync itself when it hears that.
    animator.AddTransition("Open", "Close").WhenInt(PopupBase::EventParameter, engine::IntTest::Equals, -1);
    // The reference reads empty once the popup is destroyed, so a late event is dropped.
    engine::Ref<PopupBase> self(&popup);
    animator.AddEventListener([self](const engine::AnimationEvent& event) {
        if (event.name == "Sync" && self) self->Sync();
    });
    popup.Animator = &animator;
    popup.Overlay = frame.overlay;
}

// Offsets are added to the anchors, so an inset is positive at the lower left and negative at the
// upper right. Best fit may shrink the text to half of maxSize in whole numbers: 30 gives a range
// of 15 to 30.
engine::Label& AddLabel(engine::SceneObject& parent, std::string name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                        engine::Vec2 offsetMin, engine::Vec2 offsetMax, int maxSize, engine::Color color) {
    engine::SceneObject& object = parent.GetScene().Create(std::move(name), &parent);
    auto& rect = object.Add<engine::LayoutRect>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    auto& label = object.Add<engine::Label>();
    label.color = color;
    label.raycastTarget = false;
    label.SetAlignment(engine::TextAlignment::MiddleCenter);
    label.SetFontSize(maxSize);
    label.SetBestFit(true, maxSize / 2, maxSize);
    return label;
}

engine::Button& AddButton(engine::SceneObject& parent, std::string name, engine::Color color, engine::Vec2 size,
                          engine::Vec2 position) {
    engine::SceneObject& object = parent.GetScene().Create(std::move(name), &parent);
    auto& rect = object.Add<engine::LayoutRect>();
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    auto& image = AddImage(object, color);
    auto& button = object.Add<engine::Button>();
    button.targetGraphic = &image;
    // ButtonCaption finds this label by the name "Text". Its insets leave 214 by 76 for the
    // caption on a 230 by 84 button.
    AddLabel(object, "Text", {0, 0}, {1, 1}, {8, 4}, {-8, -4}, 30, PopupLook::BUTTON_TEXT);
    return button;
}

// Works only for a button with a child "Text" that holds a label, as AddButton makes; neither
// lookup is checked.
engine::Label& ButtonCaption(engine::Button& button) { return *button.Owner().Find("Text")->Get<engine::Label>(); }

// Uses the same anchors as AddButton, so equal positions mean the same place in the panel.
engine::LayoutRect& AddSlot(engine::SceneObject& parent, std::string name, engine::Vec2 size, engine::Vec2 position) {
    engine::SceneObject& object = parent.GetScene().Create(std::move(name), &parent);
    auto& rect = object.Add<engine::LayoutRect>();
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Call it once per button, as each call creates another marker. AddSelectorRow already does so for
// the buttons it is given.
MenuSelector& AddPopupSelector(engine::Button& button) {
    engine::SceneObject& marker = button.Owner().GetScene().Create("Select", &button.Owner());
    AddStretched(marker);
    AddOutline(marker, PopupLook::MARKER_GAP, PopupLook::MARKER_EDGE, PopupLook::MARKER);
    marker.SetActive(false);
    auto& selector = button.Owner().Add<MenuSelector>();
    selector.SelectObject = &marker;
    selector.ClickAction = &button;
    selector.IsForPopup = true;
    return selector;
}

// `selected` counts from 0 and must be less than the number of buttons; otherwise, and for an
// empty row, row.at throws. With two buttons and selected 1, the second becomes the default and
// the first goes into the others. The chooser is returned so that a template can extend it, as the
// consent popup does with its policy link.
DefaultSelector& AddSelectorRow(PopupFrame& frame, const std::vector<engine::Button*>& buttons, size_t selected) {
    std::vector<engine::Ref<MenuSelector>> row;
    for (engine::Button* button : buttons) row.emplace_back(&AddPopupSelector(*button));
    Helper::SetSelectorBatch(row, static_cast<int>(row.size()));
    std::vector<engine::Ref<MenuSelector>> others;
    for (size_t i = 0; i < row.size(); ++i)
        if (i != selected) others.push_back(row[i]);
    // On the window, so that it looks each time the popup's content is shown.
    auto& chooser = frame.window->Add<DefaultSelector>();
    chooser.SetDefault(row.at(selected).Get(), std::move(others));
    return chooser;
}

// The name must stay "Title", because ActivatePopup finds the label by it to apply the display
// face. The text area is 70 high and starts 22 below the panel's top.
engine::Label& AddTitle(PopupFrame& frame) {
    return AddLabel(frame.panel->Owner(), "Title", {0, 1}, {1, 1}, {24, -92}, {-24, -22}, 40, PopupLook::TITLE);
}

// `top` is given as a positive distance down from the panel's top and negated here. On a 600 high
// panel, bottom 196 and top 100 give a text area from 196 to 500.
engine::Label& AddBody(PopupFrame& frame, const char* name, float bottom, float top, int maxSize) {
    return AddLabel(frame.panel->Owner(), name, {0, 0}, {1, 1}, {32, bottom}, {-32, -top}, maxSize, PopupLook::BODY);
}

// Only the key is stored; no text is written to the label by this call.
void SetPhrase(engine::Label& label, const char* key) { label.Owner().Add<PopupPhrase>().Key = key; }

}  // namespace Tromlet
