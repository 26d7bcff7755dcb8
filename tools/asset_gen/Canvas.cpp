/*
 * Paints pictures with cairo and hands them to the engine: colour arithmetic, cached font faces,
 * soft shadows, path builders, paint sources and centred lettering. A caller draws on a Canvas's
 * context, using the path helpers to add outlines and the source setters to choose the paint, then
 * fills or strokes itself. Shadows are painted straight onto the canvas, so they must come before
 * the shape that lies on top. ToPicture comes last and turns cairo's pixels into the engine's
 * layout.
 */
#include "tools/asset_gen/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace asset_gen {

// The sign of t picks white or black as the target, and the target takes this colour's alpha so
// that opacity stays as it was. A channel of 0.4 becomes 0.55 with t 0.25 and 0.3 with t -0.25.
Rgb Rgb::Lighter(double t) const {
    return t >= 0 ? Blend(*this, {1, 1, 1, a}, t) : Blend(*this, {0, 0, 0, a}, -t);
}

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; higher bits are ignored.
// 0xFF8000 gives 1, about 0.502 and 0.
Rgb Hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgb Blend(Rgb a, Rgb b, double t) {
    // Clamping keeps the result between the two colours, alpha included, for a t outside 0 to 1.
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

cairo_font_face_t* FontFace(const std::string& path) {
    // Started on the first call and shared by later ones. If the start throws, the static stays
    // uninitialised and the next call tries again.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType cannot start");
        return l;
    }();
    static std::map<std::string, cairo_font_face_t*> faces;
    auto found = faces.find(path);
    if (found != faces.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        throw std::runtime_error("the font " + path + " cannot be opened");
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The cairo face draws through the FreeType face, so both are kept for the rest of the run.
    // The cache holds the reference, and callers must not destroy what they are given. A font that
    // fails to open is not cached.
    faces.emplace(path, cairoFace);
    return cairoFace;
}

namespace {

// Applied to the canvas and to the shadow masks alike, so that text and strokes have the same
// shape in a shadow as in the picture above it.
void SetUp(cairo_t* cr) {
    // Outlines without hinting keep the letters the same shape at every size and on every run.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : _width(width),
      _height(height),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      _cr(cairo_create(_surface)) {
    // A context made on a failed surface carries that surface's error, so this one check covers
    // both, including a width or height cairo refuses.
    if (cairo_status(_cr) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo cannot make a canvas");
    SetUp(_cr);
}

Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

namespace {

// One pass of a running-sum box blur along rows (or columns) of an 8-bit mask.
void BoxPass(std::vector<float>& values, int width, int height, int radius, bool rows) {
    // Holds the row or column as it was before the pass. The running sum still has to subtract
    // values that have already been overwritten in place.
    std::vector<float> line;
    int count = rows ? height : width, length = rows ? width : height;
    line.resize(length);
    for (int i = 0; i < count; ++i) {
        auto at = [&](int j) -> float& { return rows ? values[i * width + j] : values[j * width + i]; };
        for (int j = 0; j < length; ++j) line[j] = at(j);
        float sum = 0;
        int window = 2 * radius + 1;
        // Sums the window around position 0. Places beyond the ends count as zero while the
        // divisor stays the full window, so coverage fades at the border. With radius 1, the row
        // 0, 0, 255, 0 becomes 0, 85, 85, 85.
        for (int j = -radius; j <= radius; ++j) sum += (j >= 0 && j < length) ? line[j] : 0;
        for (int j = 0; j < length; ++j) {
            at(j) = sum / window;
            // Moves the window one step: the value leaving on the left and the one entering on the
            // right are the whole update, so the cost per pixel does not grow with the radius.
            int out = j - radius, in = j + radius + 1;
            if (out >= 0) sum -= line[out];
            if (in < length) sum += line[in];
        }
    }
}

}  // namespace

void Canvas::Shadow(const PathFn& path, Rgb colour, double blur, double dx, double dy) {
    ShadowOf(
        [&](cairo_t* m) {
            path(m);
            cairo_fill(m);
        },
        colour, blur, dx, dy);
}

void Canvas::ShadowOf(const PathFn& paint, Rgb colour, double blur, double dx, double dy) {
    // The mask is as large as the canvas, so its pixels line up with the canvas when it is painted
    // at 0, 0.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, _width, _height);
    cairo_t* m = cairo_create(mask);
    cairo_set_line_join(m, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m, CAIRO_LINE_CAP_ROUND);
    SetUp(m);
    // The offset is in pixels; the paint follows the canvas's current transformation.
    cairo_translate(m, dx, dy);
    // Applied after the translation, the matrix affects the paint but not the offset: on a canvas
    // scaled by 2, a dx of 4 moves the shadow four pixels, not eight.
    cairo_matrix_t matrix;
    cairo_get_matrix(_cr, &matrix);
    cairo_transform(m, &matrix);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    paint(m);
    cairo_destroy(m);
    // Cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
    // Marking it dirty further down tells cairo that they were changed.
    cairo_surface_flush(mask);
    // Three box passes each way come close to a Gaussian. Only the part the shape covers, with
    // room for the blur to spread, is worked on.
    int stride = cairo_image_surface_get_stride(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    // A blur of 12 gives a box radius of 4. The minimum of 1 means that even a blur of 0 softens
    // the edge a little.
    int radius = std::max(1, static_cast<int>(std::lround(blur / 3)));
    // The bounds start inside out, so the first covered pixel sets all four. If nothing was
    // painted, x1 stays -1 and the blur is skipped.
    int x0 = _width, y0 = _height, x1 = -1, y1 = -1;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            if (data[y * stride + x])
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 >= 0) {
        // Each pass carries coverage one radius further, so three passes need 3 * radius of room;
        // the 1 is a margin. A radius of 4 gives 13 pixels on each side, cut off at the canvas
        // edge.
        int spread = 3 * radius + 1;
        x0 = std::max(0, x0 - spread), y0 = std::max(0, y0 - spread);
        x1 = std::min(_width - 1, x1 + spread), y1 = std::min(_height - 1, y1 + spread);
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<float> values(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) values[y * w + x] = data[(y0 + y) * stride + x0 + x];
        // Values stay floats between passes, so rounding to whole bytes happens once, at the end.
        for (int pass = 0; pass < 3; ++pass) {
            BoxPass(values, w, h, radius, true);
            BoxPass(values, w, h, radius, false);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                data[(y0 + y) * stride + x0 + x] =
                    static_cast<unsigned char>(std::clamp(std::lround(values[y * w + x]), 0L, 255L));
    }
    cairo_surface_mark_dirty(mask);
    cairo_save(_cr);
    // The mask already includes the transformation and the offset; painting it through the
    // canvas's matrix would apply the transformation twice. The surrounding save and restore bring
    // back the caller's matrix and source.
    cairo_identity_matrix(_cr);
    SetColour(_cr, colour);
    cairo_mask_surface(_cr, mask, 0, 0);
    cairo_restore(_cr);
    cairo_surface_destroy(mask);
}

engine::Picture Canvas::ToPicture() const {
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    engine::Picture picture(_width, _height);
    std::span<uint8_t> out = picture.EditPixels();
    for (int y = 0; y < _height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x) {
            uint32_t p = row[x];
            // The pixel is a 32-bit word in the machine's byte order with alpha on top, so
            // channels are taken by shifting. The output is written as separate bytes in the order
            // red, green, blue, alpha.
            uint32_t a = p >> 24;
            uint8_t* o = &out[(static_cast<size_t>(y) * _width + x) * 4];
            // cairo keeps premultiplied colour; the engine keeps it straight.
            auto straight = [a](uint32_t c) {
                // Adding half the alpha rounds to the nearest value: with alpha 128, a stored 64
                // becomes (16320 + 64) / 128 = 128. A fully transparent pixel gives 0 instead of
                // dividing by zero.
                return a ? static_cast<uint8_t>(std::min(255u, (c * 255 + a / 2) / a)) : 0;
            };
            o[0] = straight((p >> 16) & 0xff);
            o[1] = straight((p >> 8) & 0xff);
            o[2] = straight(p & 0xff);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return picture;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Corners cannot take more than half of either side: a 100 by 40 box with radius 30 gets 20,
    // which makes its short ends half circles.
    radius = std::min({radius, w / 2, h / 2});
    // A new sub-path keeps cairo from drawing a line from the current point to the first arc.
    // Between the arcs that same joining line is wanted, as it forms the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate at equal angles. Angle 0 points straight up and, with
        // y growing downwards, larger angles run clockwise, so turn is a clockwise rotation in
        // radians. A five-pointed star starts at (cx, cy - outer) and has its next, inner corner
        // 36 degrees on.
        double angle = turn + M_PI * i / points;
        double r = i % 2 == 0 ? outer : inner;
        double x = cx + r * std::sin(angle), y = cy - r * std::cos(angle);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, const std::vector<std::pair<double, double>>& points) {
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, points[i].first, points[i].second);
        else
            cairo_line_to(cr, points[i].first, points[i].second);
    }
    // Joins the last point to the first, so callers need not repeat it. An empty list adds nothing
    // to the path.
    cairo_close_path(cr);
}

void SetColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void SetStops(cairo_t* cr, cairo_pattern_t* pattern, const std::vector<std::pair<double, Rgb>>& stops) {
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(pattern, at, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, pattern);
    // The context keeps its own reference, so the caller's is released here. This lets the
    // gradient setters pass a pattern made in the call, and it means a caller must not use or
    // destroy the pattern afterwards.
    cairo_pattern_destroy(pattern);
}

void SetVertical(cairo_t* cr, double top, double bottom, Rgb from, Rgb to) {
    // Above top and below bottom the end colours simply continue, as cairo pads gradients by
    // default.
    SetStops(cr, cairo_pattern_create_linear(0, top, 0, bottom), {{0, from}, {1, to}});
}

void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb inner, Rgb outer) {
    // Both circles share a centre, so the colour changes evenly outwards; within r0 it is the
    // plain inner colour and beyond r1 the outer one.
    SetStops(cr, cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1), {{0, inner}, {1, outer}});
}

TextBox MeasureText(cairo_t* cr, const std::string& font, double size, const std::string& text) {
    // The face and size stay set on the context after measuring, and CentredTextPath relies on
    // that when it adds the outline.
    cairo_set_font_face(cr, FontFace(font));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return {e.width, e.height, e.x_bearing, e.y_bearing};
}

void CentredTextPath(cairo_t* cr, const std::string& font, double size, const std::string& text, double cx, double cy) {
    TextBox box = MeasureText(cr, font, size, text);
    // The bearings lead from the pen position to the top left of the ink, so they are subtracted.
    // With width 40, bearingX 2 and cx 100 the pen starts at 78 and the ink runs from 80 to 120.
    // With height 20, bearingY -20 and cy 50 the baseline is at 60 and the ink runs from 40 to 60.
    cairo_move_to(cr, cx - box.width / 2 - box.bearingX, cy - box.height / 2 - box.bearingY);
    cairo_text_path(cr, text.c_str());
}

}  // namespace asset_gen
