#pragma once

namespace engine {

// Anything whose opacity can be faded: UI graphics, sprites, groups. Animation tracks and fades
// drive it without knowing what draws it.
class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
