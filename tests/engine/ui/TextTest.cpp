/*
 * Checks text from markup to glyph positions: parsing tags into runs, wrapping, preferred sizes,
 * best fit, alignment, font loading and link hit areas. The parsing tests call free functions,
 * while the others put a label on a UiStage, change its text, size or box, and ask again for its
 * layout. Expectations on wrapped text are mostly relations, such as a line being no wider than
 * its box, because exact widths depend on the installed font. Both the default face and the
 * display face loaded by path must therefore be present.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiStage.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/RichText.h"

namespace {

using engine::Color;
using engine::Label;
using engine::TextAlignment;
using engine::TextRun;
using engine::Vec2;
using uitest::RectOf;
using uitest::UiStage;

// Runs are compared whole and in order. An empty colour means the markup set none, which differs
// from a colour with zero alpha, and the last field of a run holds its link target.
struct ParseCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

TEST(RichTextParsing, TagsBecomeRunsAndEverythingElseStaysText) {
    const Color clear{0, 0, 0, 0};
    // Rejected markup joins the text around it in a single run: the bad colour tag and its x come
    // back as one piece. An accepted tag that is never closed, like the bold one in the last case,
    // holds to the end of the text.
    const ParseCase cases[] = {
        {"plain", "Hello", {{"Hello", {}, false, false, {}}}},
        {"colour with alpha", "ab<color=#00000000>cd</color>",
         {{"ab", {}, false, false, {}}, {"cd", clear, false, false, {}}}},
        {"short hex and name", "<color=#f00>r</color><color=white>w</color>",
         {{"r", Color{1, 0, 0, 1}, false, false, {}}, {"w", Color::White(), false, false, {}}}},
        {"nested bold in link", "<link=\"policy\">read <b>this</b></link>!",
         {{"read ", {}, false, false, "policy"}, {"this", {}, true, false, "policy"}, {"!", {}, false, false, {}}}},
        {"unknown tag stays", "<size=40>big</size>", {{"<size=40>big</size>", {}, false, false, {}}}},
        {"stray closing tag stays", "a</b>c", {{"a</b>c", {}, false, false, {}}}},
        {"bad colour stays", "<color=#zzzzzz>x", {{"<color=#zzzzzz>x", {}, false, false, {}}}},
        {"unclosed bracket", "1 < 2 <b>yes", {{"1 < 2 ", {}, false, false, {}}, {"yes", {}, true, false, {}}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::ParseRichText(c.text), c.runs);
    }
    // With false as the second argument, tags are not interpreted and come back as plain text.
    EXPECT_EQ(engine::ParseRichText("<b>x</b>", false), (std::vector<TextRun>{{"<b>x</b>", {}, false, false, {}}}));
    EXPECT_EQ(engine::StripRichText("Tap <color=#FFD700FF>twice</color> to shoot"), "Tap twice to shoot");
}

// A label on the stage's canvas, top-left aligned in a box of the given size.
Label& MakeLabel(UiStage& s, Vec2 size, const std::string& text, int fontSize = 40) {
    auto& object = s.Box("Label", nullptr, {}, size, false);
    auto& label = object.Add<Label>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    return label;
}

TEST(LabelLayout, WrapsAtSpacesAndKeepsExplicitBreaks) {
    UiStage s;
    ASSERT_NE(engine::Font::Default(), nullptr) << "the default face is installed with the fonts package";
    auto& label = MakeLabel(s, {400, 600}, "one two three four five six seven eight");
    // This reference is read only until the text changes. After that the layout is asked for anew.
    const auto& layout = label.Layout();
    ASSERT_GT(layout.lines.size(), 1u);
    for (const auto& line : layout.lines) EXPECT_LE(line.width, 400.0f);
    EXPECT_FALSE(layout.splitWord);
    // An empty line counts as a full line in this height, so the explicit breaks below take up
    // room too.
    EXPECT_FLOAT_EQ(layout.height, layout.lines.size() * layout.lineHeight);

    label.SetText("first\n\nthird");
    EXPECT_EQ(label.Layout().lines.size(), 3u);
    EXPECT_TRUE(label.Layout().lines[1].runs.empty());

    // With wrapping off, the same words that needed several lines stay on one and run past the
    // 400-unit box.
    label.SetWrap(false);
    label.SetText("one two three four five six seven eight");
    EXPECT_EQ(label.Layout().lines.size(), 1u);
    EXPECT_GT(label.PreferredWidth(), 400.0f);

    // A word wider than the box is split, and said so.
    label.SetWrap(true);
    label.SetText("Supercalifragilisticexpialidocious");
    EXPECT_TRUE(label.Layout().splitWord);
    for (const auto& line : label.Layout().lines) EXPECT_LE(line.width, 400.0f);
}

TEST(LabelLayout, PreferredSizesGrowWithTheText) {
    UiStage s;
    auto& label = MakeLabel(s, {500, 100}, "Short");
    float oneLine = label.PreferredHeight();
    EXPECT_GT(oneLine, 0.0f);
    label.SetText("A much longer text that certainly needs several lines in a box of five hundred units");
    // The height is measured with the text wrapped at the box's width of 500, and it is not capped
    // by the box's own height of 100.
    EXPECT_GE(label.PreferredHeight(), 3 * oneLine);
    EXPECT_GT(label.PreferredWidth(), 500.0f);  // measured on one line, unwrapped
    label.SetText("");
    EXPECT_EQ(label.PreferredHeight(), 0.0f);
    EXPECT_EQ(label.PreferredWidth(), 0.0f);
}

TEST(LabelBestFit, LongTextTakesASmallerSizeWithinTheLimits) {
    UiStage s;
    auto& label = MakeLabel(s, {567, 120}, "Quit?");
    label.SetBestFit(true, 10, 35);
    // MakeLabel set a font size of 40, so a result of 35 shows that the best-fit maximum takes
    // precedence over it.
    EXPECT_EQ(label.ShownSize(), 35);  // short text: the maximum

    label.SetText("Do you really want to leave the game now and lose the round you are playing?");
    int fitted = label.ShownSize();
    EXPECT_LT(fitted, 35);
    EXPECT_GE(fitted, 10);
    EXPECT_TRUE(label.Layout().Fits(567, 120));
    // It is the largest size that fits: one more does not.
    label.SetBestFit(true, fitted + 1, fitted + 1);
    EXPECT_FALSE(label.Layout().Fits(567, 120));

    // Far too much text: the minimum, even though it does not fit.
    std::string wall;
    for (int i = 0; i < 1000; ++i) wall += "word ";
    label.SetText(wall);
    // The limits are still pinned from the check above and must be widened again before the
    // minimum can show.
    label.SetBestFit(true, 10, 35);
    EXPECT_EQ(label.ShownSize(), 10);

    // A larger box lets the same text grow again (the layout follows the rectangle).
    label.SetText("Do you really want to leave the game now and lose the round you are playing?");
    // Text and limits match those that gave the fitted size, so only the height, from 120 to 600,
    // can account for the growth.
    RectOf(label.Owner()).SetSizeDelta({567, 600});
    EXPECT_GT(label.ShownSize(), fitted);
    // The maximum may be changed alone, as a popup's question size does.
    label.SetBestFitMaxSize(12);
    EXPECT_LE(label.ShownSize(), 12);
}

TEST(LabelAlignment, LinesSitWhereTheAlignmentPutsThem) {
    UiStage s;
    auto& label = MakeLabel(s, {600, 300}, "Hi");
    // Alignment moves lines without resizing them, so one measurement serves all the cases. With a
    // single line, the layout height is also that line's height.
    const float w = label.Layout().lines[0].width, h = label.Layout().height;
    struct Case {
        TextAlignment alignment;
        // The origin is the left end and top of the line. For the lower right it is 300 - w
        // across, and the line's height above the bottom edge at -150.
        Vec2 origin;  // local: box is -300..300 by -150..150
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, {-300, 150}},
        {TextAlignment::MiddleCenter, {-w / 2, h / 2}},
        {TextAlignment::LowerRight, {300 - w, -150 + h}},
        {TextAlignment::UpperRight, {300 - w, 150}},
        {TextAlignment::LowerLeft, {-300, -150 + h}},
    };
    for (const Case& c : cases) {
        label.SetAlignment(c.alignment);
        Vec2 origin = label.LineOrigin(0);
        EXPECT_NEAR(origin.x, c.origin.x, 0.01f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(origin.y, c.origin.y, 0.01f) << static_cast<int>(c.alignment);
    }
}

TEST(LabelFonts, ABadFontIsLoggedAndTheCurrentOneStays) {
    UiStage s;
    auto& label = MakeLabel(s, {300, 100}, "x");
    auto before = label.GetFont();
    // The capture has to exist before the first failing load, or that error would not be counted.
    engine::LogCapture log;
    EXPECT_FALSE(label.SetFont(std::string("/nonexistent/face.ttf")));
    EXPECT_EQ(label.GetFont(), before);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(label.SetFont(std::string("/nonexistent/face.ttf")));  // known bad: not logged again
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    auto display = engine::Font::Load("/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf");
    ASSERT_NE(display, nullptr);
    // These are compared as pointers: a second load of the same path must return the same font
    // object.
    EXPECT_EQ(display, engine::Font::Load(display->Path()));  // loaded once, shared
    label.SetFont(display);
    EXPECT_EQ(label.GetFont(), display);
    // The bold display face is wider than the default face at the same size.
    EXPECT_GT(display->Width("Kickvane", 40), before->Width("Kickvane", 40));
}

TEST(RichLabelLinks, ALinkIsHitWhereItsWordsAreDrawn) {
    UiStage s;
    auto& object = s.Box("Policy", nullptr, {}, {800, 400}, false);
    auto& label = object.Add<engine::RichLabel>();
    label.SetFontSize(40);
    label.SetText("Read our <link=\"https://example.org/privacy\">privacy policy</link> and <link=terms>terms</link>.");

    auto boxes = label.LinkBoxes();
    // A link that wraps may yield several boxes, so the count is a minimum. The test relies only
    // on the first box belonging to the first link and the last box to the last link.
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(label.LinkAt(boxes.front().screen.Center()), "https://example.org/privacy");
    EXPECT_EQ(label.LinkAt(boxes.back().screen.Center()), "terms");
    // On the plain words before the first link, and outside the text: no link.
    auto first = boxes.front().screen;
    EXPECT_EQ(label.LinkAt({first.x - 10, first.Center().y}), "");
    EXPECT_EQ(label.LinkAt({first.Center().x, first.y - 100}), "");

    // The boxes follow the label when it moves.
    RectOf(object).SetAnchoredPosition({0, 300});
    EXPECT_EQ(label.LinkAt(first.Center()), "");
    // The label rose by 300 canvas units, which is 150 pixels.
    EXPECT_EQ(label.LinkAt({first.Center().x, first.Center().y + 150}), "https://example.org/privacy");
}

TEST(RichLabelLinks, TransparentRunsKeepTheirRoom) {
    UiStage s;
    // This is a plain Label, so colour tags are parsed there as well and not only in RichLabel.
    auto& label = MakeLabel(s, {800, 200}, "abc");
    float full = label.Layout().width;
    // What typing text shows halfway: the rest is there, only invisible.
    label.SetText("a<color=#00000000>bc</color>");
    EXPECT_NEAR(label.Layout().width, full, 2.0f);
    // Stops the test unless there is a second run, as the next line indexes it directly.
    ASSERT_EQ(label.Layout().lines[0].runs.size(), 2u);
    EXPECT_EQ(label.Layout().lines[0].runs[1].color->a, 0.0f);
}

}  // namespace
