/*
 * Draws the shared look of the generated pictures: glossy button bodies, framed panels, outlined
 * lettering, one-colour signs and fully coloured emblems. Signs take a bare cairo context and
 * paint in whatever source is already set, so Glyph can run the same sign once for its shadow and
 * once in its colour. Emblems and bodies take the Canvas because they also lay a soft shadow, and
 * they set their own colours. The functions that return a Picture create a Canvas, paint the body
 * first and the sign or emblem on top, then convert it. Almost all measures are fractions of a
 * size argument, and the order of painting decides what stays visible.
 */
#include "tools/asset_gen/Look.h"

#include <cmath>

namespace asset_gen {

using namespace palette;

// An absolute path, so the machine that runs the tool must have this font there. Lettering, the
// question mark, the coin's letter and FitSize share it, which keeps measured and painted widths
// in agreement.
const char* const kDisplayFont = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf";

namespace {

// Holds the edges of a box, not a corner and a size; W and H derive the size.
struct Box {
    double x0, y0, x1, y1;
    double W() const { return x1 - x0; }
    double H() const { return y1 - y0; }
};

// Reads the bounds of the current path without consuming it. Stroke width is not counted, so it
// must be called before a fill or stroke clears the path.
Box Extents(cairo_t* cr) {
    Box b{};
    cairo_path_extents(cr, &b.x0, &b.y0, &b.x1, &b.y1);
    return b;
}

}  // namespace

// Returns a path function that can be laid down at several sizes: grow widens the box on every
// side (negative shrinks it) and down shifts it. A box at x 10, 100 wide, with grow 6 starts at x
// 4 and is 112 wide. The radius changes by the same amount to keep the corners concentric, and
// stops at 0 when shrunk further. The values are captured by copy because the function outlives
// this call.
ShapeFn RoundedBox(double x, double y, double w, double h, double radius) {
    return [=](cairo_t* cr, double grow, double down) {
        RoundedRect(cr, x - grow, y - grow + down, w + 2 * grow, h + 2 * grow, std::max(0.0, radius + grow));
    };
}

// Follows the same grow and down contract as RoundedBox, but nothing limits a shrink here, so a
// negative grow must stay smaller than the radius.
ShapeFn Round(double cx, double cy, double radius) {
    return [=](cairo_t* cr, double grow, double down) { Circle(cr, cx, cy + down, radius + grow); };
}

// Builds the body from back to front: shadow, ink, a dark copy lowered by lip, the lit face, the
// gloss and a thin inner rim. Each layer covers part of the one before, so the order can't change.
void CandyBody(Canvas& c, const ShapeFn& shape, Rgb base, double lip, double outline) {
    cairo_t* cr = c.Cr();
    c.Shadow([&](cairo_t* m) { shape(m, outline, lip + 6); }, Hex(0x000000, 0.32), 14);
    // The ink outline runs round the body and its lip together.
    shape(cr, outline, 0);
    // A second copy, lowered by lip, joins the first in one path, so the ink also covers the sides
    // between face and lip.
    shape(cr, outline, lip);
    SetColour(cr, kInk);
    // The two copies overlap. With the even-odd rule their common area would become a hole, while
    // the winding rule fills it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    shape(cr, 0, lip);
    // The face painted next hides this darker copy except for a strip along the bottom, which
    // reads as the button's thickness.
    SetColour(cr, base.Lighter(-0.38));
    cairo_fill(cr);
    shape(cr, 0, 0);
    // Measured while the path still exists, since the fill below clears it. The gloss uses the
    // same box.
    Box b = Extents(cr);
    SetStops(cr, cairo_pattern_create_linear(0, b.y0, 0, b.y1),
             {{0, base.Lighter(0.35)}, {0.5, base.Lighter(0.05)}, {1, base.Lighter(-0.12)}});
    cairo_fill(cr);
    // A gloss over the upper part, inside the body.
    cairo_save(cr);
    // Keeps the gloss off the edge of the face: with an outline of 6 the clip lies 4.8 units
    // inside it. The surrounding save and restore lift the clip again for the rim.
    shape(cr, -outline * 0.8, 0);
    cairo_clip(cr);
    double gh = b.H() * 0.42;
    RoundedRect(cr, b.x0 + b.W() * 0.07, b.y0 + b.H() * 0.07, b.W() * 0.86, gh, gh * 0.5);
    // The gradient starts at the top of the face, a little above the gloss, and ends exactly at
    // the gloss's lower edge, where it has almost faded out.
    SetVertical(cr, b.y0, b.y0 + b.H() * 0.07 + gh, Hex(0xffffff, 0.55), Hex(0xffffff, 0.06));
    cairo_fill(cr);
    cairo_restore(cr);
    // A stroke is centred on its path, so shrinking by 2 with a width of 3 puts the rim between
    // 0.5 and 3.5 units inside the face's edge.
    shape(cr, -2, 0);
    SetColour(cr, Hex(0xffffff, 0.22));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Nests a navy frame, a gold line and a light body. The radius shrinks by the same amount as each
// inset, so the corners stay parallel: 48 gives 37 for the gold line and 26 for the body.
void PanelBody(Canvas& c, double x, double y, double w, double h, double radius, bool header) {
    cairo_t* cr = c.Cr();
    c.Shadow([&](cairo_t* m) { RoundedRect(m, x, y + 16, w, h, radius); }, Hex(0x000000, 0.38), 26);
    RoundedRect(cr, x, y, w, h, radius);
    SetVertical(cr, y, y + h, kNavy.Lighter(0.18), kNavy.Lighter(-0.25));
    // Preserving the path lets the ink stroke follow the very same edge; a plain fill would leave
    // nothing to stroke.
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    RoundedRect(cr, x + 11, y + 11, w - 22, h - 22, radius - 11);
    SetColour(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A header leaves a 140 unit navy band above the light body; otherwise the body starts 22
    // below the top. Its bottom stays 22 above the panel's, so its height is h - 162 with a header
    // and h - 44 without, and h must be larger than that deduction.
    double top = header ? y + 140 : y + 22;
    double inset = 22;
    RoundedRect(cr, x + inset, top, w - 2 * inset, y + h - inset - top, radius - inset);
    SetVertical(cr, top, y + h, Hex(0xf8fbff), Hex(0xdbe6f5));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x9fb3d4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The body sits a little below the frame: a soft shade under its top edge.
    cairo_save(cr);
    RoundedRect(cr, x + inset, top, w - 2 * inset, y + h - inset - top, radius - inset);
    cairo_clip(cr);
    // The paint below covers the whole clip, but a cairo gradient keeps its last stop beyond its
    // end, here alpha 0, so only the top 26 units are shaded.
    SetVertical(cr, top, top + 26, Hex(0x0c1a3c, 0.18), Hex(0x0c1a3c, 0));
    cairo_paint(cr);
    cairo_restore(cr);
    if (header) {
        // A gloss over the header band where the title label sits.
        RoundedRect(cr, x + 22, y + 20, w - 44, 56, 28);
        SetVertical(cr, y + 20, y + 76, Hex(0xffffff, 0.28), Hex(0xffffff, 0.02));
        cairo_fill(cr);
    }
}

// The paint function runs for the shadow and again on the canvas, so it must do its own filling or
// stroking and give the same result each time. It should not set a colour, or the fill passed here
// is lost. On a 200 unit canvas the shadow has blur 4 and offset 5; small canvases keep at least 3
// of both.
void Glyph(Canvas& c, const PathFn& paint, Rgb fill, double shadow) {
    double size = std::max(c.Width(), c.Height());
    c.ShadowOf(paint, Hex(0x0c1a3c, shadow), std::max(3.0, size * 0.02), 0, std::max(3.0, size * 0.025));
    SetColour(c.Cr(), fill);
    paint(c.Cr());
}

void Lettering(Canvas& c, const std::string& text, double size, double cx, double cy, Rgb top, Rgb bottom, Rgb outline,
               double outlineWidth) {
    cairo_t* cr = c.Cr();
    // An outlineWidth of 0 or less selects 11% of the letter size.
    double ow = outlineWidth > 0 ? outlineWidth : size * 0.11;
    auto path = [&](cairo_t* m) { CentredTextPath(m, kDisplayFont, size, text, cx, cy); };
    c.ShadowOf(
        [&](cairo_t* m) {
            path(m);
            cairo_set_line_width(m, ow * 2);
            cairo_stroke_preserve(m);
            cairo_fill(m);
        },
        Hex(0x000000, 0.45), size * 0.09, 0, size * 0.08);
    // The box gives the height of the ink. As the text is centred on cy, y0 and y1 are its real
    // top and bottom, and the gradient spans just the letters.
    TextBox box = MeasureText(cr, kDisplayFont, size, text);
    double y0 = cy - box.height / 2, y1 = cy + box.height / 2;
    path(cr);
    // Half of a stroke falls inside the letters and is covered by the fill below, so the width is
    // doubled to leave ow visible. At size 100 the default is a stroke of 22 with 11 showing.
    cairo_set_line_width(cr, ow * 2);
    SetColour(cr, outline);
    cairo_stroke(cr);
    path(cr);
    SetStops(cr, cairo_pattern_create_linear(0, y0, 0, y1), {{0, top}, {0.55, bottom}, {1, bottom.Lighter(-0.25)}});
    cairo_fill(cr);
    cairo_save(cr);
    path(cr);
    cairo_clip(cr);
    // The band may span the whole canvas because the clip cuts it down to the letters.
    cairo_rectangle(cr, 0, y0, c.Width(), box.height * 0.42);
    SetVertical(cr, y0, y0 + box.height * 0.42, Hex(0xffffff, 0.5), Hex(0xffffff, 0.12));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The corners lie 0.38 w left and 0.62 w right of cx, which puts the triangle's centre of mass
// close to cx; centring its bounding box would make it look shifted to the left. The stroke
// thickens the shape by 0.06 s all round.
void PlaySign(cairo_t* cr, double cx, double cy, double s) {
    double h = s * 0.8, w = s * 0.72;
    PolygonPath(cr, {{cx - w * 0.38, cy - h / 2}, {cx + w * 0.62, cy}, {cx - w * 0.38, cy + h / 2}});
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void PauseSign(cairo_t* cr, double cx, double cy, double s) {
    // Here gap is the distance from cx to each bar, so the bars stand 0.28 s apart and the sign is
    // 0.8 s wide, equal to its height.
    double w = s * 0.26, h = s * 0.8, gap = s * 0.14;
    RoundedRect(cr, cx - gap - w, cy - h / 2, w, h, w * 0.35);
    RoundedRect(cr, cx + gap, cy - h / 2, w, h, w * 0.35);
    cairo_fill(cr);
}

void HouseSign(cairo_t* cr, double cx, double cy, double s) {
    double w = s * 0.9, roof = s * 0.42;
    cairo_set_line_width(cr, s * 0.08);
    PolygonPath(cr, {{cx - w / 2, cy - s * 0.5 + roof}, {cx, cy - s * 0.5}, {cx + w / 2, cy - s * 0.5 + roof}});
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // The walls start 0.02 s above the roof's lower edge, so no seam shows between the two fills.
    double bw = w * 0.72, top = cy - s * 0.5 + roof - s * 0.02, bottom = cy + s * 0.46;
    // Under the even-odd rule the door, lying inside the walls, becomes a hole that shows the
    // background. The winding rule is put back afterwards because the setting stays on the context
    // for whatever is painted next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundedRect(cr, cx - bw / 2, top, bw, bottom - top, s * 0.05);
    RoundedRect(cr, cx - s * 0.11, bottom - s * 0.36, s * 0.22, s * 0.36, s * 0.06);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void RetrySign(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.36;
    cairo_set_line_width(cr, s * 0.16);
    // Without a new sub-path cairo would draw a line from any current point to the start of the
    // arc.
    cairo_new_sub_path(cr);
    // With y pointing down the arc runs clockwise from -36 to 234 degrees. That is a turn of 270
    // degrees, with the gap at the top.
    cairo_arc(cr, cx, cy, r, -M_PI * 0.2, M_PI * 1.3);
    cairo_stroke(cr);
    // The arrow head at the arc's far end, pointing on round the turn into the gap.
    double a = M_PI * 1.3, tx = cx + r * std::cos(a), ty = cy + r * std::sin(a);
    double dx = -std::sin(a), dy = std::cos(a);  // along the turn
    double nx = std::cos(a), ny = std::sin(a);   // outwards
    double head = s * 0.3;
    // The head's base lies across the arc's end, 0.3 s to either side, and its tip is 0.36 s
    // further along the tangent.
    PolygonPath(cr, {{tx + nx * head, ty + ny * head},
                     {tx - nx * head, ty - ny * head},
                     {tx + dx * head * 1.2, ty + dy * head * 1.2}});
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void GearSign(cairo_t* cr, double cx, double cy, double s) {
    const int teeth = 8;
    double outer = s * 0.48, inner = s * 0.36;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < teeth; ++i) {
        double a = 2 * M_PI * i / teeth, step = 2 * M_PI / teeth;
        // Each tooth is four points: up from the inner radius, across the outer one and back down.
        // A step is 45 degrees, so the foot reaches 0.28 * 45 * 1.6, about 20 degrees, to each
        // side, leaving about 5 degrees of inner rim before the next tooth. Offsets above 0.3125
        // would make neighbouring teeth overlap.
        for (auto [da, r] : {std::pair{-0.28, inner}, {-0.17, outer}, {0.17, outer}, {0.28, inner}}) {
            double t = a + da * step * 1.6;
            // Sine for x and minus cosine for y put angle 0 at the top and count clockwise.
            points.push_back({cx + r * std::sin(t), cy - r * std::cos(t)});
        }
    }
    // Turns the centre circle into a hole in the gear; the winding rule is restored at the end for
    // later painting.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    PolygonPath(cr, points);
    Circle(cr, cx, cy, s * 0.15);
    cairo_set_line_width(cr, s * 0.04);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void QuestionSign(cairo_t* cr, double cx, double cy, double s) {
    CentredTextPath(cr, kDisplayFont, s * 1.05, "?", cx, cy);
    cairo_fill(cr);
}

void CartSign(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, s * 0.09);
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.36);
    cairo_line_to(cr, cx - s * 0.34, cy - s * 0.36);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.16);
    cairo_line_to(cr, cx + s * 0.36, cy + s * 0.16);
    cairo_stroke(cr);
    PolygonPath(cr, {{cx - s * 0.3, cy - s * 0.24},
                     {cx + s * 0.5, cy - s * 0.24},
                     {cx + s * 0.4, cy + s * 0.06},
                     {cx - s * 0.22, cy + s * 0.06}});
    // Half of this stroke takes the basket down to 0.09 s below cy, while the frame's stroke
    // begins at 0.115 s, so a thin gap keeps the two apart.
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    Circle(cr, cx - s * 0.14, cy + s * 0.36, s * 0.1);
    Circle(cr, cx + s * 0.3, cy + s * 0.36, s * 0.1);
    cairo_fill(cr);
}

// The three steps share one bottom edge and differ only in their tops: heights of 0.65 s in the
// middle, 0.43 s on the left and 0.31 s on the right, with 0.04 s between them.
void PodiumSign(cairo_t* cr, double cx, double cy, double s) {
    double w = s * 0.3, bottom = cy + s * 0.45;
    RoundedRect(cr, cx - w / 2, cy - s * 0.2, w, bottom - (cy - s * 0.2), s * 0.04);
    RoundedRect(cr, cx - w * 1.5 - s * 0.04, cy + s * 0.02, w, bottom - (cy + s * 0.02), s * 0.04);
    RoundedRect(cr, cx + w / 2 + s * 0.04, cy + s * 0.14, w, bottom - (cy + s * 0.14), s * 0.04);
    StarPath(cr, cx, cy - s * 0.35, s * 0.14, s * 0.06, 5);
    cairo_fill(cr);
}

void MedalSign(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, s * 0.09);
    Circle(cr, cx, cy, s * 0.4);
    cairo_stroke(cr);
    StarPath(cr, cx, cy, s * 0.27, s * 0.11, 5);
    cairo_fill(cr);
}

void ArrowSign(cairo_t* cr, double cx, double cy, double s, bool right) {
    // Mirrors the x offsets, so both directions share one set of points.
    double k = right ? 1 : -1;
    cairo_set_line_width(cr, s * 0.2);
    cairo_move_to(cr, cx - k * s * 0.16, cy - s * 0.34);
    cairo_line_to(cr, cx + k * s * 0.2, cy);
    cairo_line_to(cr, cx - k * s * 0.16, cy + s * 0.34);
    cairo_stroke(cr);
}

void CheckSign(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, s * 0.18);
    cairo_move_to(cr, cx - s * 0.34, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.36, cy - s * 0.26);
    cairo_stroke(cr);
}

void CrossSign(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, s * 0.18);
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
    // Moving without drawing starts the second bar in the same path. One stroke paints both, so a
    // translucent colour is not doubled where they cross.
    cairo_move_to(cr, cx + s * 0.28, cy - s * 0.28);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.28);
    cairo_stroke(cr);
}

// The waves and the muted cross are independent and share the space right of the cone, so a caller
// normally asks for one or the other. A count of 0 draws no waves.
void SpeakerSign(cairo_t* cr, double cx, double cy, double s, int waves, bool muted) {
    double left = cx - s * 0.46;
    cairo_set_line_width(cr, s * 0.06);
    PolygonPath(cr, {{left, cy - s * 0.14},
                     {left + s * 0.18, cy - s * 0.14},
                     {left + s * 0.42, cy - s * 0.38},
                     {left + s * 0.42, cy + s * 0.38},
                     {left + s * 0.18, cy + s * 0.14},
                     {left, cy + s * 0.14}});
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, s * 0.09);
    for (int i = 0; i < waves; ++i) {
        // The arcs share a centre at the cone's mouth, with radii of 0.2 s, 0.37 s and 0.54 s. The
        // third already reaches cx + 0.5 s, so a fourth would leave the sign's square.
        double r = s * (0.2 + 0.17 * i);
        cairo_new_sub_path(cr);
        cairo_arc(cr, left + s * 0.42, cy, r, -M_PI * 0.28, M_PI * 0.28);
        cairo_stroke(cr);
    }
    if (muted) {
        double mx = cx + s * 0.26;
        cairo_set_line_width(cr, s * 0.1);
        cairo_move_to(cr, mx - s * 0.15, cy - s * 0.15);
        cairo_line_to(cr, mx + s * 0.15, cy + s * 0.15);
        cairo_move_to(cr, mx + s * 0.15, cy - s * 0.15);
        cairo_line_to(cr, mx - s * 0.15, cy + s * 0.15);
        cairo_stroke(cr);
    }
}

void Coin(Canvas& c, double cx, double cy, double radius) {
    cairo_t* cr = c.Cr();
    c.Shadow([&](cairo_t* m) { Circle(m, cx, cy + radius * 0.08, radius); }, Hex(0x000000, 0.3), radius * 0.15);
    Circle(cr, cx, cy, radius);
    SetColour(cr, kGoldDeep.Lighter(-0.2));
    cairo_fill(cr);
    // The face is smaller and raised a little, so the dark disc shows 0.14 of the radius below it
    // but only 0.06 above, like a coin with thickness.
    Circle(cr, cx, cy - radius * 0.04, radius * 0.9);
    SetRadial(cr, cx - radius * 0.3, cy - radius * 0.4, 0, radius * 1.3, kGoldLight, kGold.Lighter(-0.08));
    cairo_fill(cr);
    Circle(cr, cx, cy - radius * 0.04, radius * 0.7);
    SetColour(cr, kGoldDeep.WithAlpha(0.7));
    cairo_set_line_width(cr, radius * 0.07);
    cairo_stroke(cr);
    // Lettered like the game's Tromlet coin.
    CentredTextPath(cr, kDisplayFont, radius * 1.0, "T", cx + radius * 0.03, cy + radius * 0.02);
    SetColour(cr, Hex(0xfff8d8, 0.8));
    cairo_fill(cr);
    // The dark letter goes over the pale one, which was set slightly right and down, so only a
    // light edge remains and the letter looks stamped.
    CentredTextPath(cr, kDisplayFont, radius * 1.0, "T", cx, cy - radius * 0.02);
    SetColour(cr, kGoldDeep);
    cairo_fill(cr);
}

void VideoEmblem(Canvas& c, double cx, double cy, double s) {
    cairo_t* cr = c.Cr();
    // The camera box and its lens are one path with a gap of 0.02 s between them, which the ink
    // stroke closes.
    auto body = [&](cairo_t* m) {
        RoundedRect(m, cx - s * 0.48, cy - s * 0.3, s * 0.66, s * 0.6, s * 0.12);
        PolygonPath(m, {{cx + s * 0.2, cy - s * 0.06},
                        {cx + s * 0.5, cy - s * 0.26},
                        {cx + s * 0.5, cy + s * 0.26},
                        {cx + s * 0.2, cy + s * 0.06}});
    };
    c.ShadowOf(
        [&](cairo_t* m) {
            body(m);
            cairo_set_line_width(m, s * 0.12);
            cairo_stroke_preserve(m);
            cairo_fill(m);
        },
        Hex(0x0c1a3c, 0.35), s * 0.06, 0, s * 0.06);
    body(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, s * 0.1);
    // The ink is stroked before the fill, so the fill covers its inner half and 0.05 s stays
    // visible outside. The path is preserved while the source changes.
    cairo_stroke_preserve(cr);
    SetVertical(cr, cy - s * 0.3, cy + s * 0.3, kWhite, Hex(0xd6e2f2));
    cairo_fill(cr);
    PolygonPath(cr, {{cx - s * 0.24, cy - s * 0.16}, {cx + s * 0.04, cy}, {cx - s * 0.24, cy + s * 0.16}});
    cairo_set_line_width(cr, s * 0.05);
    SetColour(cr, kRed);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void ClockEmblem(Canvas& c, double cx, double cy, double radius) {
    cairo_t* cr = c.Cr();
    c.Shadow([&](cairo_t* m) { Circle(m, cx, cy + radius * 0.1, radius * 1.1); }, Hex(0x0c1a3c, 0.35), radius * 0.12);
    Circle(cr, cx, cy, radius * 1.08);
    SetColour(cr, kInk);
    cairo_fill(cr);
    Circle(cr, cx, cy, radius);
    SetVertical(cr, cy - radius, cy + radius, kGoldLight, kGoldDeep);
    cairo_fill(cr);
    Circle(cr, cx, cy, radius * 0.8);
    SetVertical(cr, cy - radius, cy + radius, kWhite, Hex(0xdfe8f5));
    cairo_fill(cr);
    SetColour(cr, kNavy);
    for (int i = 0; i < 12; ++i) {
        // Angles count clockwise from twelve: i = 3 gives 90 degrees, the three o'clock mark.
        // Every third mark starts further in and is drawn thicker.
        double a = 2 * M_PI * i / 12, r0 = radius * (i % 3 == 0 ? 0.56 : 0.64), r1 = radius * 0.72;
        cairo_set_line_width(cr, radius * (i % 3 == 0 ? 0.09 : 0.05));
        cairo_move_to(cr, cx + r0 * std::sin(a), cy - r0 * std::cos(a));
        cairo_line_to(cr, cx + r1 * std::sin(a), cy - r1 * std::cos(a));
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, radius * 0.11);
    // The long hand points to twelve and the short one a little past three. Both start at the
    // centre, and the red hub painted last covers the joint.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - radius * 0.5);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + radius * 0.34, cy + radius * 0.12);
    cairo_stroke(cr);
    Circle(cr, cx, cy, radius * 0.1);
    SetColour(cr, kRed);
    cairo_fill(cr);
}

void TrophyEmblem(Canvas& c, double cx, double cy, double s) {
    cairo_t* cr = c.Cr();
    auto cup = [&](cairo_t* m) {
        cairo_new_sub_path(m);
        cairo_move_to(m, cx - s * 0.3, cy - s * 0.42);
        cairo_line_to(m, cx + s * 0.3, cy - s * 0.42);
        cairo_curve_to(m, cx + s * 0.3, cy - s * 0.02, cx + s * 0.16, cy + s * 0.08, cx + s * 0.06, cy + s * 0.1);
        cairo_line_to(m, cx + s * 0.06, cy + s * 0.24);
        cairo_line_to(m, cx - s * 0.06, cy + s * 0.24);
        cairo_line_to(m, cx - s * 0.06, cy + s * 0.1);
        cairo_curve_to(m, cx - s * 0.16, cy + s * 0.08, cx - s * 0.3, cy - s * 0.02, cx - s * 0.3, cy - s * 0.42);
        cairo_close_path(m);
        RoundedRect(m, cx - s * 0.2, cy + s * 0.22, s * 0.4, s * 0.08, s * 0.02);
    };
    // Two half circles centred on the sides of the cup, bulging outwards. The new sub-path before
    // each arc keeps cairo from joining the left handle to the right with a line.
    auto handles = [&](cairo_t* m) {
        for (double k : {-1.0, 1.0}) {
            cairo_new_sub_path(m);
            cairo_arc(m, cx + k * s * 0.3, cy - s * 0.24, s * 0.13, k < 0 ? M_PI * 0.5 : -M_PI * 0.5,
                      k < 0 ? M_PI * 1.5 : M_PI * 0.5);
            if (k < 0) cairo_new_sub_path(m);
        }
    };
    auto base = [&](cairo_t* m) { RoundedRect(m, cx - s * 0.27, cy + s * 0.3, s * 0.54, s * 0.16, s * 0.04); };
    c.ShadowOf(
        [&](cairo_t* m) {
            cup(m);
            base(m);
            cairo_set_line_width(m, s * 0.07);
            cairo_stroke_preserve(m);
            cairo_fill(m);
            // The handles are open arcs, so they are stroked on their own; filling them would
            // shade the half discs inside.
            handles(m);
            cairo_set_line_width(m, s * 0.13);
            cairo_stroke(m);
        },
        Hex(0x000000, 0.35), s * 0.05, 0, s * 0.05);
    // Handles: an ink stroke under a gold one.
    handles(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
    handles(cr);
    SetColour(cr, kGold);
    cairo_set_line_width(cr, s * 0.055);
    cairo_stroke(cr);
    // Painted after the handles so that the cup hides their inner ends.
    cup(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke_preserve(cr);
    SetStops(cr, cairo_pattern_create_linear(cx - s * 0.3, 0, cx + s * 0.3, 0),
             {{0, kGold}, {0.35, kGoldLight}, {0.7, kGold}, {1, kGoldDeep}});
    cairo_fill(cr);
    base(cr);
    SetColour(cr, kInk);
    // Still uses the line width set for the cup, so cup and base have equal outlines.
    cairo_stroke_preserve(cr);
    SetVertical(cr, cy + s * 0.3, cy + s * 0.46, kNavy.Lighter(0.25), kNavy);
    cairo_fill(cr);
    StarPath(cr, cx, cy - s * 0.2, s * 0.12, s * 0.05, 5);
    SetColour(cr, Hex(0xffffff, 0.85));
    cairo_fill(cr);
}

void StarEmblem(Canvas& c, double cx, double cy, double radius, Rgb body) {
    cairo_t* cr = c.Cr();
    auto star = [&](cairo_t* m) { StarPath(m, cx, cy, radius, radius * 0.5, 5); };
    c.ShadowOf(
        [&](cairo_t* m) {
            star(m);
            cairo_set_line_width(m, radius * 0.16);
            cairo_stroke_preserve(m);
            cairo_fill(m);
        },
        Hex(0x000000, 0.35), radius * 0.1, 0, radius * 0.1);
    star(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, radius * 0.14);
    cairo_stroke_preserve(cr);
    SetVertical(cr, cy - radius, cy + radius, body.Lighter(0.3), body.Lighter(-0.22));
    cairo_fill(cr);
    // The clip keeps the pale inner star within the body, and the restore removes it for whatever
    // the caller paints next.
    cairo_save(cr);
    star(cr);
    cairo_clip(cr);
    StarPath(cr, cx, cy - radius * 0.06, radius * 0.62, radius * 0.31, 5);
    SetColour(cr, Hex(0xffffff, 0.16));
    cairo_fill(cr);
    cairo_restore(cr);
}

void LockEmblem(Canvas& c, double cx, double cy, double s) {
    cairo_t* cr = c.Cr();
    // The shackle stays an open path. Its arc starts where the left leg ends and runs over the
    // top, and both legs stop at cy, below the body's upper edge, so the body must be painted
    // later to hide their ends.
    auto shackle = [&](cairo_t* m) {
        cairo_new_sub_path(m);
        cairo_move_to(m, cx - s * 0.22, cy);
        cairo_line_to(m, cx - s * 0.22, cy - s * 0.16);
        cairo_arc(m, cx, cy - s * 0.16, s * 0.22, M_PI, 2 * M_PI);
        cairo_line_to(m, cx + s * 0.22, cy);
    };
    auto body = [&](cairo_t* m) { RoundedRect(m, cx - s * 0.36, cy - s * 0.06, s * 0.72, s * 0.54, s * 0.1); };
    c.ShadowOf(
        [&](cairo_t* m) {
            shackle(m);
            cairo_set_line_width(m, s * 0.16);
            cairo_stroke(m);
            body(m);
            cairo_fill(m);
        },
        Hex(0x000000, 0.4), s * 0.05, 0, s * 0.05);
    shackle(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, s * 0.16);
    cairo_stroke(cr);
    shackle(cr);
    SetColour(cr, Hex(0xc9d3e3));
    // Half the width of the ink stroke beneath, which leaves 0.04 s of ink along each side.
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    body(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke_preserve(cr);
    SetVertical(cr, cy - s * 0.06, cy + s * 0.48, kGoldLight, kGoldDeep);
    cairo_fill(cr);
    Circle(cr, cx, cy + s * 0.14, s * 0.07);
    PolygonPath(cr, {{cx - s * 0.04, cy + s * 0.16},
                     {cx + s * 0.04, cy + s * 0.16},
                     {cx + s * 0.06, cy + s * 0.32},
                     {cx - s * 0.06, cy + s * 0.32}});
    SetColour(cr, kInk);
    cairo_fill(cr);
}

void BallEmblem(Canvas& c, double cx, double cy, double radius) {
    cairo_t* cr = c.Cr();
    c.Shadow([&](cairo_t* m) { Circle(m, cx, cy + radius * 0.1, radius); }, Hex(0x000000, 0.35), radius * 0.12);
    Circle(cr, cx, cy, radius);
    SetRadial(cr, cx - radius * 0.35, cy - radius * 0.4, 0, radius * 1.7, kWhite, Hex(0xb9c0cc));
    cairo_fill(cr);
    cairo_save(cr);
    Circle(cr, cx, cy, radius);
    cairo_clip(cr);
    SetColour(cr, Hex(0x1c1e24));
    // Fills at once in the current colour, so the dark source must be set before the first call. A
    // turn of 0 points one corner up.
    auto pentagon = [&](double px, double py, double r, double turn) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < 5; ++i) {
            double a = turn + 2 * M_PI * i / 5;
            points.push_back({px + r * std::sin(a), py - r * std::cos(a)});
        }
        PolygonPath(cr, points);
        cairo_fill(cr);
    };
    pentagon(cx, cy, radius * 0.34, 0);
    cairo_set_line_width(cr, radius * 0.05);
    for (int i = 0; i < 5; ++i) {
        // a is the direction of a corner of the middle pentagon, where a seam starts; b lies 36
        // degrees further, halfway to the next corner.
        double a = 2 * M_PI * i / 5, b = a + M_PI / 5;
        cairo_move_to(cr, cx + radius * 0.34 * std::sin(a), cy - radius * 0.34 * std::cos(a));
        cairo_line_to(cr, cx + radius * 0.7 * std::sin(a), cy - radius * 0.7 * std::cos(a));
        cairo_stroke(cr);
        // Centred almost on the rim, so the clip cuts off the outer part. The half turn points one
        // corner inwards, reaching 0.62 of the radius.
        pentagon(cx + radius * 0.98 * std::sin(b), cy - radius * 0.98 * std::cos(b), radius * 0.36, b + M_PI);
    }
    // The clip must go before the outline is stroked, or the outer half of the ink would be cut
    // away.
    cairo_restore(cr);
    Circle(cr, cx, cy, radius);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, std::max(2.0, radius * 0.07));
    cairo_stroke(cr);
}

// The lettering's size so that it fits the width.
double FitSize(const std::string& text, double size, double width) {
    // Only lends a context to measure with; nothing is painted on it.
    Canvas probe(1, 1);
    TextBox box = MeasureText(probe.Cr(), kDisplayFont, size, text);
    // Scales in proportion and never enlarges: size 60 measuring 300 for a width of 200 becomes
    // 40. The outline that Lettering adds is not counted, so callers must leave room for it.
    return box.width > width ? size * width / box.width : size;
}

engine::Picture RoundButton(Rgb base, const SignFn& sign, double signScale) {
    const int n = 200;
    Canvas c(n, n);
    // The face sits above the canvas centre to make room for the lip and shadow: the ink reaches
    // from 90 - 86 = 4 down to 90 + 12 + 86 = 188 of 200. The sign is centred on the face, not on
    // the canvas.
    const double r = 80, cy = 90;
    CandyBody(c, Round(n / 2.0, cy, r), base, 12, 6);
    Glyph(c, [&](cairo_t* cr) { sign(cr, n / 2.0, cy, r * 2 * signScale); });
    return c.ToPicture();
}

engine::Picture WideButton(Rgb base, int w, int h, const EmblemFn& emblems) {
    Canvas c(w, h);
    // The 44 units taken from the height are 12 above the face and 32 below it, where the lip,
    // outline and shadow go.
    double bx = 16, by = 12, bw = w - 32, bh = h - 44;
    CandyBody(c, RoundedBox(bx, by, bw, bh, bh * 0.36), base, 12, 6);
    // Emblems are placed by the face's height, near its left end. With h = 144 the face is 100
    // high, so the emblem is 70 in size, centred at (78, 62). An empty function gives a plain
    // button.
    if (emblems) emblems(c, bx + bh * 0.62, by + bh / 2, bh * 0.7);
    return c.ToPicture();
}

engine::Picture Panel(int w, int h, bool header) {
    Canvas c(w, h);
    // Leaves 24 at the sides, 20 above and 44 below, as the shadow falls downwards. With a header,
    // h must exceed 226 for the light body to have any height.
    PanelBody(c, 24, 20, w - 48, h - 64, 48, header);
    return c.ToPicture();
}

// Gives icons one common size of 128 by 128. The paint function has finished before this returns,
// so it may refer to the caller's locals.
engine::Picture IconCanvas(const std::function<void(Canvas&)>& paint) {
    Canvas c(128, 128);
    paint(c);
    return c.ToPicture();
}

}  // namespace asset_gen
