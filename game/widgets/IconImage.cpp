#include "game/widgets/IconImage.h"

#include "engine/core/Log.h"
#include "game/data/DataStatic.h"

namespace Tromlet {

void IconImage::SetIcon(Enum::Icon icon) {
    DataStatic* data = DataStatic::GetInstance();
    if (!data) return;
    auto found = data->IconSpriteData.find(icon);
    if (found == data->IconSpriteData.end() || !found->second) {
        // The failed load has been logged already; this says who missed it.
        engine::Log::Warning("No icon " + Enum::Name(icon) + " for " + Owner().Path());
        return;
    }
    if (Icon) Icon->sprite = found->second->GetSprite();
    if (Resizer) Resizer->Resize();
}

void IconImage::SetIcon(Enum::Icon icon, float resize) {
    if (Resizer) Resizer->Multiplier = resize;
    SetIcon(icon);
}

}  // namespace Tromlet
