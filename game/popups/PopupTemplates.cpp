#include "game/popups/PopupTemplates.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Tromlet {

namespace {
// Above every screen of the game scene, and above the full-screen loading indicator too: the login
// keeps that indicator up while it asks the player something, and the answer must be reachable.
constexpr int kPopupSortOrder = 1100;
}  // namespace

void BuildPopupCanvas(engine::SceneObject& root) { root.Add<engine::Canvas>().SetSortOrder(kPopupSortOrder); }

void RegisterPopupTemplates(engine::World& world) {
    world.RegisterTemplate("PopupCanvas", BuildPopupCanvas);
    world.RegisterTemplate("PopupInfo", BuildPopupInfo);
    world.RegisterTemplate("PopupSelection", BuildPopupSelection);
    world.RegisterTemplate("PopupNotification", BuildPopupNotification);
    world.RegisterTemplate("PopupConflict", BuildPopupConflict);
    world.RegisterTemplate("PopupConsent", BuildPopupConsent);
    world.RegisterTemplate("PopupPolicy", BuildPopupPolicy);
}

}  // namespace Tromlet
