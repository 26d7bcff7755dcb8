/*
 * Turns the linked runs of the label's text layout into screen boxes and tests points against
 * them. The boxes are worked out anew on each call.
 */
#include "engine/ui/RichLabel.h"

#include "engine/ui/LayoutRect.h"

namespace engine {

std::vector<RichLabel::LinkBox> RichLabel::LinkBoxes() const {
    std::vector<LinkBox> boxes;
    const TextLayout& layout = Layout();
    const LayoutRect& rect = Rect();
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        Vec2 origin = LineOrigin(i);
        for (const PlacedRun& run : layout.lines[i].runs) {
            if (run.link.empty()) continue;
            // The line origin is its top, so the box reaches down by lineHeight.
            Vec2 a = rect.LocalToScreen({origin.x + run.x, origin.y - layout.lineHeight});
            Vec2 b = rect.LocalToScreen({origin.x + run.x + run.width, origin.y});
            // Conversion to the screen may swap the corners, so they are sorted per axis.
            boxes.push_back({run.link, RectF::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                                         {std::max(a.x, b.x), std::max(a.y, b.y)})});
        }
    }
    return boxes;
}

std::string RichLabel::LinkAt(Vec2 screenPoint) const {
    // Where boxes overlap, the earliest run in the text wins.
    for (const LinkBox& box : LinkBoxes())
        if (box.screen.Contains(screenPoint)) return box.id;
    return {};
}

}  // namespace engine
