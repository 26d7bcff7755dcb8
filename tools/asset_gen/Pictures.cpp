/*
 * Paints the splash, coin and loading pictures on a Raster, where a fill pairs a test for the
 * points it covers with a colour, or with a function giving the colour at a point. Later fills and
 * stamps go over earlier ones, so shadows come first. PaintBall is shared by the logo and the
 * loading picture, while Words renders lettering that is then stamped in a colour.
 */
#include "tools/asset_gen/Pictures.h"

#include <cmath>
#include <stdexcept>

#include "engine/ui/Font.h"
#include "tools/asset_gen/Raster.h"

namespace asset_gen {
namespace {

const Color kPitchDark = Color::FromBytes(18, 84, 44);
const Color kPitchLight = Color::FromBytes(46, 140, 70);
const Color kLine = Color::FromBytes(235, 245, 235, 90);
const Color kBallWhite = Color::FromBytes(250, 250, 246);
const Color kBallShade = Color::FromBytes(196, 200, 206);
const Color kBallDark = Color::FromBytes(28, 30, 36);
const Color kGold = Color::FromBytes(255, 204, 64);
const Color kGoldDeep = Color::FromBytes(196, 128, 20);

// Accepts every point, so a fill with it covers the whole canvas.
auto Anywhere = [](Vec2) { return true; };

// A classic ball: white with a soft shade towards the lower right, a black pentagon in the middle
// and five more around it, cut by the ball's edge.
void PaintBall(Raster& r, Vec2 centre, float radius) {
    auto ball = Disc(centre, radius);
    r.Fill(ball, [=](Vec2 p) {
        Vec2 light{centre.x - radius * 0.35f, centre.y - radius * 0.4f};
        // The farthest point of the ball is about 1.53 radii from the light, so the mix reaches
        // about 0.96 and stays just short of the full shade.
        return Mix(kBallWhite, kBallShade, (p - light).Length() / (radius * 1.6f));
    });
    r.Fill(Polygon(centre, radius * 0.36f, 5, 0), kBallDark);
    for (int i = 0; i < 5; ++i) {
        float angle = float(M_PI) / 5 + 2 * float(M_PI) * i / 5;
        Vec2 at{centre.x + radius * 0.92f * std::sin(angle), centre.y - radius * 0.92f * std::cos(angle)};
        // The outer pentagons are centred at 0.92 of the radius and stick out past the ball, so
        // only the part that is also inside it is filled.
        r.Fill(Both(ball, Polygon(at, radius * 0.34f, 5, angle + float(M_PI))), kBallDark);
    }
    r.Fill(Ring(centre, radius * 0.96f, radius), Color::FromBytes(20, 22, 28, 200));
}

engine::Picture Words(const std::string& fontPath, const std::string& text, int size) {
    auto font = engine::Font::Load(fontPath);
    // A missing font stops SplashLogo and TromletCoin with an error that names the path. The other
    // two pictures need no font.
    if (!font) throw std::runtime_error("the font " + fontPath + " cannot be opened");
    return font->Render(text, size);
}

}  // namespace

engine::Picture SplashBackground() {
    Raster r(360, 640);
    // Mown stripes across a pitch that brightens towards the bottom, with the halfway line and
    // the centre circle drawn faintly.
    r.Fill(Anywhere, [&](Vec2 p) {
        Color base = Mix(kPitchDark, kPitchLight, p.y / r.Height());
        // Stripes are 64 high, ten in all: rows 0 to 63 stay plain, 64 to 127 are darkened by 8
        // percent, and so on.
        bool stripe = int(p.y / 64) % 2 == 0;
        return Mix(base, Color::Black(), stripe ? 0.0f : 0.08f);
    });
    r.Fill([](Vec2 p) { return std::fabs(p.y - 320) < 1.5f; }, kLine);
    r.Fill(Ring({180, 320}, 62, 65), kLine);
    r.Fill(Disc({180, 320}, 4), kLine);
    // A vignette keeps the eye on the logo.
    r.Fill(Anywhere, [&](Vec2 p) {
        float d = (p - Vec2{180, 300}).Length() / 420;
        // The darkness grows with the square of the distance, so the middle stays clear. A bottom
        // corner is about 385 away, which gives 0.92 squared times 0.7, about 0.59.
        return Color{0, 0, 0, std::clamp(d * d * 0.7f, 0.0f, 0.6f)};
    });
    return r.ToPicture();
}

engine::Picture SplashLogo(const std::string& fontPath) {
    Raster r(512, 512);
    // As large as the ball but 6 to the right and 8 lower, so only a crescent shows once the ball
    // is painted.
    r.Fill(Disc({262, 196}, 150), Color{0, 0, 0, 0.25f});  // shadow
    PaintBall(r, {256, 188}, 150);
    engine::Picture word = Words(fontPath, "KICKVANE", 96);
    // Centred by the rendered width, so a word 400 wide starts at 56.
    int left = (r.Width() - word.Width()) / 2, top = 370;
    r.Stamp(word, left + 4, top + 5, Color{0, 0, 0, 0.45f});
    r.Stamp(word, left, top, kGold);
    return r.ToPicture();
}

engine::Picture TromletCoin(const std::string& fontPath) {
    Raster r(128, 128);
    Vec2 centre{64, 64};
    r.Fill(Disc(centre, 60), kGoldDeep);
    r.Fill(Disc(centre, 54), [&](Vec2 p) {
        Vec2 light{48, 42};
        return Mix(Color::FromBytes(255, 236, 150), kGold, (p - light).Length() / 70);
    });
    r.Fill(Ring(centre, 44, 47), Color::FromBytes(214, 150, 30, 200));
    engine::Picture letter = Words(fontPath, "T", 64);
    int left = (r.Width() - letter.Width()) / 2, top = (r.Height() - letter.Height()) / 2 + 4;
    // The light copy lies 2 pixels down and right, and the dark letter stamped over it leaves a
    // bright edge.
    r.Stamp(letter, left + 2, top + 2, Color::FromBytes(255, 246, 200, 200));
    r.Stamp(letter, left, top, kGoldDeep);
    return r.ToPicture();
}

engine::Picture LoadingBall() {
    Raster r(128, 128);
    PaintBall(r, {64, 64}, 60);
    return r.ToPicture();
}

}  // namespace asset_gen
