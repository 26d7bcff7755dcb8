/*
 * Breaks styled text into lines and places each run on its line. Tokenize turns the runs into
 * words, spaces and line breaks; Builder takes these in order, gathering pieces in a current line
 * and holding spaces back until a word follows. EndLine turns the gathered pieces into a finished
 * line and resets that state, and the overall width and height are worked out once all lines
 * exist.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

namespace engine {
namespace {

// A piece of one run: part of a word, some spaces.
struct Piece {
    size_t run;
    std::string text;
};

enum class ItemKind { Word, Space, Break };

struct Item {
    ItemKind kind;
    std::vector<Piece> pieces;
};

// UTF-8 length from the lead byte. A byte that is no valid lead counts as 1, so SplitWord still
// moves forward.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

std::vector<Item> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Item> items;
    auto add = [&](ItemKind kind, size_t run, char c) {
        if (kind == ItemKind::Break) {
            // Each break is an item of its own, so two in a row leave an empty line.
            items.push_back({kind, {}});
            return;
        }
        // Neighbours of one kind join even across runs, so a word that turns bold halfway stays
        // one item and is wrapped as a whole.
        if (items.empty() || items.back().kind != kind) items.push_back({kind, {}});
        auto& pieces = items.back().pieces;
        if (pieces.empty() || pieces.back().run != run) pieces.push_back({run, {}});
        pieces.back().text += c;
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        for (char c : runs[r].text) {
            if (c == '\n') add(ItemKind::Break, r, c);
            else if (c == '\r') continue;
            else if (c == ' ' || c == '\t') add(ItemKind::Space, r, ' ');
            else add(ItemKind::Word, r, c);
        }
    }
    return items;
}

class Builder {
public:
    Builder(const std::vector<TextRun>& runs, Font& font, const TextLayoutOptions& o) : _runs(runs), _font(font), _o(o) {}

    TextLayout Build() {
        TextLayout layout;
        layout.size = _o.size;
        layout.lineHeight = _font.LineSkip(_o.size) * _o.lineSpacing;
        std::vector<Item> items = Tokenize(_runs);
        bool open = false;  // a line has been started (by text or by a line break)
        for (const Item& item : items) {
            switch (item.kind) {
            case ItemKind::Break:
                EndLine(layout);
                open = true;
                break;
            case ItemKind::Space:
                Append(_pending, item.pieces);
                _pendingWidth += Measure(item.pieces);
                open = true;
                break;
            case ItemKind::Word:
                AddWord(layout, item.pieces);
                open = true;
                break;
            }
        }
        // Empty input yields no lines, while text ending in a line break yields an empty last
        // line.
        if (open) EndLine(layout);
        for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
        layout.height = layout.lines.size() * layout.lineHeight;
        layout.splitWord = _split;
        return layout;
    }

private:
    float Measure(const std::vector<Piece>& pieces) {
        float w = 0;
        for (const Piece& p : pieces) w += _font.Width(p.text, _o.size, _runs[p.run].bold, _runs[p.run].italic);
        return w;
    }
    static void Append(std::vector<Piece>& to, const std::vector<Piece>& pieces) {
        for (const Piece& p : pieces) {
            if (!to.empty() && to.back().run == p.run) to.back().text += p.text;
            else to.push_back(p);
        }
    }

    void AddWord(TextLayout& layout, const std::vector<Piece>& word) {
        float w = Measure(word);
        // With maxWidth 100, a line of 60, spaces of 5 and a word of 40 make 105, so the word
        // moves down and the spaces before it are dropped.
        if (_o.wrap && !_line.empty() && _lineWidth + _pendingWidth + w > _o.maxWidth) {
            _pending.clear();
            _pendingWidth = 0;
            EndLine(layout);
        }
        Append(_line, _pending);
        _lineWidth += _pendingWidth;
        _pending.clear();
        _pendingWidth = 0;
        // True only for a word that starts its line, perhaps after leading spaces: one that
        // follows another word has passed the check above.
        if (_o.wrap && _lineWidth + w > _o.maxWidth) {
            SplitWord(layout, word);
            return;
        }
        Append(_line, word);
        _lineWidth += w;
    }

    // Too long for any line: as many characters per line as fit, at least one.
    void SplitWord(TextLayout& layout, const std::vector<Piece>& word) {
        _split = true;
        for (const Piece& p : word) {
            size_t i = 0;
            while (i < p.text.size()) {
                size_t n = CodePointLength(static_cast<unsigned char>(p.text[i]));
                std::vector<Piece> ch{{p.run, p.text.substr(i, n)}};
                float w = Measure(ch);
                // Without the empty check, a character wider than maxWidth would first put out an
                // empty line.
                if (!_line.empty() && _lineWidth + w > _o.maxWidth) EndLine(layout);
                Append(_line, ch);
                _lineWidth += w;
                i += n;
            }
        }
    }

    void EndLine(TextLayout& layout) {
        TextLine line;
        float x = 0;
        for (const Piece& p : _line) {
            const TextRun& run = _runs[p.run];
            PlacedRun placed{p.text, run.color, run.bold, run.italic, run.link, x, 0};
            // Measured again on the joined text, since the pieces were added up separately while
            // wrapping; the line's final width comes from here and not from _lineWidth.
            placed.width = static_cast<float>(_font.Width(p.text, _o.size, run.bold, run.italic));
            x += placed.width;
            line.runs.push_back(std::move(placed));
        }
        line.width = x;
        layout.lines.push_back(std::move(line));
        _line.clear();
        _lineWidth = 0;
        // Spaces still pending at a line's end are dropped, so they count in no width.
        _pending.clear();
        _pendingWidth = 0;
    }

    const std::vector<TextRun>& _runs;
    Font& _font;
    const TextLayoutOptions& _o;
    std::vector<Piece> _line;
    float _lineWidth = 0;
    std::vector<Piece> _pending;
    float _pendingWidth = 0;
    bool _split = false;
};

}  // namespace

TextLayout LayOutText(const std::vector<TextRun>& runs, Font& font, const TextLayoutOptions& options) {
    return Builder(runs, font, options).Build();
}

}  // namespace engine
