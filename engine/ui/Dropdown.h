#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Label;
class UiImage;

struct DropdownOption {
    std::string text;
    Sprite image;
};

// A control that shows its chosen option and, when clicked, opens a list of all of them over the
// rest of its canvas. The list is built when it opens (below the control, or above it when there
// is no room below) and removed when it closes: picking an item or clicking anywhere else closes it.
class Dropdown : public Selectable, public ClickHandler {
public:
    Ref<Label> captionText;
    Ref<UiImage> captionImage;
    UiEvent<int> onValueChanged;

    // The list's look, in canvas units.
    float itemHeight = 60;
    int maxVisibleItems = 6;
    Color listColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 1};
    Color chosenItemColor{0.85f, 0.85f, 0.85f, 1};
    // Called for every item as it is built, to dress it up further.
    std::function<void(SceneObject& item, int index)> decorateItem;

    const std::vector<DropdownOption>& Options() const { return _options; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int Value() const { return _value; }
    // Clamped to the options; listeners hear of real changes only.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    // The text of the chosen option; empty without options.
    std::string SelectedText() const;
    // Puts the chosen option's text and image on the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    SceneObject* List() const { return _list.Get(); }

    void OnPointerClick(PointerEvent& event) override;

protected:
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Set(int value, bool notify);
    SceneObject& BuildItem(SceneObject& content, int index);

    std::vector<DropdownOption> _options;
    int _value = 0;
    Ref<SceneObject> _list;
    Ref<SceneObject> _blocker;
};

}  // namespace engine
