#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Text drawn in its rectangle. Sizes are canvas units (reference pixels); the glyphs are drawn at
// the screen's own resolution. Rich-text tags are understood unless richText is off (see
// ParseRichText); a colour tag sets red, green and blue and multiplies its alpha with the label's,
// so a fading label fades its coloured words too, and a fully transparent tag hides its words
// while they keep their room. With best fit the text takes the largest size between the minimum
// and the maximum at which it fits the rectangle, word wrap included (the minimum when none
// does). Labels draw upright: rotation of the object does not turn the glyphs.
class Label : public Graphic {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text);

    // The face in use; the default face until one is set. An empty font is ignored (the load
    // that failed to make it has said why).
    const std::shared_ptr<Font>& GetFont() const;
    void SetFont(std::shared_ptr<Font> font);
    // Loads the face at path; a font that cannot be loaded is logged and the current one stays.
    bool SetFont(const std::string& path);

    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);

    bool BestFit() const { return _bestFit; }
    int BestFitMinSize() const { return _minSize; }
    int BestFitMaxSize() const { return _maxSize; }
    void SetBestFit(bool on, int minSize, int maxSize);
    void SetBestFit(bool on) { SetBestFit(on, _minSize, _maxSize); }
    void SetBestFitMaxSize(int maxSize) { SetBestFit(_bestFit, _minSize, maxSize); }

    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool RichText() const { return _richText; }
    void SetRichText(bool on);

    // The size the text is laid out at: the font size, or what best fit chose for the rectangle.
    int ShownSize() const { return Layout().size; }
    // Height of the text at the font size, wrapped to the current width; width of its longest
    // line without wrapping.
    float PreferredHeight() const;
    float PreferredWidth() const;

    // The text as laid out for the rectangle.
    const TextLayout& Layout() const;
    // Where a laid-out line starts, in local space: left x and top y.
    Vec2 LineOrigin(size_t line) const;

    void Paint(Painter& painter, float groupAlpha) override;

private:
    void Changed();
    TextLayout LayOut(int size, bool wrap, float width) const;
    int FitSize(const RectF& box) const;

    std::string _text;
    mutable std::shared_ptr<Font> _font;
    int _fontSize = 14;
    bool _bestFit = false;
    int _minSize = 10;
    int _maxSize = 40;
    TextAlignment _alignment = TextAlignment::UpperLeft;
    bool _wrap = true;
    float _lineSpacing = 1;
    bool _richText = true;

    unsigned _version = 1;
    mutable std::vector<TextRun> _runs;
    mutable unsigned _runsVersion = 0;
    mutable TextLayout _layout;
    mutable unsigned _layoutVersion = 0;
    mutable Vec2 _layoutBox{-1, -1};
    // Pictures of the runs, line by line, at the pixel size they were drawn at.
    std::vector<std::vector<Picture>> _rasters;
    unsigned _rasterStamp = 0;
    int _rasterPixels = 0;
    // Grows whenever the layout is redone, so the pictures know when they are stale.
    mutable unsigned _layoutStamp = 0;

    const std::vector<TextRun>& Runs() const;
};

}  // namespace engine
