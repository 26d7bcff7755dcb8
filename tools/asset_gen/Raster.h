#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"

namespace asset_gen {

using engine::Color;
using engine::Vec2;

// A picture being painted: straight-alpha colours in floats, row 0 at the top. Shapes are
// antialiased by sampling each pixel on a 4 x 4 grid.
class Raster {
public:
    Raster(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Paints colour over the picture where the shape holds, with the shape's coverage as alpha.
    void Fill(const std::function<bool(Vec2)>& inside, const std::function<Color(Vec2)>& colour);
    void Fill(const std::function<bool(Vec2)>& inside, Color colour);
    // Lays a white-on-transparent picture (a rendered text) over this one, tinted, with its top-left
    // corner at the given pixel.
    void Stamp(const engine::Picture& mask, int left, int top, Color tint);

    engine::Picture ToPicture() const;

private:
    void Blend(int x, int y, Color colour, float coverage);

    int _width;
    int _height;
    std::vector<Color> _pixels;
};

// Shapes in pixel coordinates (y down).
std::function<bool(Vec2)> Disc(Vec2 centre, float radius);
std::function<bool(Vec2)> Ring(Vec2 centre, float inner, float outer);
// A regular polygon with one corner straight up from the centre, turned by `turn` radians.
std::function<bool(Vec2)> Polygon(Vec2 centre, float radius, int corners, float turn);
std::function<bool(Vec2)> Both(std::function<bool(Vec2)> a, std::function<bool(Vec2)> b);

Color Mix(Color a, Color b, float t);

}  // namespace asset_gen
