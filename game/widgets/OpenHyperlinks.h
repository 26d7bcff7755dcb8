#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RichLabel.h"

namespace Tromlet {

// Opens the <link="..."> stretches of a rich-text label in the browser when they are clicked.
// Put it on the label's object. Links go through the application, which refuses anything that
// is not a web, mail or store link (or a page of the game's own data folder).
class OpenHyperlinks : public engine::Component, public engine::ClickHandler {
public:
    engine::Ref<engine::RichLabel> Text;
    // The camera that draws the UI. The label maps screen points through its own canvas, so an
    // overlay canvas needs none.
    engine::Ref<engine::Camera> cameraUI;

    void OnPointerClick(engine::PointerEvent& event) override;

    // The link as the log may show it: no mail address, no query (it may carry a token).
    static std::string LinkForLog(const std::string& link);
};

}  // namespace Tromlet
