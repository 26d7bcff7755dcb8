/*
 * Builds a full-screen page as a tree of scene objects under one canvas. BuildGamesPage creates
 * the root and passes it to a builder for each part: background, header, list and close button.
 * The builders share helpers that create a child, stretch it between anchors and give it an image
 * or a label. The content is read once, during the build, so showing new values takes a new page.
 * The header and footer heights also set the edges of the list, so the parts must be resized
 * together.
 */
#include "engine/platform/GamesPages.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

// The game's colours: pitch green, navy and gold.
constexpr Color kGrass{0.13f, 0.52f, 0.24f, 1};
constexpr Color kGrassLight{0.17f, 0.59f, 0.28f, 1};
constexpr Color kNavy{0.07f, 0.12f, 0.24f, 1};
constexpr Color kNavyRow{0.08f, 0.14f, 0.28f, 0.94f};
constexpr Color kNavyDeep{0.03f, 0.06f, 0.14f, 1};
constexpr Color kGold{0.99f, 0.79f, 0.20f, 1};
constexpr Color kGoldShade{0.80f, 0.56f, 0.08f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMuted{0.74f, 0.80f, 0.90f, 1};
constexpr Color kNavyAccent{0.20f, 0.34f, 0.62f, 1};

// Above the game's popups and loading indicators: the service's page belongs to the platform.
constexpr int kPageOrder = 3000;

// Sizes in canvas units of the 1080 x 1920 reference.
constexpr float kHeaderHeight = 330;
constexpr float kFooterHeight = 300;
constexpr float kMargin = 60;
constexpr float kRowHeight = 210;
// One row and its gap take 210 + 26 = 236 units; BuildRow places rows by this sum and BuildList
// sizes the column by it, so both must use the same one.
constexpr float kRowGap = 26;
constexpr int kStripes = 8;

// The child is created in its parent's own scene, which keeps the whole page in the scene of its
// root.
SceneObject& Child(SceneObject& parent, const char* name) { return parent.GetScene().Create(name, &parent); }

// Offsets are measured from the anchors. Where both anchors share an edge, the offsets alone give
// the size: the header, anchored to the top with offsets from -330 to 0, is a band 330 units high.
// It adds the LayoutRect itself, so call it once for an object.
LayoutRect& Place(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    auto& rect = object.Add<LayoutRect>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return rect;
}

// Images ignore the pointer unless asked otherwise, so decoration does not take touches meant for
// the list or the button.
UiImage& Fill(SceneObject& object, Color color, bool catchesPointer = false) {
    auto& image = object.Add<UiImage>();
    image.color = color;
    image.raycastTarget = catchesPointer;
    return image;
}

// Text stays on one line and shrinks to fit, down to half of maxSize: a heading of 96 may go down
// to 48. Rich text is off, so markup characters in a title or a player's text show as they are.
Label& Text(SceneObject& object, const std::string& text, const std::string& font, int maxSize, Color color,
            TextAlignment alignment) {
    auto& label = object.Add<Label>();
    if (!font.empty()) label.SetFont(font);
    label.SetRichText(false);
    label.SetText(text);
    label.SetFontSize(maxSize);
    label.SetBestFit(true, maxSize / 2, maxSize);
    label.SetWrap(false);
    label.SetAlignment(alignment);
    label.color = color;
    label.raycastTarget = false;
    return label;
}

void BuildBackground(SceneObject& root) {
    auto& grass = Child(root, "Background");
    Place(grass, {0, 0}, {1, 1}, {}, {});
    // It also keeps every touch off the game beneath.
    Fill(grass, kGrass, true);
    // Odd bands only; the even ones show the darker grass behind. With 8 bands, i = 1 covers the
    // height from 0.125 to 0.25.
    for (int i = 1; i < kStripes; i += 2) {
        auto& stripe = Child(grass, "Stripe");
        float y0 = static_cast<float>(i) / kStripes, y1 = static_cast<float>(i + 1) / kStripes;
        Place(stripe, {0, y0}, {1, y1}, {}, {});
        Fill(stripe, kGrassLight);
    }
    // The halfway line and the centre circle's cue, faint, so the page reads as a pitch.
    auto& line = Child(grass, "HalfwayLine");
    Place(line, {0, 0.5f}, {1, 0.5f}, {0, -5}, {0, 5});
    Fill(line, {1, 1, 1, 0.22f});
}

void BuildHeader(SceneObject& root, const GamesPageContent& content, const GamesPageStyle& style) {
    auto& header = Child(root, "Header");
    Place(header, {0, 1}, {1, 1}, {0, -kHeaderHeight}, {0, 0});
    Fill(header, kNavy);
    auto& edge = Child(header, "Edge");
    Place(edge, {0, 0}, {1, 0}, {0, -12}, {0, 0});
    Fill(edge, kGold);

    auto& heading = Child(header, "Heading");
    Place(heading, {0, 0.42f}, {1, 0.92f}, {kMargin, 0}, {-kMargin, 0});
    Text(heading, content.heading, style.headingFont, 96, kGold, TextAlignment::MiddleCenter);
    auto& sub = Child(header, "Subheading");
    Place(sub, {0, 0.1f}, {1, 0.40f}, {kMargin, 0}, {-kMargin, 0});
    Text(sub, content.subheading, style.bodyFont, 42, kMuted, TextAlignment::MiddleCenter);
}

void BuildRow(SceneObject& list, const GamesPageRow& row, size_t index, const GamesPageStyle& style) {
    auto& panel = Child(list, "Row");
    // Rows hang down from the top of the column, hence the minus: index 2 starts at -472 and ends
    // at -682.
    const float top = -(kRowHeight + kRowGap) * static_cast<float>(index);
    Place(panel, {0, 1}, {1, 1}, {0, top - kRowHeight}, {0, top});
    Fill(panel, kNavyRow);
    auto& accent = Child(panel, "Accent");
    Place(accent, {0, 0}, {0, 1}, {0, 0}, {16, 0});
    Fill(accent, row.highlighted ? kGold : kNavyAccent);
    if (row.highlighted) {
        // The left side is left out because the accent strip, gold as well in a highlighted row,
        // already closes it.
        for (auto [name, min, max, offMin, offMax] :
             {std::tuple{"EdgeTop", Vec2{0, 1}, Vec2{1, 1}, Vec2{0, -6}, Vec2{0, 0}},
              std::tuple{"EdgeBottom", Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 6}},
              std::tuple{"EdgeRight", Vec2{1, 0}, Vec2{1, 1}, Vec2{-6, 0}, Vec2{0, 0}}}) {
            auto& edge = Child(panel, name);
            Place(edge, min, max, offMin, offMax);
            Fill(edge, kGold);
        }
    }

    // Zero counts as progress and draws an empty track; a negative value means no bar at all.
    const bool bar = row.progress >= 0;
    // The texts end 300 units before the right edge and the value box starts at 280, which leaves
    // a gap of 20 between them.
    const float textRight = -300;
    auto& title = Child(panel, "Title");
    Place(title, {0, 0.52f}, {1, 1}, {52, 0}, {textRight, -18});
    Text(title, row.title, style.headingFont, 56, kWhite, TextAlignment::MiddleLeft);
    auto& detail = Child(panel, "Detail");
    // With a bar the detail is raised to 0.30 of the row, 63 units up, which clears the top of the
    // track at 58.
    Place(detail, {0, bar ? 0.30f : 0.12f}, {1, 0.52f}, {52, 0}, {textRight, 0});
    Text(detail, row.detail, style.bodyFont, 38, kMuted, TextAlignment::MiddleLeft);

    // A row with a bar drops its caption, since the value then takes the space up to the top of
    // the row.
    const bool caption = !row.valueCaption.empty() && !bar;
    auto& value = Child(panel, "Value");
    // With a caption the value box ends at 0.72 * 210 - 12, about 139 units up, just under the
    // caption, which starts at 0.68 * 210, about 143.
    Place(value, {1, bar ? 0.30f : 0.08f}, {1, bar ? 1.0f : (caption ? 0.72f : 0.9f)}, {textRight + 20, 0}, {-36, -12});
    Text(value, row.value, style.headingFont, bar ? 52 : 84, kGold, TextAlignment::MiddleRight);
    if (caption) {
        auto& word = Child(panel, "ValueCaption");
        Place(word, {1, 0.68f}, {1, 1}, {textRight + 20, 0}, {-36, -16});
        Text(word, row.valueCaption, style.bodyFont, 34, kMuted, TextAlignment::MiddleRight);
    }

    if (bar) {
        auto& track = Child(panel, "Track");
        Place(track, {0, 0}, {1, 0}, {52, 30}, {-36, 58});
        Fill(track, kNavyDeep);
        auto& fill = Child(track, "Fill");
        Place(fill, {0, 0}, {1, 1}, {}, {});
        // A finished bar is bright gold, an unfinished one the darker shade. The image spans the
        // whole track and the fill amount decides how much of it is drawn.
        auto& image = Fill(fill, row.progress >= 1 ? kGold : kGoldShade);
        image.type = ImageType::Filled;
        image.fillMethod = FillMethod::Horizontal;
        image.SetFillAmount(row.progress);
    }
}

void BuildList(SceneObject& root, const GamesPageContent& content, const GamesPageStyle& style) {
    auto& view = Child(root, "List");
    // The viewport lies between footer and header with 50 units of air below the header. At the
    // reference height that leaves 1920 - 300 - 380 = 1240 units, enough for five rows (1154) but
    // not six (1390).
    auto& viewport = Place(view, {0, 0}, {1, 1}, {kMargin, kFooterHeight}, {-kMargin, -kHeaderHeight - 50});
    // An empty list gets its message and no scroll view. Returning here also keeps the height
    // below from becoming negative: no rows would give -26.
    if (content.rows.empty()) {
        auto& empty = Child(view, "Empty");
        Place(empty, {0, 0.4f}, {1, 0.6f}, {}, {});
        Text(empty, content.emptyText, style.bodyFont, 52, kWhite, TextAlignment::MiddleCenter);
        return;
    }
    auto& column = Child(view, "Rows");
    // The last row has no gap after it: three rows take 3 * 236 - 26 = 682 units, exactly where
    // the third row ends.
    const float height = (kRowHeight + kRowGap) * static_cast<float>(content.rows.size()) - kRowGap;
    auto& rect = Place(column, {0, 1}, {1, 1}, {0, -height}, {0, 0});
    // The pivot sits at the top edge, the edge from which the rows are laid out.
    rect.SetPivot({0.5f, 1});
    for (size_t i = 0; i < content.rows.size(); ++i) BuildRow(column, content.rows[i], i, style);

    // A transparent hit area, so a drag anywhere on the list scrolls it.
    Fill(view, {0, 0, 0, 0}, true);
    auto& scroll = view.Add<ScrollView>();
    // The scroll view keeps pointers to both rectangles, so they must live as long as it does.
    scroll.content = &rect;
    scroll.viewport = &viewport;
    scroll.horizontal = false;
    scroll.movementType = ScrollMovement::Clamped;
}

void BuildCloseButton(SceneObject& root, const GamesPageStyle& style, std::function<void()> onClose) {
    auto& object = Child(root, "Close");
    auto& rect = object.Add<LayoutRect>();
    // Both anchors are the same point, the middle of the bottom edge, so the button keeps its 600
    // by 156 units on screens of other widths.
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetSizeDelta({600, 156});
    rect.SetAnchoredPosition({0, 150});
    auto& shade = Child(object, "Shade");
    // The shade reaches 12 units below the button, which gives it a raised lower edge.
    Place(shade, {0, 0}, {1, 0}, {0, -12}, {0, 14});
    Fill(shade, kGoldShade);
    // The face is the part that catches the pointer; shade and caption let it pass.
    auto& face = Fill(object, kGold, true);
    auto& caption = Child(object, "Text");
    Place(caption, {0, 0}, {1, 1}, {20, 10}, {-20, -10});
    Text(caption, "CLOSE", style.headingFont, 68, kNavy, TextAlignment::MiddleCenter);
    auto& button = object.Add<Button>();
    button.targetGraphic = &face;
    button.onClick.AddBoundListener(std::move(onClose));
}

}  // namespace

SceneObject& BuildGamesPage(World& world, const GamesPageContent& content, const GamesPageStyle& style,
                            std::function<void()> onClose) {
    SceneObject& root = world.KeptScene().Create("GamesServicePage");
    root.Add<Canvas>().SetSortOrder(kPageOrder);
    BuildBackground(root);
    BuildHeader(root, content, style);
    BuildList(root, content, style);
    // The callback is moved on here, so onClose must not be used after this call.
    BuildCloseButton(root, style, std::move(onClose));
    return root;
}

}  // namespace engine
