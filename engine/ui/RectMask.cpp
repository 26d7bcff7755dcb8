/*
 * On attachment, calls ForgetParts on the LayoutRect of the same object, if any.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

void RectMask::OnAttached() {
    if (LayoutRect* rect = Owner().Get<LayoutRect>()) rect->ForgetParts();
}

}  // namespace engine
