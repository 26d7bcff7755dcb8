#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"

namespace engine {

// How a mesh looks: a picture (may be absent: plain colour) tinted by a colour.
struct Material {
    std::string name;
    std::shared_ptr<const Picture> picture;
    Color color = Color::White();

    bool operator==(const Material& o) const { return picture == o.picture && color == o.color && name == o.name; }
};

}  // namespace engine
