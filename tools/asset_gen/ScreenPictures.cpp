/*
 * Builds the named picture makers for the shop, the options, the instruction pages and the policy
 * panel. ScreenPictures returns only names and callables; painting happens when a maker is called.
 * The functions above it paint on a Canvas through cairo from back to front: shadow, ink outline,
 * fill, then gloss and signs. The instruction pages share PitchCard as their ground and place
 * goals, arrows, taps and hands on it by fixed coordinates, while the last page also reuses
 * GoalKindIcon. Clips, dashes and translations stay on the cairo context, so they are undone
 * before later drawing.
 */
#include <cmath>

#include "tools/asset_gen/GamePictures.h"
#include "tools/asset_gen/Look.h"

namespace asset_gen {
namespace {

using namespace palette;

// ---------------------------------------------------------------------------------------------
// Shop.

engine::Picture ItemCard(bool selected) {
    const int w = 280, h = 320;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    auto card = [](cairo_t* m) { RoundedRect(m, 24, 20, 232, 268, 34); };
    if (selected)
        c.ShadowOf(
            [&](cairo_t* m) {
                // Stroking 18 wide as well as filling makes the glow's source 9 pixels larger than
                // the card on every side, so it shows beyond the ink outline, which reaches 8.
                card(m);
                cairo_set_line_width(m, 18);
                cairo_stroke_preserve(m);
                cairo_fill(m);
            },
            kGoldLight.WithAlpha(0.95), 16);
    else
        c.Shadow(card, Hex(0x000000, 0.3), 14, 0, 8);
    // The path is built anew from the lambda, because cairo's stroke and fill consume it unless a
    // preserving call is used.
    card(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, selected ? 16 : 10);
    cairo_stroke_preserve(cr);
    SetVertical(cr, 20, 288, Hex(0xffffff), selected ? Hex(0xfff1c4) : Hex(0xd7e3f4));
    cairo_fill(cr);
    if (selected) {
        // The gold line is centred on the card's edge and reaches 4 pixels outwards. The ink
        // reaches 8 when selected, so 4 pixels of ink remain around the gold; that is why the
        // selected outline is wider.
        card(cr);
        SetVertical(cr, 20, 288, kGoldLight, kGoldDeep);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    // A soft spotlight where the item's preview sits.
    Circle(cr, 140, 140, 90);
    SetRadial(cr, 140, 140, 0, 90, Hex(0xffffff, 0.9), Hex(0xffffff, 0));
    cairo_fill(cr);
    RoundedRect(cr, 44, 36, 192, 40, 20);
    SetVertical(cr, 36, 76, Hex(0xffffff, 0.6), Hex(0xffffff, 0));
    cairo_fill(cr);
    return c.ToPicture();
}

engine::Picture PriceTag() {
    const int w = 320, h = 130;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    auto tag = [](cairo_t* m) { RoundedRect(m, 46, 26, 254, 70, 35); };
    c.Shadow(tag, Hex(0x000000, 0.3), 12, 0, 8);
    tag(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    SetVertical(cr, 26, 96, kNavy.Lighter(0.25), kNavy.Lighter(-0.15));
    cairo_fill(cr);
    RoundedRect(cr, 70, 32, 214, 24, 12);
    SetVertical(cr, 32, 56, Hex(0xffffff, 0.25), Hex(0xffffff, 0.02));
    cairo_fill(cr);
    // Comes last and over the tag's left end, which starts at x = 46, so the coin overlaps the
    // rounded edge.
    Coin(c, 60, 60, 44);
    return c.ToPicture();
}

// A shop tab, its rounded top joining the panel below; on is lit, off sits back.
engine::Picture Tab(bool on) {
    const int w = 300, h = 140;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    auto tab = [](cairo_t* m) {
        // Runs up the left side, round both top corners and down the right side; closing draws the
        // flat bottom. There is no call for the top edge, because cairo_arc joins the current
        // point to its start with a straight line, here from (58, 10) to (242, 10).
        cairo_new_sub_path(m);
        cairo_move_to(m, 14, 128);
        cairo_line_to(m, 14, 54);
        cairo_arc(m, 58, 54, 44, M_PI, 1.5 * M_PI);
        cairo_arc(m, 242, 54, 44, 1.5 * M_PI, 2 * M_PI);
        cairo_line_to(m, 286, 128);
        cairo_close_path(m);
    };
    c.Shadow(tab, Hex(0x000000, on ? 0.3 : 0.15), 10, 0, 6);
    tab(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    Rgb base = on ? kOrange : kNavy.Lighter(-0.1);
    SetVertical(cr, 10, 128, base.Lighter(on ? 0.3 : 0.12), base.Lighter(-0.15));
    cairo_fill(cr);
    cairo_save(cr);
    // The fill used up the path, so it is built again for the clip. The clip cuts the gold strip
    // at y 118 to 128 and the gloss to the tab's shape, and the restore below lifts it.
    tab(cr);
    cairo_clip(cr);
    RoundedRect(cr, 30, 18, 240, 44, 22);
    SetVertical(cr, 18, 62, Hex(0xffffff, on ? 0.5 : 0.15), Hex(0xffffff, 0));
    cairo_fill(cr);
    if (on) {
        cairo_rectangle(cr, 14, 118, 272, 10);
        SetColour(cr, kGold);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return c.ToPicture();
}

// ---------------------------------------------------------------------------------------------
// Options.

engine::Picture VolumeIcon(int waves, bool muted) {
    Canvas c(128, 128);
    CandyBody(c, Round(64, 58, 50), muted ? kGrey : kBlue, 7, 4);
    Glyph(c, [&](cairo_t* cr) { SpeakerSign(cr, 66, 58, 60, waves, muted); });
    return c.ToPicture();
}

engine::Picture Toggle(bool on) {
    const int w = 220, h = 120;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    auto track = [](cairo_t* m) { RoundedRect(m, 16, 22, 188, 76, 38); };
    c.Shadow(track, Hex(0x000000, 0.25), 10, 0, 6);
    track(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    Rgb base = on ? kGreen : Hex(0xaab4c4);
    // Darker at the top and lighter at the bottom, the reverse of the raised shapes here, so the
    // track looks sunk in.
    SetVertical(cr, 22, 98, base.Lighter(-0.25), base.Lighter(0.1));
    cairo_fill(cr);
    // The sign on the uncovered half tells on from off without a word.
    Glyph(
        c, [&](cairo_t* m) { on ? CheckSign(m, 68, 60, 40) : CrossSign(m, 152, 60, 36); }, Hex(0xffffff, 0.95), 0.2);
    // The knob goes to the side opposite the sign: on puts the tick at 68 and the knob at 158, off
    // puts the cross at 152 and the knob at 62. Moving one means moving the other, or the knob
    // covers the sign.
    double knob = on ? 158 : 62;
    CandyBody(c, Round(knob, 56, 36), Hex(0xf4f7fb), 5, 4);
    return c.ToPicture();
}

// ---------------------------------------------------------------------------------------------
// Instruction pages: a card of pitch with the gesture drawn on it.

constexpr int kPageW = 800, kPageH = 900;

// Covers the canvas with a margin: the card spans x 30 to 770 and y 26 to 856. It should be the
// first thing drawn on a page, since it paints over what lies there.
void PitchCard(Canvas& c) {
    cairo_t* cr = c.Cr();
    auto card = [](cairo_t* m) { RoundedRect(m, 30, 26, kPageW - 60, kPageH - 70, 50); };
    c.Shadow(card, Hex(0x000000, 0.35), 20, 0, 12);
    card(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0x3a9a4c));
    cairo_fill(cr);
    // Stripes, side lines and shading are plain rectangles or a full paint, so the clip is what
    // gives them the card's rounded corners.
    cairo_save(cr);
    card(cr);
    cairo_clip(cr);
    for (int i = 0; i < 8; i += 2) {
        // Every second band of 104 is painted and the base green shows between. Eight bands from y
        // = 26 reach 858, just past the card's end at 856.
        cairo_rectangle(cr, 0, 26 + i * 104, kPageW, 104);
        SetColour(cr, Hex(0x2f8a42));
        cairo_fill(cr);
    }
    for (double x : {80.0, kPageW - 88.0}) {
        cairo_rectangle(cr, x, 0, 8, kPageH);
        SetColour(cr, Hex(0xf2f7f0, 0.85));
        cairo_fill(cr);
    }
    SetStops(cr, cairo_pattern_create_linear(0, 0, kPageW, 0),
             {{0, Hex(0x000000, 0.2)}, {0.5, Hex(0xffffff, 0.06)}, {1, Hex(0x000000, 0.2)}});
    cairo_paint(cr);
    cairo_restore(cr);
    // Drawn after the restore, because the clip would cut away the outer half of this line, which
    // is centred on the card's edge.
    card(cr);
    SetColour(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A small goal seen from above, the mouth at its bottom edge.
void SmallGoal(Canvas& c, double cx, double mouth, double width) {
    cairo_t* cr = c.Cr();
    // The back is narrower than the mouth. A width of 300 centred at 400 with the mouth at 190
    // gives a depth of 90, a mouth from 250 to 550 and a back from 277 to 523 at y = 100.
    double depth = width * 0.3, l = cx - width / 2, r = cx + width / 2;
    PolygonPath(cr, {{l, mouth}, {l + depth * 0.3, mouth - depth}, {r - depth * 0.3, mouth - depth}, {r, mouth}});
    SetColour(cr, Hex(0x0c1a3c, 0.28));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // Takes the path kept by the fill and consumes it, so the net's lines below begin on an empty
    // path.
    cairo_clip(cr);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Hex(0xffffff, 0.75));
    // The threads lean sideways by the full depth, so they start that far outside both posts to
    // fill the corners too.
    for (double x = l - depth; x < r + depth; x += 18) {
        cairo_move_to(cr, x, mouth - depth);
        cairo_line_to(cr, x + depth, mouth);
        cairo_move_to(cr, x, mouth - depth);
        cairo_line_to(cr, x - depth, mouth);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 6);
    SetColour(cr, Hex(0xd0d8e4));
    // An open line round the sides and back; the mouth is left out because the bar is laid across
    // it.
    cairo_move_to(cr, l, mouth);
    cairo_line_to(cr, l + depth * 0.3, mouth - depth);
    cairo_line_to(cr, r - depth * 0.3, mouth - depth);
    cairo_line_to(cr, r, mouth);
    cairo_stroke(cr);
    auto bar = [&](cairo_t* m) { RoundedRect(m, l - 8, mouth - 10, width + 16, 20, 10); };
    c.Shadow(bar, Hex(0x000000, 0.35), 8, 4, 10);
    bar(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    SetVertical(cr, mouth - 10, mouth + 10, kWhite, Hex(0xa9b4c4));
    cairo_fill(cr);
}

// A cartoon hand, its index finger pointing up with the tip at (x, y).
void Hand(Canvas& c, double x, double y, double s) {
    // Measures are fractions of s, so the hand scales about its fingertip at (x, y). With s = 180
    // the finger is 39.6 wide and 111.6 long.
    cairo_t* cr = c.Cr();
    auto shape = [&](cairo_t* m) {
        RoundedRect(m, x - s * 0.11, y, s * 0.22, s * 0.62, s * 0.11);            // index finger
        RoundedRect(m, x - s * 0.14, y + s * 0.4, s * 0.62, s * 0.56, s * 0.18);  // palm and folded fingers
        // Save and restore bring back the transform but leave the path alone, so the turned thumb
        // stays part of the shape while the wrist is upright again.
        cairo_save(m);
        cairo_translate(m, x - s * 0.16, y + s * 0.66);
        cairo_rotate(m, -0.6);
        RoundedRect(m, -s * 0.1, -s * 0.24, s * 0.2, s * 0.42, s * 0.1);  // thumb
        cairo_restore(m);
        RoundedRect(m, x - s * 0.04, y + s * 0.9, s * 0.44, s * 0.3, s * 0.06);  // wrist
    };
    c.Shadow(shape, Hex(0x000000, 0.35), s * 0.06, s * 0.04, s * 0.05);
    // The overlapping parts are outlined first and then filled together. The fill hides the lines
    // inside the hand, leaving one outline round the whole; filling first would show every part's
    // border.
    shape(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    shape(cr);
    SetVertical(cr, y, y + s * 1.2, Hex(0xffe3c8), Hex(0xf2b98e));
    cairo_fill(cr);
    // The knuckles of the folded fingers.
    cairo_set_line_width(cr, s * 0.03);
    SetColour(cr, Hex(0xc98a62));
    for (int i = 1; i <= 2; ++i) {
        double kx = x + s * (0.1 + 0.13 * i);
        cairo_move_to(cr, kx, y + s * 0.44);
        cairo_line_to(cr, kx, y + s * 0.6);
    }
    cairo_stroke(cr);
    // A cuff at the wrist, in the game's blue.
    RoundedRect(cr, x - s * 0.06, y + s * 1.06, s * 0.48, s * 0.18, s * 0.05);
    SetColour(cr, kInk);
    cairo_fill(cr);
    RoundedRect(cr, x - s * 0.03, y + s * 1.08, s * 0.42, s * 0.13, s * 0.04);
    SetColour(cr, kBlue);
    cairo_fill(cr);
}

// Rings where a finger touches: one ring for a tap, two for a double tap.
void TapRings(Canvas& c, double x, double y, int taps) {
    cairo_t* cr = c.Cr();
    for (int i = 0; i < taps; ++i) {
        // Radii 34 and 60: the first ring is white, the second gold. With taps at 0 nothing is
        // drawn.
        double r = 34 + i * 26;
        c.ShadowOf(
            [&](cairo_t* m) {
                Circle(m, x, y, r);
                cairo_set_line_width(m, 12);
                cairo_stroke(m);
            },
            Hex(0xffffff, 0.6), 10);
        Circle(cr, x, y, r);
        SetColour(cr, i ? kGold : kWhite);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
}

// A fat arrow from (x0, y0) to (x1, y1) with a white body and an ink outline.
void Arrow(Canvas& c, double x0, double y0, double x1, double y1, double width, Rgb fill) {
    cairo_t* cr = c.Cr();
    // The two ends must differ, since the direction is divided by the length.
    double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    double ux = dx / length, uy = dy / length, nx = -uy, ny = ux;
    // The length should exceed 2.2 times the width, or the neck falls behind the start and the
    // shape folds over. From (250, 280) to (110, 280) with width 26 the length is 140, the head
    // 57.2 and the neck 82.8, which puts the head's base at x = 167.2.
    double head = width * 2.2, neck = length - head;
    auto arrow = [&](cairo_t* m) {
        PolygonPath(m, {{x0 + nx * width / 2, y0 + ny * width / 2},
                        {x0 + ux * neck + nx * width / 2, y0 + uy * neck + ny * width / 2},
                        {x0 + ux * neck + nx * width * 1.3, y0 + uy * neck + ny * width * 1.3},
                        {x1, y1},
                        {x0 + ux * neck - nx * width * 1.3, y0 + uy * neck - ny * width * 1.3},
                        {x0 + ux * neck - nx * width / 2, y0 + uy * neck - ny * width / 2},
                        {x0 - nx * width / 2, y0 - ny * width / 2}});
    };
    c.Shadow(arrow, Hex(0x000000, 0.35), 10, 0, 8);
    arrow(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    SetColour(cr, fill);
    cairo_fill(cr);
}

// A badge with a count of taps: "x1" or "x2".
void TapBadge(Canvas& c, double x, double y, const std::string& text, Rgb base) {
    CandyBody(c, Round(x, y, 58), base, 8, 5);
    Lettering(c, text, 64, x, y - 2, kWhite, Hex(0xe8eefc), kInk, 6);
}

engine::Picture InstructionDribble() {
    Canvas c(kPageW, kPageH);
    PitchCard(c);
    SmallGoal(c, 400, 190, 300);
    // The finger touches below and left of the ball, so the ball rolls up and to the right: away
    // from the finger, along the line from the finger through the ball.
    const double fx = 290, fy = 650, bx = 400, by = 520;
    // The unit vector from finger to ball, about (0.65, -0.76) here. The arrow, the dots and the
    // resting ball are placed by distance along it, so moving the finger or the ball turns the
    // whole picture with them.
    const double ux = (bx - fx) / std::hypot(bx - fx, by - fy), uy = (by - fy) / std::hypot(bx - fx, by - fy);
    cairo_t* cr = c.Cr();
    const double dash[] = {18, 14};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 7);
    SetColour(cr, Hex(0xffffff, 0.75));
    cairo_move_to(cr, fx, fy);
    cairo_line_to(cr, bx, by);
    cairo_stroke(cr);
    // Switches dashing off again; without this the outlines stroked later would be dashed as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    // The short roll of a dribble: the ball's path as dots, and where it rests, faint.
    for (int i = 0; i < 3; ++i) {
        // The distances from the ball follow one another: the arrow takes 62 to 172, the dots sit
        // at 190, 226 and 262, and the faint ball rests at 300, near (594, 291).
        Circle(cr, bx + ux * (190 + i * 36), by + uy * (190 + i * 36), 9);
        SetColour(cr, Hex(0xffffff, 0.85 - i * 0.2));
        cairo_fill(cr);
    }
    // The ball is drawn into a group and laid down once at 0.55. Fading its overlapping parts one
    // by one would let the lower ones shine through.
    cairo_push_group(cr);
    BallEmblem(c, bx + ux * 300, by + uy * 300, 38);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.55);
    Arrow(c, bx + ux * 62, by + uy * 62, bx + ux * 172, by + uy * 172, 34, kWhite);
    // Follows the dashed line and covers its end; the rings and the hand come later so that they
    // lie on top.
    BallEmblem(c, bx, by, 50);
    TapRings(c, fx, fy, 1);
    Hand(c, fx, fy, 180);
    TapBadge(c, 640, 690, "x1", kGreen);
    return c.ToPicture();
}

engine::Picture InstructionShoot() {
    Canvas c(kPageW, kPageH);
    PitchCard(c);
    SmallGoal(c, 400, 190, 300);
    cairo_t* cr = c.Cr();
    // Speed lines along the shot.
    cairo_set_line_width(cr, 8);
    SetColour(cr, Hex(0xffffff, 0.7));
    for (double x : {350.0, 450.0}) {
        cairo_move_to(cr, x, 450);
        cairo_line_to(cr, x, 320);
    }
    cairo_stroke(cr);
    // Ball, arrow and finger share x = 400, so the shot goes straight up. The tip at 205 stops 15
    // short of the goal's mouth at 190.
    Arrow(c, 400, 460, 400, 205, 40, kGold);
    BallEmblem(c, 400, 520, 50);
    TapRings(c, 400, 610, 2);
    Hand(c, 400, 610, 180);
    TapBadge(c, 640, 670, "x2", kOrange);
    return c.ToPicture();
}

engine::Picture InstructionGoals() {
    Canvas c(kPageW, kPageH);
    PitchCard(c);
    // The goal shuttles from side to side, and moves up the pitch after every goal.
    SmallGoal(c, 400, 220, 260);
    Arrow(c, 250, 280, 110, 280, 26, kWhite);
    Arrow(c, 550, 280, 690, 280, 26, kWhite);
    Arrow(c, 400, 150, 400, 70, 26, kGold);
    // The kinds of goal, each on a light tile.
    const std::vector<std::pair<double, double>> tiles{{215, 430}, {400, 430}, {585, 430}, {305, 600}, {495, 600}};
    cairo_t* cr = c.Cr();
    for (size_t i = 0; i < tiles.size(); ++i) {
        auto [x, y] = tiles[i];
        // A tile is 156 square and centred on its point. The upper three are 185 apart and the
        // lower two 190, both rows centred on the page at x = 400.
        auto tile = [&](cairo_t* m) { RoundedRect(m, x - 78, y - 78, 156, 156, 34); };
        c.Shadow(tile, Hex(0x000000, 0.3), 12, 0, 8);
        tile(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 8);
        cairo_stroke_preserve(cr);
        SetVertical(cr, y - 78, y + 78, Hex(0xffffff), Hex(0xd7e3f4));
        cairo_fill(cr);
    }
    // The same pictures as the home screen's statistics, drawn on the tiles.
    const GoalKind kinds[] = {GoalKind::Goal, GoalKind::LongShot, GoalKind::Crossbar, GoalKind::LongCrossbar,
                              GoalKind::Dribble};
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Saved and restored per icon, since the translations would otherwise add up.
        cairo_save(cr);
        // The icon's square is 128 wide, so going back 64 centres it on the tile. For the first
        // tile, at (215, 430), the origin becomes (151, 366), which leaves 14 pixels of tile
        // around the icon's square.
        cairo_translate(cr, tiles[i].first - 64, tiles[i].second - 64);
        // Kinds and tiles are paired by index, so the two lists must keep the same length and
        // order.
        GoalKindIcon(c, kinds[i]);
        cairo_restore(cr);
    }
    return c.ToPicture();
}

}  // namespace

std::vector<PictureMaker> ScreenPictures() {
    return {
        {"ShopPanel", [] { return Panel(960, 1320, true); }},
        {"ItemCard", [] { return ItemCard(false); }},
        {"ItemCardSelected", [] { return ItemCard(true); }},
        {"Lock", [] { return IconCanvas([](Canvas& c) { LockEmblem(c, 64, 56, 116); }); }},
        {"PriceTag", PriceTag},
        {"Button_Unlock",
         [] {
             return WideButton(kOrange, 480, 190, [](Canvas& c, double x, double y, double s) {
                 LockEmblem(c, x, y - s * 0.08, s * 0.9);
             });
         }},
        {"Button_Equip",
         [] {
             return WideButton(kGreen, 480, 190, [](Canvas& c, double x, double y, double s) {
                 Glyph(c, [&](cairo_t* cr) { CheckSign(cr, x, y, s * 0.8); });
             });
         }},
        {"Button_Next",
         [] {
             // The arrow is shifted by a twentieth of its size towards the side it points to; the
             // previous button mirrors this with the opposite sign.
             return RoundButton(
                 kBlue, [](cairo_t* cr, double x, double y, double s) { ArrowSign(cr, x + s * 0.05, y, s, true); });
         }},
        {"Button_Prev",
         [] {
             return RoundButton(
                 kBlue, [](cairo_t* cr, double x, double y, double s) { ArrowSign(cr, x - s * 0.05, y, s, false); });
         }},
        {"Tab_On", [] { return Tab(true); }},
        {"Tab_Off", [] { return Tab(false); }},
        {"Icon_VolumeOff", [] { return VolumeIcon(0, true); }},
        {"Icon_VolumeLow", [] { return VolumeIcon(1, false); }},
        {"Icon_VolumeHigh", [] { return VolumeIcon(3, false); }},
        {"OptionsPanel", [] { return Panel(920, 1240, true); }},
        {"Button_Option", [] { return WideButton(kSky, 600, 190); }},
        {"Toggle_On", [] { return Toggle(true); }},
        {"Toggle_Off", [] { return Toggle(false); }},
        {"Instruction_0", InstructionDribble},
        {"Instruction_1", InstructionShoot},
        {"Instruction_2", InstructionGoals},
        {"PolicyPanel", [] { return Panel(940, 1500, true); }},
    };
}

}  // namespace asset_gen
