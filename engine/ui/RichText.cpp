/*
 * Turns tagged text into runs in a single pass from left to right. Plain characters gather in a
 * pending string, while a Style holds what the open tags ask for. Each understood tag first
 * flushes the pending text as a run, then changes the style for what follows. Colours and links
 * are stacks whose top applies, so closing an inner tag brings back the outer one.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Checks every digit before converting, so the helpers below never work with the -1 of HexDigit.
// Without the leading '#', only 3, 4, 6 or 8 digits are accepted; an empty string falls to the
// default case.
std::optional<Color> ParseHex(std::string_view hex) {
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    auto byte = [&](size_t i) { return HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]); };
    // A single digit stands for itself doubled: 8 gives 8 * 17 = 136, the same as 88 in hex.
    auto nibble = [&](size_t i) { return HexDigit(hex[i]) * 17; };
    switch (hex.size()) {
    case 3: return Color::FromBytes(nibble(0), nibble(1), nibble(2));
    case 4: return Color::FromBytes(nibble(0), nibble(1), nibble(2), nibble(3));
    case 6: return Color::FromBytes(byte(0), byte(2), byte(4));
    case 8: return Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
    default: return std::nullopt;
    }
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative values, which bytes above 127
    // have where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // Strips one matching pair only; the size check keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Bold and italic are depth counters, so in nested <b><b>..</b>..</b> the text stays bold until
// the second closing tag.
struct Style {
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
    std::vector<std::string> links;
};

// Applies one tag to the style; false when it is not a tag we understand (it stays as text).
bool ApplyTag(std::string_view tag, Style& style) {
    // Only the comparison uses the lowered copy. Values are cut from the original tag, so a link
    // id keeps its upper and lower case.
    std::string lower = Lower(tag);
    if (lower == "b") return ++style.bold, true;
    if (lower == "i") return ++style.italic, true;
    if (lower == "/b") return style.bold > 0 ? (--style.bold, true) : false;
    if (lower == "/i") return style.italic > 0 ? (--style.italic, true) : false;
    if (lower == "/color") return style.colors.empty() ? false : (style.colors.pop_back(), true);
    if (lower == "/link") return style.links.empty() ? false : (style.links.pop_back(), true);
    if (lower.rfind("color=", 0) == 0) {
        auto color = ParseColorText(Unquote(tag.substr(6)));
        // An unreadable colour leaves the style untouched, which the caller relies on when it
        // keeps the tag as text.
        if (!color) return false;
        style.colors.push_back(*color);
        return true;
    }
    if (lower.rfind("link=", 0) == 0) {
        style.links.emplace_back(Unquote(tag.substr(5)));
        return true;
    }
    return false;
}

}  // namespace

std::optional<Color> ParseColorText(std::string_view text) {
    if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1));
    static const std::pair<const char*, Color> names[] = {
        {"black", Color::Black()},        {"white", Color::White()},        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},       {"blue", {0, 0, 1, 1}},           {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},           {"magenta", {1, 0, 1, 1}},        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},  {"orange", {1, 0.65f, 0, 1}},     {"clear", Color::Clear()},
    };
    std::string lower = Lower(text);
    for (const auto& [name, color] : names)
        if (lower == name) return color;
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        if (!text.empty()) runs.push_back({std::string(text), std::nullopt, false, false, {}});
        return runs;
    }
    Style style;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        // The text is moved out here, and the clear below makes the string reusable whichever
        // branch was taken.
        TextRun run{std::move(pending), std::nullopt, style.bold > 0, style.italic > 0,
                    style.links.empty() ? std::string() : style.links.back()};
        if (!style.colors.empty()) run.color = style.colors.back();
        // Runs of the same look join up, so a tag that changes nothing splits nothing.
        if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold &&
            runs.back().italic == run.italic && runs.back().link == run.link)
            runs.back().text += run.text;
        else
            runs.push_back(std::move(run));
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t reopen = text.find('<', i + 1);
            // A tag must close before the next '<'. In "a < <b>c" the first '<' is therefore plain
            // text, and the <b> after it is still found.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                // ApplyTag changes the style before it is known whether a flush is due, so the old
                // one is kept. The swaps lend it to flush, then put the new one back: "a<b>c"
                // gives a plain "a" and a bold "c".
                Style before = style;
                if (ApplyTag(tag, style)) {
                    // The text so far keeps the style it was written in.
                    std::swap(before, style);
                    flush();
                    std::swap(before, style);
                    i = close + 1;
                    continue;
                }
            }
        }
        pending += text[i++];
    }
    // Text after the last tag has no later tag to flush it; tags left open simply apply to the
    // end.
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text)) out += run.text;
    return out;
}

}  // namespace engine
