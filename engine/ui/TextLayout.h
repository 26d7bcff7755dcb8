#pragma once
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"

namespace engine {

class Font;

// A run placed on its line: x from the line's start, in the same units as the font size.
struct PlacedRun {
    std::string text;
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    std::string link;
    float x = 0;
    float width = 0;
};

struct TextLine {
    std::vector<PlacedRun> runs;
    float width = 0;
};

// Text broken into lines at one font size.
struct TextLayout {
    int size = 0;
    float lineHeight = 0;
    std::vector<TextLine> lines;
    // The widest line, and all lines stacked.
    float width = 0;
    float height = 0;
    // A word longer than the width had to be split between lines.
    bool splitWord = false;

    // Fits a box: no line wider, the lines no taller, no word split.
    bool Fits(float boxWidth, float boxHeight) const {
        return !splitWord && width <= boxWidth + 0.01f && height <= boxHeight + 0.01f;
    }
};

struct TextLayoutOptions {
    int size = 14;
    // Break lines at spaces (and inside words longer than a line) to keep within maxWidth.
    bool wrap = true;
    float maxWidth = std::numeric_limits<float>::infinity();
    // Multiplies the face's line distance.
    float lineSpacing = 1;
};

// Lays out runs line by line: explicit line breaks always, word wrap when asked. Spaces at the
// end of a line take no room, so aligned lines line up by their words.
TextLayout LayOutText(const std::vector<TextRun>& runs, Font& font, const TextLayoutOptions& options);

}  // namespace engine
