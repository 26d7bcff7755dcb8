#pragma once
#include <string>
#include <vector>

#include "engine/render/RectF.h"
#include "engine/ui/Label.h"

namespace engine {

// A label whose <link="id">..</link> stretches can be hit: the game opens them, for instance,
// as web addresses.
class RichLabel : public Label {
public:
    struct LinkBox {
        std::string id;
        RectF screen;
    };

    // The id of the link under the screen point; empty when the point is on no link.
    std::string LinkAt(Vec2 screenPoint) const;
    // Where each linked run shows on the screen, one box per run and line.
    std::vector<LinkBox> LinkBoxes() const;
};

}  // namespace engine
