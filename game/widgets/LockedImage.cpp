/*
 * Shows either the picture or its lock overlay, and on a button also switches whether it can be
 * pressed.
 */
#include "game/widgets/LockedImage.h"

namespace Tromlet {

void LockedImage::SetLocked(bool isLocked) {
    if (Image) Image->Owner().SetActive(!isLocked);
    if (Locked) Locked->SetActive(isLocked);
}

void LockedImage::SetImage(const engine::Sprite& sprite) {
    if (Image) Image->sprite = sprite;
}

void LockedButton::SetLocked(bool isLocked) {
    LockedImage::SetLocked(isLocked);
    if (Button) Button->SetInteractable(!isLocked);
}

}  // namespace Tromlet
