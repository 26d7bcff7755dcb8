#include "game/tutorial/TutorialTemplates.h"

#include <cmath>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Picture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutMask.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupLook.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialMask.h"
#include "game/tutorial/TutorialOverlay.h"

namespace Tromlet {

namespace {

// Over every screen, under the popups: a popup opened during a step still shows above it.
constexpr int kTutorialSortOrder = 80;
// The tutorial's dimming: the popups' navy, nearly opaque.
constexpr engine::Color kDim{0.02f, 0.04f, 0.10f, 0.78f};
// The dim layer under the mask is this big, so it covers any canvas wherever the mask goes.
constexpr float kDimExtent = 8000;
constexpr engine::Vec2 kBoxSize{600, 200};

// A gold arrow with a navy rim pointing down, its tip at the bottom centre of the picture.
std::shared_ptr<engine::Picture> ArrowPicture() {
    constexpr int w = 96, h = 128;
    auto picture = std::make_shared<engine::Picture>(w, h);
    const engine::Rgba8 gold = engine::Rgba8::From(PopupLook::PANEL_EDGE);
    const engine::Rgba8 rim = engine::Rgba8::From(PopupLook::PANEL);
    // Inside when within the head (a triangle over the lower half) or the stem above it.
    auto inside = [](float x, float y, float grow) {
        float cx = w * 0.5f;
        float fromTip = h - y;  // rows count from the top; the tip is the bottom row
        bool head = fromTip <= h * 0.55f + grow && std::abs(x - cx) <= fromTip * 0.85f + grow;
        bool stem = fromTip > h * 0.5f - grow && fromTip <= h - 4 + grow && std::abs(x - cx) <= w * 0.17f + grow;
        return head || stem;
    };
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            float x = column + 0.5f, y = row + 0.5f;
            if (inside(x, y, -5)) picture->SetPixelAt(column, row, gold);
            else if (inside(x, y, 0)) picture->SetPixelAt(column, row, rim);
        }
    picture->SetName("TutorialArrow");
    return picture;
}

engine::UiImage& Image(engine::SceneObject& object, engine::Color color) {
    auto& image = object.Add<engine::UiImage>();
    image.color = color;
    return image;
}

}  // namespace

void BuildTutorialCanvas(engine::SceneObject& root) { root.Add<engine::Canvas>().SetSortOrder(kTutorialSortOrder); }

void BuildTutorialBox(engine::SceneObject& root) {
    auto& box = root.Add<TutorialBox>();
    PopupFrame frame = BuildPopupFrame(root, kBoxSize, false);
    AddPopupTransitions(frame, box);
    // A lighter dimming than a question's: the screen being explained stays readable.
    if (auto* dim = frame.overlay->Get<engine::UiImage>()) dim->color.a = 0.35f;
    box.Content = frame.content->Get<engine::UiGroup>();
    box.Window = frame.window;
    box.BoxRect = frame.window->Get<engine::LayoutRect>();

    box.Text = &AddLabel(frame.panel->Owner(), "Text", {0, 0}, {1, 1}, {28, 20}, {-28, -20}, 34, PopupLook::BODY);

    // The whole panel is the "continue" button.
    auto& click = frame.panel->Owner().Add<engine::Button>();
    engine::Ref<TutorialBox> self(&box);
    click.onClick.AddBoundListener([self] {
        if (self) self->OnClickBox();
    });
    box.ButtonList = {&click};

    // Where the box may stand: the middle, under the top edge, over the bottom edge.
    engine::Scene& scene = root.GetScene();
    auto place = [&](const char* name, engine::Vec2 anchor, engine::Vec2 position) {
        engine::SceneObject& slot = scene.Create(name, frame.content);
        auto& rect = slot.Add<engine::LayoutRect>();
        rect.SetAnchors(anchor, anchor);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(kBoxSize);
        box.Location.emplace_back(&rect);
    };
    place("Center", {0.5f, 0.5f}, {0, 0});
    place("Top", {0.5f, 1}, {0, -260});
    place("Bottom", {0.5f, 0}, {0, 300});
}

void BuildTutorialArrow(engine::SceneObject& root) {
    auto& arrow = root.Add<TutorialArrow>();
    arrow.Rect = &root.Add<engine::LayoutRect>();
    arrow.Offset = {0, 24};
    // The picture stands on the rectangle's centre, its tip down; a Top arrow turns it over.
    engine::SceneObject& picture = root.GetScene().Create("Picture", &root);
    auto& rect = picture.Add<engine::LayoutRect>();
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({96, 128});
    auto& image = picture.Add<engine::UiImage>();
    image.sprite = engine::Sprite(ArrowPicture());
    image.raycastTarget = false;
    arrow.Picture = &rect;
    root.SetActive(false);
}

void BuildTutorialMask(engine::SceneObject& root) {
    auto& mask = root.Add<TutorialMask>();
    mask.Rect = &root.Add<engine::LayoutRect>();
    mask.Image = &root.Add<engine::UiImage>();
    root.Add<engine::CutoutMask>();
    engine::SceneObject& dim = root.GetScene().Create("Overlay", &root);
    auto& rect = dim.Add<engine::LayoutRect>();
    rect.SetSizeDelta({kDimExtent, kDimExtent});
    Image(dim, kDim);
    mask.Overlay = &rect;
}

void BuildTutorialOverlay(engine::SceneObject& root) {
    auto& overlay = root.Add<TutorialOverlay>();
    root.Add<engine::LayoutRect>().Stretch();
    overlay.Image = &Image(root, kDim);
    auto& click = root.Add<engine::Button>();
    engine::Ref<TutorialOverlay> self(&overlay);
    click.onClick.AddBoundListener([self] {
        if (self) self->OnClickOverlay();
    });
    root.SetActive(false);
}

void RegisterTutorialTemplates(engine::World& world) {
    world.RegisterTemplate("TutorialCanvas", BuildTutorialCanvas);
    world.RegisterTemplate("TutorialBox", BuildTutorialBox);
    world.RegisterTemplate("TutorialArrow", BuildTutorialArrow);
    world.RegisterTemplate("TutorialMask", BuildTutorialMask);
    world.RegisterTemplate("TutorialOverlay", BuildTutorialOverlay);
}

}  // namespace Tromlet
