/*
 * Builds the list of named picture makers for the ball skins, trails, pitch markers, banners, HUD,
 * result, rate-us and home screens. RoundPictures only assembles names and callables; a picture is
 * painted when its maker is called. A ball skin is computed sample by sample: SkinSamples maps the
 * picture onto the sphere and has Classify find the panel under each direction, then BallSkin
 * colours and averages the samples. Trail works out its pixels from formulas, while the other
 * drawing functions here paint on a cairo Canvas from back to front, so the order of their calls
 * decides what covers what.
 */
#include <array>
#include <cmath>
#include <cstdint>

#include "tools/asset_gen/GamePictures.h"
#include "tools/asset_gen/Look.h"

namespace asset_gen {
namespace {

using namespace palette;

// ---------------------------------------------------------------------------------------------
// Ball skins: a picture wrapped round the sphere, u along the longitude and v from the south pole
// (bottom row) to the north pole. The panels are those of a truncated icosahedron: twelve
// pentagons round the icosahedron's corners and twenty hexagons round its faces.

struct Vec {
    double x, y, z;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator-(Vec o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator*(double k) const { return {x * k, y * k, z * k}; }
    double Dot(Vec o) const { return x * o.x + y * o.y + z * o.z; }
    Vec Cross(Vec o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    // Scales by the inverse of the length, so the vector must not be zero: the factor would be
    // infinite and the components NaN.
    Vec Unit() const { return *this * (1 / std::sqrt(Dot(*this))); }
};

// Geometry of the icosahedron on the unit sphere, built whole by the constructor. The positions in
// the arrays matter: frame[i] belongs to corners[i], and an index into corners or faces becomes
// Patch::index, from which the ocean and rainbow skins pick their colours. Reordering the loops
// would therefore recolour those balls.
struct Panels {
    std::array<Vec, 12> corners;
    std::array<Vec, 12> frame;  // per corner: the tangent towards its first neighbour
    std::vector<Vec> faces;

    Panels() {
        // With the golden ratio phi, the corners are (0, ±1, ±phi) and its two cyclic shifts,
        // scaled to unit length. Four sign pairs times three shifts fill the twelve places
        // exactly.
        const double phi = (1 + std::sqrt(5.0)) / 2;
        int n = 0;
        for (double a : {-1.0, 1.0})
            for (double b : {-phi, phi}) {
                corners[n++] = Vec{0, a, b}.Unit();
                corners[n++] = Vec{a, b, 0}.Unit();
                corners[n++] = Vec{b, 0, a}.Unit();
            }
        // Needs the finished corner list. Between two unit corners the dot product is about 0.447
        // for neighbours and -0.447 or -1 otherwise, so the 0.4 threshold picks out the five
        // neighbours with room for rounding.
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 12; ++j)
                if (j != i && corners[i].Dot(corners[j]) > 0.4) {
                    // Removing the part of the neighbour that lies along this corner leaves a
                    // vector in the tangent plane, which Classify uses as the zero direction for
                    // angles.
                    Vec t = corners[j] - corners[i] * corners[i].Dot(corners[j]);
                    frame[i] = t.Unit();
                    // The first neighbour found is enough: the five lie 72 degrees apart round the
                    // corner, so starting from another would give the same pattern.
                    break;
                }
            // Three corners that are all neighbours of one another span a face, and their
            // normalised sum points at its centre. Keeping i < j < k counts each triangle once,
            // which gives twenty faces.
            for (int j = i + 1; j < 12; ++j)
                for (int k = j + 1; k < 12; ++k)
                    if (corners[i].Dot(corners[j]) > 0.4 && corners[j].Dot(corners[k]) > 0.4 &&
                        corners[i].Dot(corners[k]) > 0.4)
                        faces.push_back((corners[i] + corners[j] + corners[k]).Unit());
        }
    }
};

// The panel found under one direction. The meaning of index depends on pentagon, so a skin that
// uses index has to look at pentagon first.
struct Patch {
    bool pentagon;
    int index;    // which pentagon (0..11) or hexagon (0..19)
    double seam;  // distance to the nearest seam, in radians
};

// Expects d to be of unit length. It first finds the nearest corner and tests against the pentagon
// there; a direction outside it belongs to a hexagon, which is then identified by the nearest face
// centre.
Patch Classify(const Panels& panels, Vec d) {
    int first = 0, second = -1;
    for (int i = 1; i < 12; ++i)
        if (d.Dot(panels.corners[i]) > d.Dot(panels.corners[first])) first = i;
    // Starting second at -1 accepts the first corner other than the nearest, whatever its dot
    // product, so second is a valid index after the loop.
    for (int i = 0; i < 12; ++i)
        if (i != first && (second < 0 || d.Dot(panels.corners[i]) > d.Dot(panels.corners[second]))) second = i;
    Vec v = panels.corners[first];
    // The division cannot hit zero: no direction is further than about 37.4 degrees from its
    // nearest corner, so d.Dot(v) stays at 0.79 or above. This projection turns great circles into
    // straight lines, which allows a flat test for the panel's edge.
    Vec p = d * (1 / d.Dot(v)) - v;  // gnomonic projection onto the corner's tangent plane
    // The two axes span the tangent plane: v and e1 are perpendicular unit vectors, so their cross
    // product is a unit vector too.
    Vec e1 = panels.frame[first], e2 = v.Cross(e1);
    double angle = std::atan2(p.Dot(e2), p.Dot(e1));
    double sector = 2 * M_PI / 5;
    double offset = std::fmod(angle - sector / 2 + 4 * M_PI, sector) - sector / 2;  // from the nearest edge normal
    double rho = std::sqrt(p.Dot(p)) * std::cos(offset);
    // The pentagon's corners sit a third of the way along the icosahedron's edges.
    const double apothem = 0.2957;
    // The index is that of the nearest corner for now; for a hexagon it is replaced below by the
    // face's index.
    Patch patch{rho < apothem, first, std::fabs(rho - apothem) * 0.95};
    if (!patch.pentagon) {
        // Between pentagons the hexagons meet along the middle of the icosahedron's edges.
        Vec normal = v.Cross(panels.corners[second]).Unit();
        // The normal belongs to the plane through the sphere's centre and the two nearest corners.
        // The dot product with it is the sine of the angle to that plane, close enough to the
        // angle itself at the small distances where a seam shows.
        patch.seam = std::min(patch.seam, std::fabs(d.Dot(normal)));
        int face = 0;
        for (size_t i = 1; i < panels.faces.size(); ++i)
            if (d.Dot(panels.faces[i]) > d.Dot(panels.faces[face])) face = static_cast<int>(i);
        // A hexagon lies round the centre of an icosahedron face, so the nearest face centre names
        // it.
        patch.index = face;
    }
    return patch;
}

using SkinFn = std::function<Rgb(const Patch&, Vec d)>;

// Where each sample of a skin falls on the panels; the same for every skin, so worked out once.
struct SkinSample {
    // The panel and the direction are both kept, since some skins colour by panel and others, such
    // as the beach ball, by direction.
    Patch patch;
    Vec d;
};
// Nine samples for each of 65,536 pixels make 589,824 entries in the shared table. Time and memory
// grow with the square of either constant.
constexpr int kSkinSize = 256, kSkinGrid = 3;

// The static local is filled on the first call and shared by the later ones, with the language
// guaranteeing a single initialisation even if several threads arrive together. The reference
// stays valid until the program ends.
const std::vector<SkinSample>& SkinSamples() {
    static const std::vector<SkinSample> samples = [] {
        const Panels panels;
        std::vector<SkinSample> out;
        out.reserve(static_cast<size_t>(kSkinSize) * kSkinSize * kSkinGrid * kSkinGrid);
        // The nesting order is a contract with BallSkin: the nine samples of a pixel lie side by
        // side, pixels run along a row, and rows run from the top. Sample k of pixel i is
        // therefore at i * 9 + k.
        for (int row = 0; row < kSkinSize; ++row)
            for (int column = 0; column < kSkinSize; ++column)
                for (int sy = 0; sy < kSkinGrid; ++sy)
                    for (int sx = 0; sx < kSkinGrid; ++sx) {
                        // The half steps put samples in the middle of their grid cells: for column
                        // 0 they fall at 1/6, 1/2 and 5/6 of the pixel.
                        double u = (column + (sx + 0.5) / kSkinGrid) / kSkinSize;
                        // Rows count downwards while v counts up from the south pole, hence the
                        // subtraction. The first sample row has v = 0.9993, a latitude of about
                        // 89.9 degrees north.
                        double v = 1 - (row + (sy + 0.5) / kSkinGrid) / kSkinSize;
                        double lon = (u - 0.5) * 2 * M_PI, lat = (v - 0.5) * M_PI;
                        // The y axis points to the north pole and longitude 0 faces +z, so the
                        // middle of the picture (u = v = 0.5) gives (0, 0, 1). The beach ball's
                        // atan2(d.x, d.z) undoes this mapping and must change with it.
                        Vec d{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
                        out.push_back({Classify(panels, d), d});
                    }
        return out;
    }();
    return samples;
}

// With seams off the skin is plain colour, without the panels' stitching and puff.
engine::Picture BallSkin(const SkinFn& colour, Rgb seam, bool seams = true) {
    const std::vector<SkinSample>& samples = SkinSamples();
    const int n = kSkinSize, perPixel = kSkinGrid * kSkinGrid;
    engine::Picture picture(n, n);
    std::span<uint8_t> px = picture.EditPixels();
    for (int i = 0; i < n * n; ++i) {
        double r = 0, g = 0, b = 0;
        for (int k = 0; k < perPixel; ++k) {
            const SkinSample& sample = samples[static_cast<size_t>(i) * perPixel + k];
            // The skin's function runs once per sample, not per pixel, so edges between colours
            // are smoothed by the averaging below, even on the beach ball, which has no seams.
            Rgb c = colour(sample.patch, sample.d);
            if (seams) {
                // Panels puff out a little, darker towards their seams.
                c = c.Lighter(-0.16 * std::exp(-sample.patch.seam / 0.05));
                // Tested after the shading, so the seam keeps its flat colour. The darkening falls
                // off exponentially: its strength is 0.16 at the seam, about 0.06 at a distance of
                // 0.05 and under 0.01 at 0.15.
                if (sample.patch.seam < 0.014) c = seam;
            }
            r += c.r, g += c.g, b += c.b;
        }
        uint8_t* p = &px[static_cast<size_t>(i) * 4];
        // Averages and scales to bytes in one factor. If four of nine samples are 1 and the rest
        // 0, the sum 4 times 28.33 rounds to 113. Components have to stay within 0 to 1, because
        // the cast to a byte would wrap larger results.
        double k = 255.0 / perPixel;
        p[0] = static_cast<uint8_t>(std::lround(r * k));
        p[1] = static_cast<uint8_t>(std::lround(g * k));
        p[2] = static_cast<uint8_t>(std::lround(b * k));
        p[3] = 255;
    }
    return picture;
}

// Takes the hue in turns, with 1 being the full circle, and expects it not to be negative, since
// fmod keeps the sign. The circle is cut into six parts where one channel is full, one is zero and
// x ramps between them: h = 0.25 becomes 1.5, x is 0.5 and the colour before whitening is (0.5, 1,
// 0).
Rgb Hue(double h) {
    h = std::fmod(h, 1.0) * 6;
    double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
    Rgb c = h < 1   ? Rgb{1, x, 0}
            : h < 2 ? Rgb{x, 1, 0}
            : h < 3 ? Rgb{0, 1, x}
            : h < 4 ? Rgb{0, x, 1}
            : h < 5 ? Rgb{x, 0, 1}
                    : Rgb{1, 0, x};
    return Blend(c, kWhite, 0.18);
}

// The position in the skins list becomes the number in the picture's name, so inserting or moving
// an entry renames the skins behind it.
std::vector<PictureMaker> BallSkins() {
    // The returned function copies both colours, since it is called after this lambda's parameters
    // are gone.
    auto panels = [](Rgb hex, Rgb pent) { return [=](const Patch& p, Vec) { return p.pentagon ? pent : hex; }; };
    const Rgb kSeam = Hex(0x7d8796);
    std::vector<std::pair<SkinFn, Rgb>> skins{
        {panels(Hex(0xf8f8f4), Hex(0x1c1e24)), kSeam},  // classic
        {panels(kGold, kNavy), kGoldDeep},              // gold and navy
        {panels(Hex(0xf8f8f4), kRed), kSeam},           // red
        {[](const Patch& p, Vec) {                      // ocean
             // The remainder spreads twenty hexagons over three blues by index alone; where two of
             // one blue touch, the seam keeps them apart.
             const Rgb blues[] = {Hex(0x1f7fe0), Hex(0x45b4f5), Hex(0x1555b0)};
             return p.pentagon ? Hex(0xffffff) : blues[p.index % 3];
         },
         Hex(0x0c2a5c)},
        {[](const Patch& p, Vec) { return p.pentagon ? Hex(0xffffff) : Hue(p.index / 20.0); },
         Hex(0x44485a)},            // rainbow
        {[](const Patch&, Vec d) {  // beach ball: six gores and white caps
             if (std::fabs(d.y) > 0.9) return Hex(0xffffff);
             const Rgb gores[] = {kRed, Hex(0xffffff), kBlue, kGold, Hex(0xffffff), kGreen};
             // Maps the longitude from -pi..pi to 0..1. At exactly pi the product with 6 would be
             // 6, one past the last gore, which is what the min on the next line catches.
             double lon = std::atan2(d.x, d.z) / (2 * M_PI) + 0.5;
             return gores[std::min(5, static_cast<int>(lon * 6))];
         },
         Hex(0xe9edf2)},
        {panels(Hex(0x151b30), Hex(0x35e3ff)), Hex(0x35e3ff)},  // neon night
        {[](const Patch& p, Vec d) {                            // fire
             // (1 - d.y) / 2 runs from 0 at the north pole to 1 at the south pole, so the two
             // colours change over the full height of the ball.
             return p.pentagon ? Hex(0x3a0d08) : Blend(Hex(0xffd23a), Hex(0xe5261d), (1 - d.y) / 2);
         },
         Hex(0x5a1a0c)},
    };
    // Has to equal the beach ball's place in the list above: it is the skin painted without seams,
    // and a wrong number would take them from another ball.
    const size_t kBeachBall = 5;
    std::vector<PictureMaker> out;
    // Each maker holds its own copy of the skin, because the local list is gone by the time it is
    // called.
    for (size_t i = 0; i < skins.size(); ++i)
        out.push_back({"Ball_" + std::to_string(i), [skin = skins[i], seams = i != kBeachBall] {
                           return BallSkin(skin.first, skin.second, seams);
                       }});
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pitch furniture and effects.

// A trail strip, stretched along the ribbon from the ball (left edge) to the tail (right edge):
// a white-hot core at the ball that cools into the trail's colour and fades along and across.
engine::Picture Trail(Rgb colour) {
    const int w = 128, h = 32;
    engine::Picture picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both values are taken at pixel centres: along goes from near 0 at the ball to near 1
            // at the tail, across from near 0 on the centre line to near 1 at the rims.
            double along = (x + 0.5) / w, across = std::fabs((y + 0.5) / h - 0.5) * 2;
            // The bell curve alone would still be about 0.04 at the rim and show as a hard edge.
            // The clamped ramp takes the outer sixth down to zero: in row 0, across is 0.969 and
            // the ramp is 0.19.
            double edge = std::exp(-across * across * 3.2) * std::clamp((1 - across) * 6, 0.0, 1.0);
            double fade = std::pow(1 - along, 1.4);
            // The factor 18 against 3.2 above makes the white core much narrower than the strip.
            // It weakens towards a fifth of its strength at the tail and changes only the colour;
            // transparency comes from edge and fade.
            double core = std::exp(-across * across * 18) * (1 - along * 0.8);
            Rgb c = Blend(colour, kWhite, core);
            picture.SetPixelAt(x, y,
                               engine::Rgba8::From({static_cast<float>(c.r), static_cast<float>(c.g),
                                                    static_cast<float>(c.b), static_cast<float>(edge * fade)}));
        }
    return picture;
}

engine::Picture TapMarker() {
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    // The glow goes down first, from a ring 14 wide, so it reaches past both sides of the 10 wide
    // white ring drawn over it.
    c.ShadowOf(
        [](cairo_t* m) {
            Circle(m, 80, 80, 52);
            cairo_set_line_width(m, 14);
            cairo_stroke(m);
        },
        Hex(0xffffff, 0.7), 14);
    Circle(cr, 80, 80, 52);
    cairo_set_line_width(cr, 10);
    SetColour(cr, Hex(0xffffff));
    cairo_stroke(cr);
    Circle(cr, 80, 80, 40);
    cairo_set_line_width(cr, 4);
    SetColour(cr, kGold);
    cairo_stroke(cr);
    Circle(cr, 80, 80, 34);
    SetRadial(cr, 80, 80, 0, 34, Hex(0xffffff, 0.45), Hex(0xffffff, 0));
    cairo_fill(cr);
    return c.ToPicture();
}

// The aim line: a strip run from the ball along the kick, its picture's up along the kick. A
// white core with an ink edge reads on both pitch designs; stretched, it stays a clean band.
engine::Picture AimLine() {
    Canvas c(32, 256);
    cairo_t* cr = c.Cr();
    // Both bars run the full height without caps or outlines at the ends, so stretching along the
    // kick distorts nothing. The ink spans x 4 to 28 and the white 9 to 23, which leaves 5 pixels
    // of ink on either side.
    cairo_rectangle(cr, 4, 0, 24, 256);
    SetColour(cr, kInk.WithAlpha(0.55));
    cairo_fill(cr);
    cairo_rectangle(cr, 9, 0, 14, 256);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    return c.ToPicture();
}

// Where the ball would first meet something: its outline in dashes.
engine::Picture AimEnd() {
    Canvas c(128, 128);
    cairo_t* cr = c.Cr();
    // Fourteen units drawn, nine skipped. The solid ink ring is stroked before the dashes are set,
    // because a dash pattern stays on the cairo context and would break up that ring as well.
    const double dash[] = {14, 9};
    Circle(cr, 64, 64, 56);
    cairo_set_line_width(cr, 12);
    SetColour(cr, kInk.WithAlpha(0.5));
    cairo_stroke(cr);
    Circle(cr, 64, 64, 56);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 7);
    SetColour(cr, kWhite);
    cairo_stroke(cr);
    return c.ToPicture();
}

engine::Picture BallShadow() {
    Canvas c(128, 128);
    // The last stop is fully transparent at radius 64, just where the circle touches the picture's
    // edges. The corners beyond it take that last stop too, so no square outline appears.
    SetStops(c.Cr(), cairo_pattern_create_radial(64, 64, 0, 64, 64, 64),
             {{0, Hex(0x000000, 0.55)}, {0.55, Hex(0x000000, 0.35)}, {1, Hex(0x000000, 0)}});
    cairo_paint(c.Cr());
    return c.ToPicture();
}

// A goal banner: a ribbon with folded tails and the words in gold over it.
engine::Picture Banner(const std::string& text, Rgb ribbon) {
    const int w = 960, h = 300;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    double top = 90, bottom = 230;
    auto tails = [&](cairo_t* m) {
        // k mirrors one set of points for both sides: in is 120 and 840, out is 10 and 950. The
        // band covers x 110 to 850, so drawn later it hides the inner ends of the tails, and the
        // notch cuts 40 pixels into the outer ones.
        for (double k : {-1.0, 1.0}) {
            double in = w / 2 + k * 360, out = w / 2 + k * 470;
            PolygonPath(m, {{in, top + 24},
                            {out, top + 24},
                            {out - k * 40, (top + bottom) / 2 + 12},
                            {out, bottom + 24},
                            {in, bottom + 24}});
        }
    };
    auto band = [&](cairo_t* m) { RoundedRect(m, 110, top, w - 220, bottom - top, 18); };
    c.Shadow(
        [&](cairo_t* m) {
            tails(m);
            band(m);
        },
        Hex(0x000000, 0.35), 18, 0, 14);
    tails(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 8);
    // Keeping the path lets the fill follow on the same shape. The fill covers the inner half of
    // the 8 wide outline, so 4 pixels of ink remain outside; the other stroke-then-fill shapes
    // here work alike.
    cairo_stroke_preserve(cr);
    SetColour(cr, ribbon.Lighter(-0.35));
    cairo_fill(cr);
    // The fold where the band turns into its tail.
    for (double k : {-1.0, 1.0}) {
        double in = w / 2 + k * 360;
        // A dark triangle from the band's bottom edge to the tail's, 24 lower. On the right its
        // points are (840, 230), (810, 230) and (840, 254).
        PolygonPath(cr, {{in, bottom}, {in - k * 30, bottom}, {in, bottom + 24}});
        SetColour(cr, ribbon.Lighter(-0.6));
        cairo_fill(cr);
    }
    band(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    SetStops(cr, cairo_pattern_create_linear(0, top, 0, bottom),
             {{0, ribbon.Lighter(0.3)}, {0.5, ribbon}, {1, ribbon.Lighter(-0.2)}});
    cairo_fill(cr);
    RoundedRect(cr, 126, top + 12, w - 252, bottom - top - 24, 10);
    SetColour(cr, kGold.WithAlpha(0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    double size = FitSize(text, 150, 700);
    Lettering(c, text, size, w / 2.0, (top + bottom) / 2 - 4);
    // Sparkles at the corners.
    for (auto [x, y, r] : {std::tuple{150.0, 70.0, 26.0}, {820.0, 62.0, 20.0}, {800.0, 255.0, 16.0}}) {
        StarPath(cr, x, y, r, r * 0.28, 4);
        SetColour(cr, Hex(0xffffff, 0.95));
        cairo_fill(cr);
    }
    return c.ToPicture();
}

engine::Picture Words(const std::string& text, Rgb top, Rgb bottom) {
    const int w = 960, h = 260;
    Canvas c(w, h);
    Lettering(c, text, FitSize(text, 170, 860), w / 2.0, h / 2.0, top, bottom);
    return c.ToPicture();
}

engine::Picture StarBurst() {
    Canvas c(128, 128);
    cairo_t* cr = c.Cr();
    // The glow is laid over the whole canvas before the star and has faded to nothing at the edge
    // midpoints, 64 from the centre.
    SetRadial(cr, 64, 64, 0, 64, Hex(0xfff4b0, 0.8), Hex(0xffcc40, 0));
    cairo_paint(cr);
    StarPath(cr, 64, 64, 50, 20, 5);
    cairo_set_line_width(cr, 5);
    SetColour(cr, kGoldDeep);
    cairo_stroke_preserve(cr);
    // The gradient covers exactly the star's height: radius 50 about a centre at 64 gives 14 to
    // 114.
    SetVertical(cr, 14, 114, Hex(0xffffff), kGold);
    cairo_fill(cr);
    return c.ToPicture();
}

engine::Picture BounceEffect() {
    Canvas c(256, 256);
    cairo_t* cr = c.Cr();
    // A hollow ring that is clear in the middle, brightest at 0.82 of the radius (about 103
    // pixels) and gone at 126, two pixels before the canvas ends.
    SetStops(cr, cairo_pattern_create_radial(128, 128, 0, 128, 128, 126),
             {{0, Hex(0xffffff, 0)},
              {0.62, Hex(0xffffff, 0.05)},
              {0.82, Hex(0xffffff, 0.85)},
              {0.9, kGoldLight.WithAlpha(0.7)},
              {1, Hex(0xffffff, 0)}});
    cairo_paint(cr);
    return c.ToPicture();
}

engine::Picture PlusBadge() {
    Canvas c(300, 150);
    CandyBody(c, RoundedBox(24, 22, 252, 92, 46), kGold, 8, 5);
    cairo_t* cr = c.Cr();
    for (auto [x, y, r] : {std::tuple{36.0, 30.0, 16.0}, {266.0, 104.0, 12.0}}) {
        StarPath(cr, x, y, r, r * 0.28, 4);
        SetColour(cr, Hex(0xffffff));
        cairo_fill(cr);
    }
    return c.ToPicture();
}

// ---------------------------------------------------------------------------------------------
// Buttons and panels of the HUD, the result screen, the rate-us prompt and the home screen.

engine::Picture TimerPanel() {
    Canvas c(400, 170);
    cairo_t* cr = c.Cr();
    // A radius of half the height gives fully round ends. The gold frame further down is inset by
    // 10 on every side with radius 46, so its ends stay concentric with these.
    auto body = [](cairo_t* m) { RoundedRect(m, 20, 24, 360, 112, 56); };
    c.Shadow(body, Hex(0x000000, 0.35), 16, 0, 10);
    body(cr);
    SetVertical(cr, 24, 136, kNavy.Lighter(0.2), kNavy.Lighter(-0.2));
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    RoundedRect(cr, 30, 34, 340, 92, 46);
    SetColour(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundedRect(cr, 40, 38, 320, 36, 18);
    SetVertical(cr, 38, 74, Hex(0xffffff, 0.25), Hex(0xffffff, 0.02));
    cairo_fill(cr);
    ClockEmblem(c, 78, 80, 44);
    return c.ToPicture();
}

engine::Picture StatsPanel() {
    const int w = 760, h = 560;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    auto body = [&](cairo_t* m) { RoundedRect(m, 24, 20, w - 48, h - 60, 44); };
    c.Shadow(body, Hex(0x000000, 0.3), 22, 0, 12);
    body(cr);
    SetVertical(cr, 20, h - 40, kNavy.WithAlpha(0.86), kInk.WithAlpha(0.9));
    // Filled before the outline here, unlike the banner, so the ink line keeps its full width of
    // 5. The slightly transparent fill lets the screen behind show through.
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    RoundedRect(cr, 36, 32, w - 72, h - 84, 34);
    SetColour(cr, kGold.WithAlpha(0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The row bands are laid by the screen under its own rows, so they always line up.
    return c.ToPicture();
}

void SpeedLines(Canvas& c, double x, double y, double length, int count) {
    cairo_t* cr = c.Cr();
    for (int i = 0; i < count; ++i) {
        // Centres the lines on y, 14 apart, and shortens every second one. Three lines of length
        // 44 lie at y - 14, y and y + 14 and are 44, 30.8 and 44 long, all ending at x on the
        // right.
        double yy = y + (i - (count - 1) / 2.0) * 14, l = length * (i % 2 ? 0.7 : 1);
        auto line = [&](cairo_t* m) {
            cairo_move_to(m, x - l, yy);
            cairo_line_to(m, x, yy);
            cairo_set_line_width(m, 7);
            cairo_stroke(m);
        };
        line(cr);
        // Ink 11 wide goes under white 7 wide, leaving a rim of 2 on either side.
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 11);
        cairo_move_to(cr, x - l, yy);
        cairo_line_to(cr, x, yy);
        cairo_stroke(cr);
        SetColour(cr, kWhite);
        line(cr);
    }
}

// Expects y well above 108, since the posts reach from y down to 110 and their height is worked
// out from it. The posts are drawn first so that the bar covers their tops.
void CrossbarBar(Canvas& c, double y) {
    cairo_t* cr = c.Cr();
    for (double x : {14.0, 114.0}) {
        RoundedRect(cr, x - 6, y, 12, 110 - y, 5);
        SetColour(cr, kInk);
        cairo_fill(cr);
        RoundedRect(cr, x - 3, y, 6, 108 - y, 3);
        SetColour(cr, kWhite);
        cairo_fill(cr);
    }
    RoundedRect(cr, 6, y - 7, 116, 16, 8);
    SetColour(cr, kInk);
    cairo_fill(cr);
    RoundedRect(cr, 9, y - 4, 110, 10, 5);
    SetVertical(cr, y - 4, y + 6, kWhite, Hex(0xb8c3d3));
    cairo_fill(cr);
}

void GoalMouth(Canvas& c) {
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 10, 22, 108, 92, 10);
    SetColour(cr, Hex(0x0c1a3c, 0.35));
    cairo_fill(cr);
    // The clip keeps the net inside the rounded mouth. It has to be lifted again before the frame,
    // which is wider (x 6 to 122) than the mouth (10 to 118) and would lose its ends.
    cairo_save(cr);
    RoundedRect(cr, 10, 22, 108, 92, 10);
    cairo_clip(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Hex(0xffffff, 0.75));
    // The diagonals shift 128 sideways over the canvas height, so the starting points run far
    // beyond both sides to fill the mouth with crossings.
    for (double x = -100; x < 228; x += 14) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 128, 128);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x - 128, 128);
    }
    // One stroke for the whole net: stroked singly, the half-transparent threads would be brighter
    // where they cross.
    cairo_stroke(cr);
    cairo_restore(cr);
    CrossbarBar(c, 22);
}

void Spark(cairo_t* cr, double x, double y, double r) {
    StarPath(cr, x, y, r, r * 0.3, 4);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetColour(cr, kGold);
    cairo_fill(cr);
}

// A training cone seen from above.
engine::Picture Obstacle() {
    Canvas c(128, 128);
    cairo_t* cr = c.Cr();
    auto base = [](cairo_t* m) { RoundedRect(m, 16, 16, 96, 96, 18); };
    c.Shadow(base, Hex(0x000000, 0.35), 10, 4, 8);
    base(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetVertical(cr, 16, 112, kOrange.Lighter(0.1), kOrange.Lighter(-0.3));
    cairo_fill(cr);
    const Rgb rings[] = {kOrange.Lighter(0.05), kWhite, kOrange.Lighter(0.2), kWhite};
    for (int i = 0; i < 4; ++i) {
        // Radii 40, 31, 22 and 13, largest first, so each disc leaves a band of the one before it
        // visible.
        Circle(cr, 64, 64, 40 - i * 9);
        SetColour(cr, rings[i]);
        cairo_fill(cr);
    }
    Circle(cr, 64, 64, 40);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Circle(cr, 60, 58, 8);
    SetColour(cr, Hex(0xffffff, 0.8));
    cairo_fill(cr);
    return c.ToPicture();
}

}  // namespace

// Paints in a 128 x 128 square at the current origin, on top of what is there, so a caller can
// move the icon by translating the canvas first. Within a case the calls go from back to front.
// There is no default: a new kind draws nothing until it gets a case.
void GoalKindIcon(Canvas& c, GoalKind kind) {
    switch (kind) {
        case GoalKind::Goal:
            GoalMouth(c);
            BallEmblem(c, 64, 78, 26);
            break;
        case GoalKind::LongShot:
            SpeedLines(c, 58, 64, 44, 3);
            BallEmblem(c, 84, 64, 32);
            break;
        case GoalKind::Crossbar:
            CrossbarBar(c, 30);
            BallEmblem(c, 70, 68, 26);
            Spark(c.Cr(), 96, 38, 16);
            break;
        case GoalKind::LongCrossbar:
            CrossbarBar(c, 30);
            SpeedLines(c, 52, 80, 34, 3);
            BallEmblem(c, 76, 76, 24);
            Spark(c.Cr(), 100, 38, 14);
            break;
        case GoalKind::Dribble: {
            cairo_t* cr = c.Cr();
            // The ball's little hops, as dots along a curve.
            for (int i = 0; i < 5; ++i) {
                // A straight rise with a half sine wave on top: the dots go from (20, 108) through
                // (52, 67) to (84, 62), while their radius shrinks from 7 to 4.6.
                double t = i / 4.0, x = 20 + t * 64, y = 108 - t * 46 - std::sin(t * M_PI) * 18;
                Circle(cr, x, y, 7 - i * 0.6);
                SetColour(cr, kInk);
                cairo_fill(cr);
                Circle(cr, x, y, 4.5 - i * 0.5);
                SetColour(cr, kWhite);
                cairo_fill(cr);
            }
            BallEmblem(c, 88, 44, 30);
            break;
        }
    }
}

// Returns the makers without painting anything. The name is the picture's identity, and the makers
// capture what they need by value, so the list may outlive this call.
std::vector<PictureMaker> RoundPictures() {
    std::vector<PictureMaker> out;
    for (auto& skin : BallSkins()) out.push_back(std::move(skin));
    const Rgb trails[] = {kGold, Hex(0x35d6ff), Hex(0xff4f7a), Hex(0x7cf05a), Hex(0xb36bff)};
    // The count 5 has to match the trails array. The colour is copied into the maker, because the
    // array is local.
    for (int i = 0; i < 5; ++i) out.push_back({"Trail_" + std::to_string(i), [c = trails[i]] { return Trail(c); }});
    std::vector<PictureMaker> rest{
        {"Obstacle", Obstacle},
        {"TapMarker", TapMarker},
        {"BallShadow", BallShadow},
        {"Banner_Goal", [] { return Banner("GOAL!", kBlue); }},
        {"Banner_LongGoal", [] { return Banner("LONG SHOT!", kRed); }},
        {"Banner_Crossbar", [] { return Banner("CROSSBAR!", kPurple); }},
        {"Banner_LongCrossbar", [] { return Banner("LONG CROSSBAR!", kOrange); }},
        {"Banner_Dribble", [] { return Banner("DRIBBLE GOAL!", kGreen.Lighter(-0.1)); }},
        {"Banner_Saved", [] { return Banner("SAVED!", Hex(0x1f9e8f)); }},
        {"Banner_Miss", [] { return Banner("MISS", kGrey.Lighter(-0.2)); }},
        {"AimLine", AimLine},
        {"AimEnd", AimEnd},
        {"StarBurst", StarBurst},
        {"BounceEffect", BounceEffect},
        {"PlusBadge", PlusBadge},
        {"Button_Pause", [] { return RoundButton(kBlue, PauseSign); }},
        {"Button_Resume", [] { return RoundButton(kGreen, PlaySign); }},
        {"TimerPanel", TimerPanel},
        {"Text_TimeUp", [] { return Words("TIME UP", Hex(0xffd0a0), kRed); }},
        {"Text_WellDone", [] { return Words("WELL DONE", kGoldLight, kGold); }},
        {"Text_GoodJob", [] { return Words("GOOD JOB", Hex(0xd8ffc0), kGreen); }},
        {"ResultPanel", [] { return Panel(920, 1180, true); }},
        {"Button_ExtraTime",
         [] {
             // The callback is given a place and a size s for the emblem. Offsets are fractions of
             // s, so the clock keeps its spot at the lower right of the video sign when the
             // button's size changes.
             return WideButton(kOrange, 600, 200, [](Canvas& c, double x, double y, double s) {
                 VideoEmblem(c, x - s * 0.08, y - s * 0.06, s * 0.9);
                 ClockEmblem(c, x + s * 0.34, y + s * 0.24, s * 0.26);
             });
         }},
        {"Button_ExtraSalary",
         [] {
             return WideButton(kGreen, 600, 200, [](Canvas& c, double x, double y, double s) {
                 VideoEmblem(c, x - s * 0.08, y - s * 0.06, s * 0.9);
                 // The coins sit 0.2 of s apart, the second painted after the first and so on top
                 // where they meet.
                 Coin(c, x + s * 0.26, y + s * 0.3, s * 0.2);
                 Coin(c, x + s * 0.46, y + s * 0.22, s * 0.2);
             });
         }},
        {"Button_Home", [] { return RoundButton(kBlue, HouseSign); }},
        {"Button_Retry", [] { return RoundButton(kGreen, RetrySign); }},
        {"Icon_Video", [] { return IconCanvas([](Canvas& c) { VideoEmblem(c, 64, 60, 110); }); }},
        {"RateUsPanel", [] { return Panel(880, 760, true); }},
        {"RateUsStar", [] { return IconCanvas([](Canvas& c) { StarEmblem(c, 64, 62, 56); }); }},
        {"Button_RateYes",
         [] {
             return WideButton(kGreen, 460, 180,
                               [](Canvas& c, double x, double y, double s) { StarEmblem(c, x, y, s * 0.45); });
         }},
        {"Button_RateLater", [] { return WideButton(kGrey, 460, 180); }},
        {"Button_Play",
         [] {
             return WideButton(kGreen, 640, 230, [](Canvas& c, double x, double y, double s) {
                 Glyph(c, [&](cairo_t* cr) { PlaySign(cr, x, y, s * 0.62); });
             });
         }},
        {"Button_Shop", [] { return RoundButton(kOrange, CartSign); }},
        {"Button_Options", [] { return RoundButton(kBlue, GearSign); }},
        {"Button_Tutorial", [] { return RoundButton(kPurple, QuestionSign); }},
        {"Button_Leaderboard", [] { return RoundButton(kGold.Lighter(-0.08), PodiumSign); }},
        {"Button_Achievements", [] { return RoundButton(Hex(0x1f9e96), MedalSign); }},
        {"StatsPanel", StatsPanel},
        {"Icon_Goal", [] { return IconCanvas([](Canvas& c) { GoalKindIcon(c, GoalKind::Goal); }); }},
        {"Icon_LongShot", [] { return IconCanvas([](Canvas& c) { GoalKindIcon(c, GoalKind::LongShot); }); }},
        {"Icon_Crossbar", [] { return IconCanvas([](Canvas& c) { GoalKindIcon(c, GoalKind::Crossbar); }); }},
        {"Icon_LongCrossbar", [] { return IconCanvas([](Canvas& c) { GoalKindIcon(c, GoalKind::LongCrossbar); }); }},
        {"Icon_Dribble", [] { return IconCanvas([](Canvas& c) { GoalKindIcon(c, GoalKind::Dribble); }); }},
        {"Icon_Trophy", [] { return IconCanvas([](Canvas& c) { TrophyEmblem(c, 64, 62, 112); }); }},
        {"HomeTitle",
         [] {
             const int w = 1000, h = 380;
             Canvas c(w, h);
             cairo_t* cr = c.Cr();
             // A swoosh under the wordmark, the arc of a shot ending at the ball.
             auto swoosh = [&](cairo_t* m) {
                 // Out along one curve and back along a flatter one. Both meet at (900, 286) and
                 // (120, 300), which gives a crescent with pointed ends.
                 cairo_move_to(m, 120, 300);
                 cairo_curve_to(m, 360, 250, 640, 250, 900, 286);
                 cairo_curve_to(m, 640, 280, 360, 284, 120, 300);
                 cairo_close_path(m);
             };
             c.Shadow(swoosh, Hex(0x000000, 0.35), 10, 0, 8);
             swoosh(cr);
             SetColour(cr, kInk);
             cairo_set_line_width(cr, 10);
             cairo_stroke_preserve(cr);
             SetColour(cr, kWhite);
             cairo_fill(cr);
             Lettering(c, "KICKVANE", FitSize("KICKVANE", 200, 820), w / 2.0, 170, kGoldLight, kGold, kInk, 18);
             // Centred on the swoosh's right tip and drawn after it, so the ball covers the point.
             BallEmblem(c, 900, 286, 44);
             for (auto [x, y, r] : {std::tuple{90.0, 70.0, 28.0}, {940.0, 80.0, 22.0}, {60.0, 250.0, 16.0}}) {
                 StarPath(cr, x, y, r, r * 0.3, 4);
                 SetColour(cr, kGoldLight);
                 cairo_fill(cr);
             }
             return c.ToPicture();
         }},
    };
    for (auto& r : rest) out.push_back(std::move(r));
    return out;
}

}  // namespace asset_gen
