#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text with one look. `color` is set only inside a colour tag; without one the
// label's own colour applies.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    // The id of the <link> around it, empty outside any link.
    std::string link;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs. Understood tags, nestable: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=#RGB>, <color=name> (black, white, red, green, blue, yellow, cyan, magenta, grey, orange,
// clear) with </color>; <b>..</b>; <i>..</i>; <link="id"> or <link=id> with </link>. Anything else
// that looks like a tag, and a closing tag with nothing open, stays in the text as written.
// With richText false the whole text is one plain run.
std::vector<TextRun> ParseRichText(std::string_view text, bool richText = true);

// The text without its tags.
std::string StripRichText(std::string_view text);

// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name; empty when it is none of those.
std::optional<Color> ParseColorText(std::string_view text);

}  // namespace engine
