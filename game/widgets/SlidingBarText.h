#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace Tromlet {

// An amount out of a maximum, as "amount/max" on a label and as the fill of a bar.
class SlidingBarText : public engine::Component {
public:
    engine::Ref<engine::UiImage> Image;
    engine::Ref<engine::Label> Text;

    // A maximum of 0 fills nothing.
    void Set(int amount, int maxAmount);
};

}  // namespace Tromlet
