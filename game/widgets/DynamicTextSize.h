#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"

namespace Tromlet {

// Makes a rectangle as tall as its label's text, for pages that scroll (the privacy policy).
// The height follows the text whenever it changes, also when the text is set on the label
// directly, and whenever the label's width changes the wrapping.
class DynamicTextSize : public engine::Component {
public:
    engine::Ref<engine::Label> Text;
    engine::Ref<engine::LayoutRect> Rect;

    void SetText(std::string text);
    void SyncSize();

protected:
    void OnEnabled() override { SyncSize(); }
    void OnAfterFrame() override;

private:
    std::string _syncedText;
    float _syncedWidth = -1;
    int _syncedFontSize = -1;
};

}  // namespace Tromlet
