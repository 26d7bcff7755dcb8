/*
 * Paints shapes by asking a predicate about points inside each pixel, and composites the result
 * into a buffer of float colours. The shape functions only build such predicates; Fill samples
 * them, Fill and Stamp pass covered pixels to Blend, and ToPicture converts the finished buffer to
 * 8 bits. Later calls lie over earlier ones, so the order of painting matters.
 */
#include "tools/asset_gen/Raster.h"

#include <algorithm>
#include <cmath>

namespace asset_gen {

Raster::Raster(int width, int height) : _width(width), _height(height), _pixels(width * height, Color::Clear()) {}

// Source-over for straight alpha: channels are weighted by alpha and divided by the resulting
// alpha. Half coverage of an opaque colour over a pixel with alpha 0 gives alpha 0.5 and the
// colour undarkened. There is no bounds check here; Fill loops within the picture and Stamp clips
// first.
void Raster::Blend(int x, int y, Color colour, float coverage) {
    float a = colour.a * coverage;
    if (a <= 0) return;
    Color& dst = _pixels[y * _width + x];
    float outA = a + dst.a * (1 - a);
    if (outA <= 0) return;
    auto channel = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = {channel(colour.r, dst.r), channel(colour.g, dst.g), channel(colour.b, dst.b), outA};
}

void Raster::Fill(const std::function<bool(Vec2)>& inside, const std::function<Color(Vec2)>& colour) {
    constexpr int kGrid = 4;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx)
                    if (inside({x + (sx + 0.5f) / kGrid, y + (sy + 0.5f) / kGrid})) ++hits;
            // The colour is asked for once, at the pixel's centre, even if only a corner sample
            // hit; 4 hits of 16 give coverage 0.25.
            if (hits) Blend(x, y, colour({x + 0.5f, y + 0.5f}), float(hits) / (kGrid * kGrid));
        }
}

void Raster::Fill(const std::function<bool(Vec2)>& inside, Color colour) {
    Fill(inside, [colour](Vec2) { return colour; });
}

void Raster::Stamp(const engine::Picture& mask, int left, int top, Color tint) {
    for (int row = 0; row < mask.Height(); ++row)
        for (int column = 0; column < mask.Width(); ++column) {
            int x = left + column, y = top + row;
            if (x < 0 || y < 0 || x >= _width || y >= _height) continue;
            Blend(x, y, tint, mask.PixelAt(column, row).a / 255.0f);
        }
}

engine::Picture Raster::ToPicture() const {
    engine::Picture picture(_width, _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) picture.SetPixelAt(x, y, engine::Rgba8::From(_pixels[y * _width + x]));
    return picture;
}

std::function<bool(Vec2)> Disc(Vec2 centre, float radius) {
    return [=](Vec2 p) { return (p - centre).Length() <= radius; };
}

std::function<bool(Vec2)> Ring(Vec2 centre, float inner, float outer) {
    return [=](Vec2 p) {
        float d = (p - centre).Length();
        return d >= inner && d <= outer;
    };
}

std::function<bool(Vec2)> Polygon(Vec2 centre, float radius, int corners, float turn) {
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        float angle = turn + 2 * float(M_PI) * i / corners;
        points.push_back({centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)});
    }
    return [points](Vec2 p) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2 &a = points[i], &b = points[j];
            // Even-odd test: each edge crossed to the right of p flips the answer. The first
            // condition also rules out horizontal edges, so the division cannot be by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
}

std::function<bool(Vec2)> Both(std::function<bool(Vec2)> a, std::function<bool(Vec2)> b) {
    return [a, b](Vec2 p) { return a(p) && b(p); };
}

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace asset_gen
