// The pitch of a round: the turf of one segment in both designs, the chalk markings that lie on
// it, the goal in the layers the ball passes between, and the keeper.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "tools/asset_gen/GamePictures.h"
#include "tools/asset_gen/Look.h"

namespace asset_gen {
namespace {

using namespace palette;

// A fixed hash noise in -1..1, so every run paints the same grain.
double Noise(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffff) / 32767.5 - 1;
}

// What the chalk of every marking is: the touchlines of the turf and the lines laid over it.
const Rgb kChalk = Hex(0xf6faf2, 0.94);
// Line width of every marking, in world units (the turf's touchlines included).
constexpr double kLineWidth = 0.16;

// ---------------------------------------------------------------------------------------------
// Turf: one segment of the pitch seen from above, 10 units across and as long, its bottom edge
// running on into the top edge of the next. Mown stripes between the touchlines, an unmown apron
// outside them and the advertising boards along both edges.

struct TurfLook {
    Rgb stripeA, stripeB, apron, line, board, boardMark;
    double glow;  // brightening towards the middle (floodlights)
    uint32_t seed;
};

constexpr int kTurf = 512;
constexpr double kTurfScale = kTurf / 10.0;     // pixels per world unit across
constexpr double kTouchlineX = (5 - 4.35) * kTurfScale;  // the touchline's centre, from the left edge

engine::Picture Turf(const TurfLook& look) {
    const int w = kTurf, h = kTurf, stripes = 8;
    const double band = static_cast<double>(h) / stripes, line = kLineWidth * kTurfScale;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    for (int i = 0; i < stripes; ++i) {
        // Each stripe a little lighter at its far end, as mown grass catches the light.
        Rgb base = i % 2 ? look.stripeB : look.stripeA;
        SetVertical(cr, i * band, (i + 1) * band, base.Lighter(0.04), base.Lighter(-0.03));
        cairo_rectangle(cr, 0, i * band, w, band);
        cairo_fill(cr);
    }
    const double apron = kTouchlineX - line / 2;
    for (double x : {0.0, w - apron}) {
        cairo_rectangle(cr, x, 0, apron, h);
        SetColour(cr, look.apron);
        cairo_fill(cr);
    }
    SetStops(cr, cairo_pattern_create_linear(0, 0, w, 0),
             {{0, Hex(0x000000, 0.24)}, {0.2, Hex(0x000000, 0.04)}, {0.5, Hex(0xffffff, look.glow)},
              {0.8, Hex(0x000000, 0.04)}, {1, Hex(0x000000, 0.24)}});
    cairo_paint(cr);

    // The boards, with chevrons pointing up the pitch; eight to a segment so the seam stays clean.
    const double boardW = 17;
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? w - boardW : 0;
        c.Shadow([&](cairo_t* m) { cairo_rectangle(m, x0, -20, boardW, h + 40); }, Hex(0x000000, 0.45), 8,
                 side ? -3 : 3, 0);
        cairo_rectangle(cr, x0, 0, boardW, h);
        SetStops(cr, cairo_pattern_create_linear(x0, 0, x0 + boardW, 0),
                 {{0, look.board.Lighter(side ? 0.12 : -0.2)}, {1, look.board.Lighter(side ? -0.2 : 0.12)}});
        cairo_fill(cr);
        double edge = side ? x0 : x0 + boardW - 2.5;
        cairo_rectangle(cr, edge, 0, 2.5, h);
        SetColour(cr, kGold);
        cairo_fill(cr);
        double cx = x0 + boardW / 2;
        for (int i = 0; i < 8; ++i) {
            double cy = band * (i + 0.5);
            cairo_move_to(cr, cx - 4.5, cy + 3);
            cairo_line_to(cr, cx, cy - 2.5);
            cairo_line_to(cr, cx + 4.5, cy + 3);
            cairo_set_line_width(cr, 2.6);
            SetColour(cr, look.boardMark);
            cairo_stroke(cr);
        }
    }

    // The touchlines, with a faint shade on the grass beside them.
    for (double x : {kTouchlineX, w - kTouchlineX}) {
        cairo_rectangle(cr, x - line / 2 + 1.5, 0, line, h);
        SetColour(cr, Hex(0x000000, 0.12));
        cairo_fill(cr);
        cairo_rectangle(cr, x - line / 2, 0, line, h);
        SetColour(cr, look.line);
        cairo_fill(cr);
    }

    engine::Picture picture = c.ToPicture();
    // Mowing streaks along the pitch: they vary across it only, so the segment still tiles.
    std::span<uint8_t> px = picture.EditPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x < boardW || x >= w - boardW) continue;
            double g = 0.5 * Noise(x, 0, look.seed) + 0.5 * Noise(x / 4, 1, look.seed + 1);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::clamp(p[k] * (1 + 0.05 * g), 0.0, 255.0));
        }
    return picture;
}

// ---------------------------------------------------------------------------------------------
// Markings, 100 pixels to the world unit, drawn in world units about an origin: x across the
// pitch, z up it (the picture's up).

constexpr double kMarkScale = 100;

struct MarkCanvas {
    Canvas canvas;
    double ox, oz;  // the picture's pixel position of the origin
    MarkCanvas(double left, double right, double bottom, double top)
        : canvas(static_cast<int>(std::lround((right - left) * kMarkScale)),
                 static_cast<int>(std::lround((top - bottom) * kMarkScale))),
          ox(-left * kMarkScale),
          oz(top * kMarkScale) {
        cairo_t* cr = canvas.Cr();
        cairo_translate(cr, ox, oz);
        cairo_scale(cr, kMarkScale, -kMarkScale);
        cairo_set_line_width(cr, kLineWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
    cairo_t* Cr() { return canvas.Cr(); }
    // Chalk: the path stroked, with a faint shade offset on the grass so the line sits on it.
    void Chalk(const PathFn& path) {
        canvas.ShadowOf(
            [&](cairo_t* m) {
                path(m);
                cairo_set_line_width(m, kLineWidth);
                cairo_stroke(m);
            },
            Hex(0x000000, 0.14), 2, 1.5, 1.5);
        cairo_t* cr = Cr();
        path(cr);
        SetColour(cr, kChalk);
        cairo_set_line_width(cr, kLineWidth);
        cairo_stroke(cr);
    }
    void Spot(double x, double z, double radius) {
        cairo_t* cr = Cr();
        Circle(cr, x, z, radius);
        SetColour(cr, kChalk);
        cairo_fill(cr);
    }
};

// A straight line across the pitch, stretched to its length by the scene.
engine::Picture MarkingLine() {
    Canvas c(32, 16);
    cairo_rectangle(c.Cr(), 0, 2, 32, 12);
    SetColour(c.Cr(), kChalk);
    cairo_fill(c.Cr());
    return c.ToPicture();
}

// The centre circle and spot of radius 1.5 about the origin.
engine::Picture MarkingCentreCircle() {
    const double r = 1.5, e = r + kLineWidth;
    MarkCanvas m(-e, e, -e, e);
    m.Chalk([&](cairo_t* cr) { Circle(cr, 0, 0, r); });
    m.Spot(0, 0, 0.1);
    return m.canvas.ToPicture();
}

// The penalty area in front of a goal line through the origin: the box, the spot and the arc.
// The goal line itself is a line of its own.
constexpr double kBoxHalfWidth = 3.75, kBoxDepth = 2.6, kSpot = 1.75, kArc = 1.25;
engine::Picture MarkingPenaltyArea() {
    const double e = kLineWidth;
    MarkCanvas m(-kBoxHalfWidth - e, kBoxHalfWidth + e, -kSpot - kArc - e, 0.02);
    m.Chalk([&](cairo_t* cr) {
        cairo_move_to(cr, -kBoxHalfWidth, 0);
        cairo_line_to(cr, -kBoxHalfWidth, -kBoxDepth);
        cairo_line_to(cr, kBoxHalfWidth, -kBoxDepth);
        cairo_line_to(cr, kBoxHalfWidth, 0);
        // The arc outside the box, about the spot.
        double half = std::acos((kBoxDepth - kSpot) / kArc);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -kSpot, kArc, -M_PI / 2 - half, -M_PI / 2 + half);
    });
    m.Spot(0, -kSpot, 0.09);
    return m.canvas.ToPicture();
}

// The goal area, the small box in front of the mouth, which goes wherever the goal goes.
constexpr double kGoalAreaHalfWidth = 2.05, kGoalAreaDepth = 0.8;
engine::Picture MarkingGoalArea() {
    const double e = kLineWidth;
    MarkCanvas m(-kGoalAreaHalfWidth - e, kGoalAreaHalfWidth + e, -kGoalAreaDepth - e, 0.02);
    m.Chalk([&](cairo_t* cr) {
        cairo_move_to(cr, -kGoalAreaHalfWidth, 0);
        cairo_line_to(cr, -kGoalAreaHalfWidth, -kGoalAreaDepth);
        cairo_line_to(cr, kGoalAreaHalfWidth, -kGoalAreaDepth);
        cairo_line_to(cr, kGoalAreaHalfWidth, 0);
    });
    return m.canvas.ToPicture();
}

// ---------------------------------------------------------------------------------------------
// The goal, seen from above and in front, so its height shows: the posts stand up from the goal
// line, the crossbar above them, and through the mouth the side and back netting, which lean in as
// they run back. Every layer is drawn on the same canvas, so the scene lays them over each other at
// one place: what lies on the grass, the back netting behind the ball, the side and roof netting
// and the frame in front of it.

constexpr double kGoalScale = 128;                       // pixels per world unit
constexpr double kGoalLeft = -2.25, kGoalRight = 2.25;   // the canvas, in world units about the mouth's centre
constexpr double kGoalBottom = -0.45, kGoalTop = 2.75;   // from the goal line up the pitch
constexpr double kMouth = 1.75, kDepth = 1.0, kHeight = 1.5;
constexpr double kRise = 0.85;   // how far up the picture a unit of height shows
constexpr double kNarrow = 0.15;  // how much narrower the back of the goal looks than its mouth

struct Pt {
    double x, y;
};

// A point of the goal (x across, z back from the goal line, y up) on the canvas, in pixels.
Pt Project(double x, double z, double y) {
    double across = x * (1 - kNarrow * z / kDepth) * (1 + 0.03 * y / kHeight);
    double up = z + kRise * y;
    return {(across - kGoalLeft) * kGoalScale, (kGoalTop - up) * kGoalScale};
}
// Where a point's shadow falls on the grass: the light comes from the top left.
Pt Shadow(double x, double z, double y) { return Project(x + 0.28 * y, z - 0.22 * y, 0); }

Canvas GoalCanvas() {
    return Canvas(static_cast<int>(std::lround((kGoalRight - kGoalLeft) * kGoalScale)),
                  static_cast<int>(std::lround((kGoalTop - kGoalBottom) * kGoalScale)));
}

void MoveTo(cairo_t* cr, Pt p) { cairo_move_to(cr, p.x, p.y); }
void LineTo(cairo_t* cr, Pt p) { cairo_line_to(cr, p.x, p.y); }

// A sheet of net given as a mapping of (s, t) in 0..1 to the canvas: the diamond mesh as
// polylines along both diagonals, so the threads follow the sheet's shape, clipped to the sheet.
void SheetPath(cairo_t* cr, const std::function<Pt(double, double)>& sheet);

void Mesh(cairo_t* cr, const std::function<Pt(double, double)>& sheet, int cells, double aspect) {
    const double rows = cells * aspect;
    const int samples = 48, reach = static_cast<int>(std::ceil(rows)) + 2;
    for (int dir : {-1, 1})
        for (int k = -reach; k <= cells + reach; ++k) {
            bool started = false;
            for (int i = 0; i <= samples; ++i) {
                double t = static_cast<double>(i) / samples;
                double s = (k + dir * t * rows) / cells;
                if (s < -0.1 || s > 1.1) {
                    started = false;
                    continue;
                }
                Pt p = sheet(s, t);
                if (started) {
                    LineTo(cr, p);
                } else {
                    MoveTo(cr, p);
                }
                started = true;
            }
        }
}

// Threads over a sheet: a dark one for depth, a white one over it.
void Threads(Canvas& c, const std::function<Pt(double, double)>& sheet, int cells, double aspect, double alpha,
             double width) {
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    SheetPath(cr, sheet);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 1.5);
    Mesh(cr, sheet, cells, aspect);
    cairo_restore(cr);
    SetColour(cr, Hex(0x0c1a3c, 0.3 * alpha));
    cairo_set_line_width(cr, width + 1.6);
    cairo_stroke(cr);
    Mesh(cr, sheet, cells, aspect);
    SetColour(cr, Hex(0xffffff, alpha));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void SheetPath(cairo_t* cr, const std::function<Pt(double, double)>& sheet) {
    const int n = 24;
    MoveTo(cr, sheet(0, 0));
    for (int i = 1; i <= n; ++i) LineTo(cr, sheet(i / double(n), 0));
    for (int i = 0; i <= n; ++i) LineTo(cr, sheet(1, i / double(n)));
    for (int i = n; i >= 0; --i) LineTo(cr, sheet(i / double(n), 1));
    for (int i = n; i >= 0; --i) LineTo(cr, sheet(0, i / double(n)));
    cairo_close_path(cr);
}

Pt Roof(double s, double t) { return Project((2 * s - 1) * kMouth, t * kDepth, kHeight); }
std::function<Pt(double, double)> Side(double side) {
    return [side](double s, double t) { return Project(side * kMouth, s * kDepth, (1 - t) * kHeight); };
}
// The back netting, pushed back by bulge (world units at its middle).
std::function<Pt(double, double)> Back(double bulge) {
    return [bulge](double s, double t) {
        double x = (2 * s - 1) * kMouth, y = (1 - t) * kHeight;
        double push = bulge * (1 - (2 * s - 1) * (2 * s - 1)) * std::pow(std::sin(M_PI * (0.15 + 0.85 * (1 - t))), 0.8);
        return Project(x, kDepth + push, y);
    };
}

// On the grass: the goal's shadow, the shade under its roof and the bars that lie on the ground.
engine::Picture GoalBase() {
    Canvas c = GoalCanvas();
    cairo_t* cr = c.Cr();
    c.Shadow(
        [](cairo_t* m) {
            MoveTo(m, Shadow(-kMouth, 0, kHeight));
            LineTo(m, Shadow(kMouth, 0, kHeight));
            LineTo(m, Shadow(kMouth, kDepth, kHeight));
            LineTo(m, Shadow(-kMouth, kDepth, kHeight));
            cairo_close_path(m);
        },
        Hex(0x000000, 0.16), 18);
    c.ShadowOf(
        [](cairo_t* m) {
            for (double side : {-1.0, 1.0}) {
                MoveTo(m, Shadow(side * kMouth, 0, 0));
                LineTo(m, Shadow(side * kMouth, 0, kHeight));
            }
            MoveTo(m, Shadow(-kMouth, 0, kHeight));
            LineTo(m, Shadow(kMouth, 0, kHeight));
            cairo_set_line_width(m, 22);
            cairo_stroke(m);
        },
        Hex(0x000000, 0.32), 10);
    MoveTo(cr, Project(-kMouth, 0, 0));
    LineTo(cr, Project(kMouth, 0, 0));
    LineTo(cr, Project(kMouth, kDepth, 0));
    LineTo(cr, Project(-kMouth, kDepth, 0));
    cairo_close_path(cr);
    SetColour(cr, Hex(0x0c1a3c, 0.16));
    cairo_fill(cr);
    MoveTo(cr, Project(-kMouth, 0, 0));
    LineTo(cr, Project(-kMouth, kDepth, 0));
    LineTo(cr, Project(kMouth, kDepth, 0));
    LineTo(cr, Project(kMouth, 0, 0));
    cairo_set_line_width(cr, 9);
    SetColour(cr, kInk.WithAlpha(0.6));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    SetColour(cr, Hex(0xc9d2de));
    cairo_stroke(cr);
    return c.ToPicture();
}

// The back netting, taut, or bulging with a ball in it.
engine::Picture GoalNetBack(double bulge) {
    Canvas c = GoalCanvas();
    cairo_t* cr = c.Cr();
    auto back = Back(bulge);
    SheetPath(cr, back);
    SetColour(cr, Hex(0x0c1a3c, bulge > 0 ? 0.16 : 0.12));
    cairo_fill(cr);
    Threads(c, back, 18, 0.42, 0.62, 2.2);
    return c.ToPicture();
}

// The roof and the side netting, drawn over the ball so a ball in the goal is seen through it.
engine::Picture GoalNet() {
    Canvas c = GoalCanvas();
    cairo_t* cr = c.Cr();
    SheetPath(cr, Roof);
    SetVertical(cr, Project(0, 0, kHeight).y, Project(0, kDepth, kHeight).y, Hex(0xffffff, 0.05), Hex(0x0c1a3c, 0.12));
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        SheetPath(cr, Side(side));
        SetColour(cr, Hex(0x0c1a3c, 0.14));
        cairo_fill(cr);
        Threads(c, Side(side), 8, 1.0, 0.55, 2.0);
    }
    Threads(c, Roof, 18, 0.86, 0.8, 2.6);
    return c.ToPicture();
}

// A tube of the frame from a to b: ink outline, a white body lit from the top left, a glint.
void Tube(Canvas& c, Pt a, Pt b, double width, Rgb body) {
    cairo_t* cr = c.Cr();
    auto path = [&](cairo_t* m) {
        MoveTo(m, a);
        LineTo(m, b);
    };
    path(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, width + 8);
    cairo_stroke(cr);
    path(cr);
    SetColour(cr, body.Lighter(-0.22));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, -width * 0.12, -width * 0.14);
    path(cr);
    SetColour(cr, body);
    cairo_set_line_width(cr, width * 0.66);
    cairo_stroke(cr);
    cairo_translate(cr, -width * 0.1, -width * 0.12);
    path(cr);
    SetColour(cr, Hex(0xffffff, 0.9));
    cairo_set_line_width(cr, width * 0.18);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The posts and the crossbar in white, the bars that hold the net back in grey.
engine::Picture GoalFrame() {
    Canvas c = GoalCanvas();
    const Rgb kBar = Hex(0xd5dde8);
    for (double side : {-1.0, 1.0}) {
        Tube(c, Project(side * kMouth, kDepth, kHeight), Project(side * kMouth, kDepth, 0), 8, kBar);
        Tube(c, Project(side * kMouth, 0, kHeight), Project(side * kMouth, kDepth, kHeight), 9, kBar);
    }
    Tube(c, Project(-kMouth, kDepth, kHeight), Project(kMouth, kDepth, kHeight), 9, kBar);
    for (double side : {-1.0, 1.0}) Tube(c, Project(side * kMouth, 0, 0), Project(side * kMouth, 0, kHeight), 22, kWhite);
    Tube(c, Project(-kMouth, 0, kHeight), Project(kMouth, 0, kHeight), 22, kWhite);
    return c.ToPicture();
}

// ---------------------------------------------------------------------------------------------
// The keeper: a figure seen from above and in front, facing the player, arms spread and gloves up,
// in the game's navy and gold with the keeper's number 1.

// The advertising boards behind the goal line, seen from above: a navy board with a white top
// rail and the game's name along it in gold, a hundred pixels to the unit across the pitch.
engine::Picture Boards() {
    const int w = 1000, h = 60;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    c.Shadow([&](cairo_t* m) { cairo_rectangle(m, 0, 14, w, h - 20); }, Hex(0x000000, 0.4), 6, 0, 4);
    cairo_rectangle(cr, 0, 10, w, h - 20);
    SetVertical(cr, 10, h - 10, kNavy.Lighter(0.12), kNavy.Lighter(-0.2));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 6, w, 7);
    SetColour(cr, Hex(0xe8eef8));
    cairo_fill(cr);
    for (int panel = 0; panel < 4; ++panel) {
        double cx = w * (panel + 0.5) / 4;
        Lettering(c, "KICKVANE", 30, cx, h / 2.0 + 3, kGoldLight, kGold, kInk, 3);
        if (panel > 0) {
            cairo_rectangle(cr, w * panel / 4.0 - 1.5, 13, 3, h - 23);
            SetColour(cr, kInk.WithAlpha(0.6));
            cairo_fill(cr);
        }
    }
    return c.ToPicture();
}

engine::Picture Keeper() {
    const int w = 256, h = 160;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    const double cx = w / 2.0;
    const Rgb kSkin = Hex(0xe8b48a), kHair = Hex(0x3a2616), kShirt = kGold, kKit = kNavy;
    auto arm = [&](cairo_t* m, double side) {
        MoveTo(m, {cx + side * 30, 64});
        cairo_curve_to(m, cx + side * 58, 60, cx + side * 80, 50, cx + side * 96, 36);
    };
    auto body = [&](cairo_t* m) {
        PolygonPath(m, {{cx - 34, 56}, {cx + 34, 56}, {cx + 30, 108}, {cx - 30, 108}});
    };
    // A soft shadow on the grass, down and to the right.
    c.ShadowOf(
        [&](cairo_t* m) {
            for (double side : {-1.0, 1.0}) {
                arm(m, side);
                cairo_set_line_width(m, 24);
                cairo_stroke(m);
                Circle(m, cx + side * 100, 32, 20);
                cairo_fill(m);
            }
            body(m);
            cairo_fill(m);
            RoundedRect(m, cx - 28, 100, 56, 46, 10);
            cairo_fill(m);
            Circle(m, cx, 36, 24);
            cairo_fill(m);
        },
        Hex(0x000000, 0.3), 10, 9, 10);
    // Legs and boots.
    for (double side : {-1.0, 1.0}) {
        RoundedRect(cr, cx + side * 15 - 10, 116, 20, 30, 6);
        SetColour(cr, kInk);
        cairo_fill(cr);
        RoundedRect(cr, cx + side * 15 - 7, 116, 14, 24, 4);
        SetVertical(cr, 116, 140, kKit.Lighter(0.15), kKit);
        cairo_fill(cr);
        cairo_rectangle(cr, cx + side * 15 - 7, 128, 14, 4);
        SetColour(cr, kShirt);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, cx + side * 17, 148);
        cairo_scale(cr, 1.35, 0.8);
        Circle(cr, 0, 0, 10);
        cairo_restore(cr);
        SetColour(cr, kInk);
        cairo_fill(cr);
    }
    // Shorts.
    RoundedRect(cr, cx - 30, 98, 60, 26, 8);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    SetVertical(cr, 98, 124, kKit.Lighter(0.2), kKit.Lighter(-0.1));
    cairo_fill(cr);
    // Arms: gold sleeves with navy cuffs, and the big gloves.
    for (double side : {-1.0, 1.0}) {
        arm(cr, side);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 26);
        cairo_stroke(cr);
        arm(cr, side);
        SetColour(cr, kShirt.Lighter(-0.08));
        cairo_set_line_width(cr, 17);
        cairo_stroke(cr);
        MoveTo(cr, {cx + side * 84, 47});
        LineTo(cr, {cx + side * 94, 38});
        SetColour(cr, kKit);
        cairo_set_line_width(cr, 17);
        cairo_stroke(cr);
        double gx = cx + side * 102, gy = 28;
        Circle(cr, gx, gy, 20);
        SetColour(cr, kInk);
        cairo_fill(cr);
        Circle(cr, gx, gy, 15.5);
        SetRadial(cr, gx - 5, gy - 6, 0, 20, kWhite, Hex(0xc8d3e6));
        cairo_fill(cr);
        // Fingers, and the navy strap across the back of the hand.
        SetColour(cr, kInk.WithAlpha(0.6));
        cairo_set_line_width(cr, 2.2);
        for (int f = -1; f <= 1; ++f) {
            MoveTo(cr, {gx + f * 6, gy - 14});
            LineTo(cr, {gx + f * 5, gy - 3});
        }
        cairo_stroke(cr);
        RoundedRect(cr, gx - 12, gy + 4, 24, 7, 3);
        SetColour(cr, kKit);
        cairo_fill(cr);
    }
    // The shirt, with the navy collar, side panels and number.
    body(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    SetVertical(cr, 56, 108, kShirt.Lighter(0.3), kShirt.Lighter(-0.12));
    cairo_fill(cr);
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_rectangle(cr, cx + side * 34 - (side > 0 ? 8 : 0), 56, 8, 52);
        SetColour(cr, kKit);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    PolygonPath(cr, {{cx - 14, 56}, {cx + 14, 56}, {cx, 70}});
    SetColour(cr, kKit);
    cairo_fill(cr);
    CentredTextPath(cr, kDisplayFont, 34, "1", cx, 88);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetColour(cr, kKit);
    cairo_fill(cr);
    // Head: face towards the player, hair on top.
    Circle(cr, cx, 36, 23);
    SetColour(cr, kInk);
    cairo_fill(cr);
    Circle(cr, cx, 36, 19);
    SetRadial(cr, cx - 5, 32, 0, 24, kSkin.Lighter(0.15), kSkin.Lighter(-0.12));
    cairo_fill(cr);
    cairo_save(cr);
    Circle(cr, cx, 36, 19);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, 22);
    cairo_scale(cr, 1, 0.7);
    Circle(cr, 0, 0, 22);
    cairo_restore(cr);
    SetColour(cr, kHair);
    cairo_fill(cr);
    cairo_restore(cr);
    for (double side : {-1.0, 1.0}) {
        Circle(cr, cx + side * 7, 39, 2.6);
        SetColour(cr, kInk);
        cairo_fill(cr);
    }
    MoveTo(cr, {cx - 5, 47});
    cairo_curve_to(cr, cx - 2, 50, cx + 2, 50, cx + 5, 47);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    return c.ToPicture();
}

}  // namespace

std::vector<PictureMaker> PitchPictures() {
    return {
        {"Field_0",
         [] {
             return Turf({Hex(0x3da150), Hex(0x308e44), Hex(0x257438), Hex(0xf6faf2, 0.94), kNavy, kGold, 0.07, 11});
         }},
        {"Field_1",
         [] {
             return Turf({Hex(0x1f8059), Hex(0x166a4a), Hex(0x0e4434), Hex(0xeefcff, 0.94), Hex(0x0c1a3c), Hex(0x35e3ff),
                          0.16, 23});
         }},
        {"Marking_Line", MarkingLine},
        {"Marking_CentreCircle", MarkingCentreCircle},
        {"Marking_PenaltyArea", MarkingPenaltyArea},
        {"Marking_GoalArea", MarkingGoalArea},
        {"GoalBase", GoalBase},
        {"GoalNetBack", [] { return GoalNetBack(0); }},
        {"GoalNetBulge", [] { return GoalNetBack(0.9); }},
        {"GoalNet", GoalNet},
        {"GoalFrame", GoalFrame},
        {"Keeper", Keeper},
        {"Boards", Boards},
    };
}

}  // namespace asset_gen
