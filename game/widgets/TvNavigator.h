#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/widgets/MenuSelector.h"

namespace engine {
class Selectable;
class Slider;
}  // namespace engine

namespace Tromlet {

// Remote navigation for the screens and popups that do not link their own selectors. On a TV it
// gives every usable button of the front layer (the top popup, or the screens when no popup is
// open) a selector with a marker, links each to its nearest neighbour on screen in each direction
// and keeps exactly one selected: the one chosen last on that layer, else the largest button
// (the main action). A selected slider takes Left and Right as a step of its value.
class TvNavigator : public engine::Component {
public:
    static constexpr const char* MARKER_NAME = "TvSelect";
    static constexpr float SLIDER_STEP = 0.1f;
    // An Up or Down that leads to no button scrolls the front layer's scrolled text (the policy,
    // say) by this share of its view.
    static constexpr float SCROLL_STEP = 0.6f;

    // The selected selector of the front layer, if any.
    MenuSelector* Current() const;

protected:
    void OnFrame() override;

private:
    struct Remembered {
        engine::Ref<engine::SceneObject> layer;
        engine::Ref<MenuSelector> selector;
    };
    std::vector<engine::Selectable*> FrontControls(engine::SceneObject* layer) const;
    MenuSelector& Ensure(engine::Selectable& control);
    void Link(const std::vector<MenuSelector*>& selectors);
    void StepSlider(engine::Slider& slider) const;
    void ScrollFront(engine::SceneObject* layer, MenuSelector& selected) const;

    std::vector<engine::Ref<MenuSelector>> _made;
    std::vector<Remembered> _last;
    engine::Ref<MenuSelector> _current;
    engine::Ref<MenuSelector> _screenLast;
};

}  // namespace Tromlet
