#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "engine/render/RectF.h"
#include "engine/render/Sprite.h"

namespace engine {

// A corner of a triangle: screen position in pixels (origin bottom-left), colour, and picture
// coordinates (0..1, origin at the picture's bottom-left) when a picture is drawn.
struct Vertex {
    Vec2 position;
    Color color = Color::White();
    Vec2 uv;
};

// Draws onto the current target in screen pixels of the logical screen, origin bottom-left, y up.
// Angles are degrees counter-clockwise as seen on the screen; pivots are fractions (0..1) of the
// destination rectangle from its bottom-left. Everything is clipped to the innermost clip.
class Painter {
public:
    virtual ~Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    Vec2 ScreenSize() const { return _screenSize; }

    void FillRect(const RectF& rect, Color color);
    // srcUv is the part of the picture to draw (0..1, origin bottom-left); a negative width or
    // height mirrors it. tint multiplies the picture's colours and alpha.
    void DrawPicture(const Picture& picture, const RectF& dst, Color tint = Color::White(),
                     const RectF& srcUv = {0, 0, 1, 1}, float rotationDeg = 0, Vec2 pivot = {0.5f, 0.5f});
    // The sprite's part of its picture stretched over dst; rotation turns about the sprite's pivot.
    void DrawSprite(const Sprite& sprite, const RectF& dst, Color tint = Color::White(), float rotationDeg = 0);
    // Triangles from consecutive vertex triples, or from index triples when indices are given;
    // textured with picture when there is one (vertex colours tint it), plain colours otherwise.
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices = {},
                       const Picture* picture = nullptr);
    // Two triangles over corners given in order round the quad.
    void DrawQuad(const std::array<Vertex, 4>& corners, const Picture* picture = nullptr);

    // Clips are intersected with the enclosing clip; every push needs its pop.
    void PushClip(const RectF& rect);
    void PopClip();
    // The effective clip: the screen when nothing is pushed.
    RectF Clip() const;
    int ClipDepth() const { return static_cast<int>(_clips.size()); }

    // Primitives handed to the backend since the frame began (clipped-away ones not counted).
    int DrawCalls() const { return _drawCalls; }
    // False for a backend that keeps no pixels: drawers may then skip work whose only use is the
    // look (and leave pictures undecoded), as long as they make the same calls.
    virtual bool ShowsPixels() const { return true; }

protected:
    explicit Painter(Vec2 screenSize) : _screenSize(screenSize) {}
    // Called by the owner at the start of every frame.
    void BeginFrame(Vec2 screenSize);

    virtual void PaintRect(const RectF& rect, Color color) = 0;
    virtual void PaintPicture(const Picture& picture, const RectF& dst, Color tint, const RectF& srcUv,
                              float rotationDeg, Vec2 pivot) = 0;
    virtual void PaintTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                const Picture* picture) = 0;
    // The clip changed; null means the whole screen.
    virtual void ApplyClip(const RectF* clip) = 0;

private:
    bool Clipped(const RectF& bounds) const;
    Vec2 _screenSize;
    std::vector<RectF> _clips;
    int _drawCalls = 0;
};

}  // namespace engine
