/*
 * Keeps a chosen index into a list of options and mirrors it on a caption, while the open list
 * exists only as scene objects made on demand. Show puts a click-catching sheet and then the list
 * under the root canvas, and BuildItem adds one button per option. A picked item goes through
 * SetValue and then Hide, which destroys both objects. Set keeps the index within the options, or
 * at 0 when there are none, and the other methods rely on that.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"

namespace engine {

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    _options = std::move(options);
    // Pulls the old index into the new range: with index 4 and three new options it becomes 2 and
    // listeners hear 2. The refresh below is still needed, because an unchanged index makes Set
    // return early although the text behind it may be new.
    Set(_value, true);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) _options.push_back({t, {}});
    RefreshShownValue();
}

// Goes back to index 0 without telling the listeners, unlike SetOptions.
void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
    int v = _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
    if (v == _value) return;
    _value = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(v);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

std::string Dropdown::SelectedText() const {
    if (_value < 0 || _value >= static_cast<int>(_options.size())) return {};
    return _options[_value].text;
}

void Dropdown::RefreshShownValue() {
    if (Label* caption = captionText.Get()) caption->SetText(SelectedText());
    if (UiImage* image = captionImage.Get()) {
        image->sprite = _value < static_cast<int>(_options.size()) ? _options[_value].image : Sprite{};
        // An image without a sprite would show as a plain rectangle, so it is switched off
        // instead.
        image->SetEnabled(image->sprite.Valid());
    }
}

void Dropdown::OnPointerClick(PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

// The list and the sheet hang under the root canvas, not under this object, so they have to be
// removed explicitly.
void Dropdown::OnDisabled() {
    Selectable::OnDisabled();
    Hide();
}

void Dropdown::OnDestroyed() { Hide(); }

void Dropdown::Show() {
    if (IsExpanded() || _options.empty()) return;
    LayoutRect* ownRect = Owner().Get<LayoutRect>();
    Canvas* canvas = ownRect ? ownRect->RootCanvas() : nullptr;
    if (!canvas) {
        Log::Warning("Dropdown " + Owner().Path() + " cannot open its list outside a canvas");
        return;
    }
    SceneObject& root = canvas->Owner();
    LayoutRect& rootRect = *root.Get<LayoutRect>();
    Scene& scene = root.GetScene();

    // A transparent sheet over the whole canvas: a click beside the list closes it.
    SceneObject& blocker = scene.Create("Dropdown Blocker", &root);
    blocker.Add<LayoutRect>().Stretch();
    // Invisible, but the image gives the pointer something to hit, so the click reaches the button
    // instead of the controls underneath.
    blocker.Add<UiImage>().color = Color::Clear();
    blocker.Add<Button>().onClick.AddBoundListener([self = Ref<Dropdown>(this)] {
        if (self) self->Hide();
    });
    _blocker = &blocker;

    // The list goes under the control, in canvas units, or above it when it would leave the canvas.
    RectF own = ownRect->ScreenRect();
    RectF canvasBox = rootRect.Rect();
    // Measured from the canvas's bottom left corner, because the list is anchored there.
    auto toCanvas = [&](Vec2 screen) { return rootRect.ScreenToLocal(screen).value_or(Vec2{}) - canvasBox.Min(); };
    Vec2 bottomLeft = toCanvas(own.Min()), topRight = toCanvas(own.Max());
    // Ten options with a limit of 6 and items 60 high give a list 360 high. With the control's
    // bottom edge at 300, 300 - 360 is negative, so the list opens above.
    int visible = std::clamp(static_cast<int>(_options.size()), 1, std::max(1, maxVisibleItems));
    float height = visible * itemHeight;
    bool below = bottomLeft.y - height >= 0;

    SceneObject& list = scene.Create("Dropdown List", &root);
    auto& listRect = list.Add<LayoutRect>();
    listRect.SetAnchors({0, 0}, {0, 0});
    // The pivot is the edge that touches the control: the list's top when it hangs below, its
    // bottom when it stands above.
    listRect.SetPivot({0, below ? 1.0f : 0.0f});
    listRect.SetSize({topRight.x - bottomLeft.x, height});
    listRect.SetAnchoredPosition({bottomLeft.x, below ? bottomLeft.y : topRight.y});
    list.Add<UiImage>().color = listColor;
    _list = &list;

    SceneObject& content = scene.Create("Content", &list);
    auto& contentRect = content.Add<LayoutRect>();
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    // As high as all options together, so ten items of 60 make 600 and a list 360 high scrolls
    // over the rest.
    contentRect.SetSizeDelta({0, _options.size() * itemHeight});
    auto& scroll = list.Add<ScrollView>();
    scroll.content = &contentRect;
    scroll.horizontal = false;
    scroll.movementType = ScrollMovement::Clamped;
    for (int i = 0; i < static_cast<int>(_options.size()); ++i) BuildItem(content, i);
}

SceneObject& Dropdown::BuildItem(SceneObject& content, int index) {
    SceneObject& item = content.GetScene().Create("Item " + std::to_string(index), &content);
    auto& rect = item.Add<LayoutRect>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, itemHeight});
    // Items stack downward from the content's top edge: index 3 at height 60 sits at -180.
    rect.SetAnchoredPosition({0, -index * itemHeight});
    item.Add<UiImage>().color = index == _value ? chosenItemColor : itemColor;
    item.Add<Button>().onClick.AddBoundListener([self = Ref<Dropdown>(this), index] {
        if (!self) return;
        // Picking the item already chosen notifies nobody but still closes the list.
        self->SetValue(index);
        self->Hide();
    });

    SceneObject& text = item.GetScene().Create("Item Label", &item);
    auto& textRect = text.Add<LayoutRect>();
    textRect.Stretch();
    textRect.SetOffsetMin({20, 0});
    textRect.SetOffsetMax({-20, 0});
    auto& label = text.Add<Label>();
    label.SetText(_options[index].text);
    label.SetAlignment(TextAlignment::MiddleLeft);
    label.raycastTarget = false;
    if (Label* caption = captionText.Get()) {
        label.SetFont(caption->GetFont());
        label.SetFontSize(caption->FontSize());
        label.color = caption->color;
    } else {
        label.SetFontSize(static_cast<int>(itemHeight * 0.5f));
        label.color = Color::Black();
    }
    // Runs last, so the decorator finds the item complete and can override what was set above.
    if (decorateItem) decorateItem(item, index);
    return item;
}

// Does nothing when the list is closed. The references are reset by hand so that IsExpanded is
// false at once, whenever Destroy takes effect.
void Dropdown::Hide() {
    if (SceneObject* list = _list.Get()) list->Destroy();
    if (SceneObject* blocker = _blocker.Get()) blocker->Destroy();
    _list.Reset();
    _blocker.Reset();
}

}  // namespace engine
