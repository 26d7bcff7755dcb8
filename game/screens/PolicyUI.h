#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "game/widgets/DynamicTextSize.h"

namespace Tromlet {

// The privacy-policy page of the options screen, in a scrolling view: the policy text fetched from
// the content server each time the page is shown, or the copy shipped with the game when the server
// is not configured or does not answer.
class PolicyUI : public engine::Component {
public:
    engine::Ref<engine::ScrollView> Scroll;
    engine::Ref<engine::Label> Text;
    // Keeps the label as tall as its text.
    engine::Ref<DynamicTextSize> TextSize;
    // The page itself.
    engine::Ref<engine::SceneObject> Page;

    // Asks for the policy and shows the page; new text, when some arrives, replaces the old and
    // the view goes back to the top. When the server does not answer, the page keeps the text it
    // was served before, or shows the shipped copy.
    void Show();
    void Close();

    // Puts text in the label, grows the scrolled content to it and scrolls to the top.
    void SetContent(const std::string& content);

private:
    bool _served = false;
};

}  // namespace Tromlet
