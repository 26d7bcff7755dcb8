#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace Tromlet {

// Registers the templates of the popup canvas and the five general popups under their asset
// addresses: "PopupCanvas", "PopupInfo", "PopupSelection", "PopupNotification", "PopupConflict",
// "PopupConsent", and the policy popup "PopupPolicy".
void RegisterPopupTemplates(engine::World& world);

// The builders behind those addresses, each on the fresh root object of one instance.
void BuildPopupCanvas(engine::SceneObject& root);
void BuildPopupInfo(engine::SceneObject& root);
void BuildPopupSelection(engine::SceneObject& root);
void BuildPopupNotification(engine::SceneObject& root);
void BuildPopupConflict(engine::SceneObject& root);
void BuildPopupConsent(engine::SceneObject& root);
void BuildPopupPolicy(engine::SceneObject& root);

}  // namespace Tromlet
