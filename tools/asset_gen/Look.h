#pragma once
#include <functional>
#include <string>

#include "tools/asset_gen/Canvas.h"

namespace asset_gen {

// The game's palette: the splash's pitch green, navy and gold, and the candy colours of its buttons.
namespace palette {
inline const Rgb kNavy = Hex(0x17306b);
inline const Rgb kInk = Hex(0x0c1a3c);  // outlines
inline const Rgb kGold = Hex(0xffcc40);
inline const Rgb kGoldLight = Hex(0xfff0a0);
inline const Rgb kGoldDeep = Hex(0xc48014);
inline const Rgb kPitch = Hex(0x2e8c46);
inline const Rgb kGreen = Hex(0x45c04a);
inline const Rgb kBlue = Hex(0x2f8be6);
inline const Rgb kSky = Hex(0x4a9cf0);  // the wide option buttons, lettered in ink
inline const Rgb kRed = Hex(0xe9453b);
inline const Rgb kOrange = Hex(0xff9a2a);
inline const Rgb kPurple = Hex(0x8a55e0);
inline const Rgb kGrey = Hex(0x8b97ab);
inline const Rgb kWhite = Hex(0xffffff);
inline const Rgb kCream = Hex(0xfffaf0);
}  // namespace palette

// The display face of the logo (the game's SuperMario256 font); pictures are lettered in it.
extern const char* const kDisplayFont;

// A shape that can be laid down grown by some pixels and moved down by some pixels, so one shape
// gives its outline, its lip and its shadow.
using ShapeFn = std::function<void(cairo_t*, double grow, double down)>;
ShapeFn RoundedBox(double x, double y, double w, double h, double radius);
ShapeFn Round(double cx, double cy, double radius);

// A candy button: soft shadow, ink outline, a darker lip below, a body lit from above and a gloss.
void CandyBody(Canvas& c, const ShapeFn& shape, Rgb base, double lip = 10, double outline = 5);
// A panel: soft shadow, a navy frame with a gold line, and a light body.
void PanelBody(Canvas& c, double x, double y, double w, double h, double radius, bool header);

// A white sign drawn by paint (fills and strokes that set no colour of their own), with a soft dark
// shadow under it so it stands off the button.
void Glyph(Canvas& c, const PathFn& paint, Rgb fill = palette::kWhite, double shadow = 0.35);

// Big game lettering: gold lit from above, an ink outline, a gloss and a soft drop shadow.
void Lettering(Canvas& c, const std::string& text, double size, double cx, double cy, Rgb top = palette::kGoldLight,
               Rgb bottom = palette::kGold, Rgb outline = palette::kInk, double outlineWidth = 0);

// Signs used on several pictures, each painted within a box of the given size around a centre.
void PlaySign(cairo_t* cr, double cx, double cy, double size);
void PauseSign(cairo_t* cr, double cx, double cy, double size);
void HouseSign(cairo_t* cr, double cx, double cy, double size);
void RetrySign(cairo_t* cr, double cx, double cy, double size);
void GearSign(cairo_t* cr, double cx, double cy, double size);
void QuestionSign(cairo_t* cr, double cx, double cy, double size);
void CartSign(cairo_t* cr, double cx, double cy, double size);
void PodiumSign(cairo_t* cr, double cx, double cy, double size);
// A medal: a star inside a ring, the achievements' sign.
void MedalSign(cairo_t* cr, double cx, double cy, double size);
void ArrowSign(cairo_t* cr, double cx, double cy, double size, bool right);
void CheckSign(cairo_t* cr, double cx, double cy, double size);
void CrossSign(cairo_t* cr, double cx, double cy, double size);
void SpeakerSign(cairo_t* cr, double cx, double cy, double size, int waves, bool muted);

// Coloured emblems, painted in their own colours.
void Coin(Canvas& c, double cx, double cy, double radius);
void VideoEmblem(Canvas& c, double cx, double cy, double size);
void ClockEmblem(Canvas& c, double cx, double cy, double radius);
void TrophyEmblem(Canvas& c, double cx, double cy, double size);
void StarEmblem(Canvas& c, double cx, double cy, double radius, Rgb body = palette::kGold);
void LockEmblem(Canvas& c, double cx, double cy, double size);
// A small classic ball seen from above, for icons.
void BallEmblem(Canvas& c, double cx, double cy, double radius);

// The kinds of goal as the home screen's statistics show them, painted in a 128-pixel box at the
// origin of the current transformation.
enum class GoalKind { Goal, LongShot, Crossbar, LongCrossbar, Dribble };
void GoalKindIcon(Canvas& c, GoalKind kind);

// The lettering's size so that the text fits the width.
double FitSize(const std::string& text, double size, double width);

// Whole pictures in the house style.
using SignFn = std::function<void(cairo_t*, double cx, double cy, double size)>;
using EmblemFn = std::function<void(Canvas&, double cx, double cy, double size)>;
// A round candy button with a white sign.
engine::Picture RoundButton(Rgb base, const SignFn& sign, double signScale = 0.5);
// A wide candy button; emblems paints what sits at its left, leaving the rest for the caption label.
engine::Picture WideButton(Rgb base, int w, int h, const EmblemFn& emblems = {});
engine::Picture Panel(int w, int h, bool header);
// A 128-pixel icon.
engine::Picture IconCanvas(const std::function<void(Canvas&)>& paint);

}  // namespace asset_gen
