#pragma once
#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace asset_gen {

// A colour as cairo takes it: straight alpha, channels 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    Rgb WithAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Towards white (t > 0) or black (t < 0).
    Rgb Lighter(double t) const;
};
Rgb Hex(unsigned rgb, double alpha = 1);
Rgb Blend(Rgb a, Rgb b, double t);

// A font face of a font file, for lettering pictures. Faces are cached for the run.
cairo_font_face_t* FontFace(const std::string& path);

// A picture being painted with cairo: anti-aliased paths, gradients and outline text. Painting is
// done on the context directly; the helpers here cover what cairo lacks (soft shadows) or what
// almost every picture repeats.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    cairo_t* Cr() const { return _cr; }

    // What a paint function lays down (in any colour; only its coverage counts), blurred by a
    // radius, moved by an offset and painted in colour: a soft shadow or glow under what comes next.
    void ShadowOf(const std::function<void(cairo_t*)>& paint, Rgb colour, double blur, double dx = 0, double dy = 0);
    // The same for the filled path a path function lays down.
    void Shadow(const std::function<void(cairo_t*)>& path, Rgb colour, double blur, double dx = 0, double dy = 0);
    // Straight-alpha pixels for the engine.
    engine::Picture ToPicture() const;

private:
    int _width;
    int _height;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

using PathFn = std::function<void(cairo_t*)>;

// Paths (added to the current path; nothing is filled).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void Circle(cairo_t* cr, double cx, double cy, double radius);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void PolygonPath(cairo_t* cr, const std::vector<std::pair<double, double>>& points);

// Sources.
void SetColour(cairo_t* cr, Rgb c);
void SetVertical(cairo_t* cr, double top, double bottom, Rgb from, Rgb to);
void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb inner, Rgb outer);
void SetStops(cairo_t* cr, cairo_pattern_t* pattern, const std::vector<std::pair<double, Rgb>>& stops);

// Text measured with the font's ink, so a word can be centred exactly.
struct TextBox {
    double width = 0, height = 0, bearingX = 0, bearingY = 0;
};
TextBox MeasureText(cairo_t* cr, const std::string& font, double size, const std::string& text);
// Adds the outline of the text centred on (cx, cy) to the current path.
void CentredTextPath(cairo_t* cr, const std::string& font, double size, const std::string& text, double cx, double cy);

}  // namespace asset_gen
