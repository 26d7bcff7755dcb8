#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

// One line of a games-service page: a leaderboard with its best score, or an achievement with
// its progress.
struct GamesPageRow {
    std::string title;
    std::string detail;
    // Shown on the right: a score, "40%", "UNLOCKED".
    std::string value;
    // A small word over the value ("BEST"); none when empty.
    std::string valueCaption;
    // 0..1 draws a progress bar under the texts; below 0 draws none.
    float progress = -1;
    // Drawn with a gold edge: the leaderboard that was asked for, an unlocked achievement.
    bool highlighted = false;
};

struct GamesPageContent {
    std::string heading;
    std::string subheading;
    std::vector<GamesPageRow> rows;
    // Shown instead of the rows when there are none.
    std::string emptyText;
};

// Font files for the page; empty uses the labels' default face.
struct GamesPageStyle {
    std::string headingFont;
    std::string bodyFont;
};

// The games service's own full-screen page, drawn with the engine's UI over everything the game
// shows: a striped pitch background, a navy header with the gold heading, the rows in a list that
// scrolls when it is longer than the screen, and a gold close button at the bottom
// ("GamesServicePage/Close"). The root is kept across scene loads; onClose runs when the button is
// clicked (the owner destroys the page).
SceneObject& BuildGamesPage(World& world, const GamesPageContent& content, const GamesPageStyle& style,
                            std::function<void()> onClose);

}  // namespace engine
