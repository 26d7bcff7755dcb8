/*
 * Takes text through three cached stages: parsed runs, a layout for the current box, and one
 * picture per run. Setters that affect the layout raise _version, which makes Runs and Layout redo
 * their work when next asked. A new layout raises _layoutStamp, which tells Paint to render the
 * pictures again. Alignment belongs to none of the stages, because LineOrigin applies it afresh at
 * each draw.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Painter.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

// _version starts at 1 and the cached versions at 0, so the first query finds its cache out of
// date.
void Label::Changed() { ++_version; }

void Label::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Changed();
}

const std::shared_ptr<Font>& Label::GetFont() const {
    // If the default face is null too, the next call asks again; LayOut and Paint both cope with a
    // null font.
    if (!_font) _font = Font::Default();
    return _font;
}

void Label::SetFont(std::shared_ptr<Font> font) {
    if (!font || font == _font) return;
    _font = std::move(font);
    Changed();
}

bool Label::SetFont(const std::string& path) {
    auto font = Font::Load(path);
    if (!font) return false;
    SetFont(std::move(font));
    return true;
}

void Label::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void Label::SetBestFit(bool on, int minSize, int maxSize) {
    // Clamping in this order leaves a range that is never empty, which FitSize relies on: (0, -5)
    // becomes 1 to 1. Comparing afterwards keeps a repeated out-of-range call from forcing a new
    // layout.
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    if (on == _bestFit && minSize == _minSize && maxSize == _maxSize) return;
    _bestFit = on;
    _minSize = minSize;
    _maxSize = maxSize;
    Changed();
}

void Label::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    Changed();
}

void Label::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    Changed();
}

void Label::SetRichText(bool on) {
    if (on == _richText) return;
    _richText = on;
    Changed();
}

const std::vector<TextRun>& Label::Runs() const {
    if (_runsVersion != _version) {
        _runs = ParseRichText(_text, _richText);
        _runsVersion = _version;
    }
    return _runs;
}

TextLayout Label::LayOut(int size, bool wrap, float width) const {
    Font* font = GetFont().get();
    if (!font) return {};
    TextLayoutOptions options;
    options.size = size;
    options.wrap = wrap;
    options.maxWidth = width;
    options.lineSpacing = _lineSpacing;
    return LayOutText(Runs(), *font, options);
}

// The largest size that fits, by bisection: text grows with its size, so fitting is monotonic.
int Label::FitSize(const RectF& box) const {
    // With 10 to 40 and 17 the largest that fits, it tries 25, 17, 21, 19 and 18, and best stays
    // at 17. Starting best at the minimum gives the answer when nothing fits.
    int lo = _minSize, hi = _maxSize, best = _minSize;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (LayOut(mid, _wrap, box.width).Fits(box.width, box.height)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

const TextLayout& Label::Layout() const {
    RectF box = Rect().Rect();
    Vec2 size = box.Size();
    // Only the box's size counts, so moving a label keeps its layout while resizing it does not.
    if (_layoutVersion == _version && _layoutBox == size) return _layout;
    int fontSize = _bestFit ? FitSize(box) : _fontSize;
    _layout = LayOut(fontSize, _wrap, box.width);
    _layoutVersion = _version;
    _layoutBox = size;
    ++_layoutStamp;
    return _layout;
}

// Uses the plain font size even under best fit, and goes past the cache, so measuring never makes
// the pictures stale.
float Label::PreferredHeight() const { return LayOut(_fontSize, _wrap, Rect().Rect().width).height; }

float Label::PreferredWidth() const { return LayOut(_fontSize, false, std::numeric_limits<float>::infinity()).width; }

Vec2 Label::LineOrigin(size_t line) const {
    const TextLayout& layout = Layout();
    RectF box = Rect().Rect();
    // The enum runs row by row, three to a row: MiddleRight is 5, giving column 2 and row 1.
    int column = static_cast<int>(_alignment) % 3;
    int row = static_cast<int>(_alignment) / 3;
    // The whole block is aligned, then lines step down from its top. In a box whose bottom is -20,
    // lower-aligned text 30 high starts at 10.
    float top = row == 0 ? box.YMax() : row == 1 ? box.Center().y + layout.height * 0.5f : box.y + layout.height;
    float width = line < layout.lines.size() ? layout.lines[line].width : 0;
    float left = column == 0 ? box.x : column == 1 ? box.Center().x - width * 0.5f : box.XMax() - width;
    return {left, top - line * layout.lineHeight};
}

void Label::Paint(Painter& painter, float groupAlpha) {
    const TextLayout& layout = Layout();
    if (layout.lines.empty()) return;
    Color base = DrawColor(groupAlpha);
    Font* font = GetFont().get();
    if (!font) return;

    // Glyphs are drawn at the pixel size they take on the screen, so they stay sharp at any scale.
    float scale = std::abs(Owner().GetTransform().LossyScale().y);
    // Size 14 at scale 1.5 renders at 21 pixels; the floor of 1 covers an object scaled to
    // nothing.
    int pixels = std::max(1, static_cast<int>(std::lround(layout.size * scale)));
    if (_rasterStamp != _layoutStamp || _rasterPixels != pixels) {
        // Empty pictures are stored as well, so that _rasters[i][r] always matches run r of line i
        // in the loop below.
        _rasters.assign(layout.lines.size(), {});
        for (size_t i = 0; i < layout.lines.size(); ++i)
            for (const PlacedRun& run : layout.lines[i].runs)
                _rasters[i].push_back(font->Render(run.text, pixels, run.bold, run.italic));
        _rasterStamp = _layoutStamp;
        _rasterPixels = pixels;
    }

    const LayoutRect& rect = Rect();
    float lineBox = layout.lineHeight * scale;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        Vec2 origin = LineOrigin(i);
        for (size_t r = 0; r < layout.lines[i].runs.size(); ++r) {
            const PlacedRun& run = layout.lines[i].runs[r];
            const Picture& picture = _rasters[i][r];
            if (picture.Empty()) continue;
            Color tint = base;
            // A tagged run replaces the label's own red, green and blue. base.a already holds the
            // state tint and group alpha, so only the run's alpha is multiplied in.
            if (run.color) tint = {run.color->r * StateTint().r, run.color->g * StateTint().g,
                                   run.color->b * StateTint().b, run.color->a * base.a};
            if (tint.a <= 0) continue;
            Vec2 topLeft = rect.LocalToScreen({origin.x + run.x, origin.y});
            float w = static_cast<float>(picture.Width()), h = static_cast<float>(picture.Height());
            float x = std::round(topLeft.x);
            // Centres the picture in its line, with y as the bottom edge: a top of 100, a line of
            // 30 and a picture of 20 give 75, leaving 5 above and below. Rounding puts it on whole
            // pixels.
            float y = std::round(topLeft.y - (lineBox + h) * 0.5f);
            painter.DrawPicture(picture, {x, y, w, h}, tint);
        }
    }
}

}  // namespace engine
