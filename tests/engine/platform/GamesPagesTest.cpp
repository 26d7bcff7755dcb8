/*
 * Checks the games service's pages as a player meets them: texts from the scene, colours from an
 * offscreen picture, closing and scrolling by pointer and keys. PageWorld builds the input,
 * service, render and event systems over the shipped settings and table, then signs in and runs a
 * frame. A test reports values, opens a page and runs further frames before it looks at the
 * result. Expected texts and counts rest on the shipped asset files, so a change there changes the
 * results.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/json/Json.h"
#include "engine/platform/LocalGamesService.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"

namespace {

using engine::Rgba8;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The face a game font file names.
std::string FontOf(const char* name) {
    // Gives an empty string when the text doesn't parse or has no "system" entry.
    auto json = engine::TryParseJson(ReadText(std::filesystem::path(KV_ASSET_DIR) / "fonts" / name));
    return json && json->contains("system") ? (*json)["system"].get<std::string>() : std::string();
}

// Reads the back key each frame, as the game's screens do.
class BackKeyReader : public engine::Component {
public:
    int seen = 0;
    // Not owned. It has to be set before the first frame, as OnFrame uses it unchecked.
    engine::Input* input = nullptr;

protected:
    void OnFrame() override {
        for (auto key : {engine::Key::Escape, engine::Key::ControllerButton0, engine::Key::Down})
            seen += input->KeyDown(key);
    }
};

// The shipped table and identifiers, a signed-in player, an offscreen 540 x 960 screen.
struct PageWorld {
    // extraAchievements more, made up, make the achievements page longer than the screen.
    explicit PageWorld(int extraAchievements = 0) {
        auto settings = engine::Settings::LoadFile(std::filesystem::path(KV_ASSET_DIR) / "settings.default.json");
        auto options = engine::GamesServiceOptions::FromSettings(settings, true);
        // Set on top of the settings, as are the catalogue and fonts, and before options is moved
        // into the service.
        options.account = "ana@example.com";
        options.catalogue = engine::GamesCatalogue::FromTable(
            ReadText(std::filesystem::path(KV_ASSET_DIR) / "data" / "GamesService.json"), settings);
        options.pageStyle = {FontOf("SuperMario256.font"), FontOf("Arial.font")};
        for (int i = 0; i < extraAchievements; ++i) {
            // These need no settings entry, because they join the finished catalogue instead of
            // going through FromTable.
            engine::GamesCatalogue::Entry extra;
            extra.id = "extra" + std::to_string(i);
            extra.title = "Extra " + std::to_string(i);
            options.catalogue.achievements.push_back(extra);
        }
        // Identifiers come from the same settings as the catalogue, so reports made with them
        // match its entries.
        board = settings.GetString("gamesService.leaderboard_high_score");
        scorer = settings.GetString("gamesService.achievement_top_scorer");
        dribbler = settings.GetString("gamesService.achievement_master_dribbler");

        auto source = std::make_unique<engine::ScriptedInputSource>();
        // Taken before the move: the source belongs to the Input system from then on, and this
        // pointer is good only as long as the source lives.
        script = source.get();
        input = &world.AddSystem<engine::Input>(std::move(source));
        service = &world.AddSystemAs<engine::GamesService, engine::HeadlessGamesService>(world, std::move(options));
        render = &world.AddSystem<engine::RenderSystem>(engine::RenderOptions{.backend = engine::RenderBackend::Offscreen});
        events = &world.AddSystem<engine::EventSystem>(&world);
        service->Initialize();
        // The frame after this lets the answer arrive, so tests begin signed in.
        service->SignIn(true, nullptr);
        world.Frame(1 / 60.0f);
    }
    std::shared_ptr<engine::Picture> Shot(const char* name) {
        // The page opened just before needs a frame to be drawn.
        world.Frame(1 / 60.0f);
        auto frame = render->CaptureFrame();
        // Kept beside the test's temporary files for a look at the page.
        render->Screenshot(::testing::TempDir() + name);
        return frame;
    }
    // Null when no page is open, which is how the tests tell that one has closed.
    engine::SceneObject* Page() const { return world.FindObject("GamesServicePage"); }
    std::string LabelText(const std::string& path) const {
        engine::SceneObject* o = world.FindObject(path);
        // A wrong path or an object without a label fails as a text mismatch and not as a crash.
        return o && o->Get<engine::Label>() ? o->Get<engine::Label>()->Text() : "(none)";
    }
    // Holds the systems that the pointers below refer to, so they are valid only while it lives.
    engine::World world;
    engine::ScriptedInputSource* script = nullptr;
    engine::Input* input = nullptr;
    engine::HeadlessGamesService* service = nullptr;
    engine::RenderSystem* render = nullptr;
    engine::EventSystem* events = nullptr;
    std::string board, scorer, dribbler;
};

// Turns the row over, so that y from a ScreenRect can be used as it stands: on the 960-high
// picture, 950 is read from row 9 and 60 from row 899.
Rgba8 At(const engine::Picture& frame, int x, int y) { return frame.PixelAt(x, frame.Height() - 1 - y); }
// These three compare channels with wide margins rather than exact values, so a slightly different
// shade still passes.
bool Green(Rgba8 p) { return p.g > 100 && p.g > p.r + 40 && p.g > p.b + 40; }
bool Navy(Rgba8 p) { return p.b > p.r + 20 && p.b > p.g && p.r < 60; }
bool Gold(Rgba8 p) { return p.r > 200 && p.g > 120 && p.b < 90; }

// Gold pixels along the middle of an object's rectangle on the screen, as a share of its width.
float GoldShare(const engine::Picture& frame, engine::SceneObject& object) {
    engine::RectF r = object.Get<engine::LayoutRect>()->ScreenRect();
    int y = static_cast<int>(r.y + r.height / 2), gold = 0, n = 0;
    // Leaves out a pixel at each end. A track at x 100 and 200 wide is sampled from 101 to 298,
    // which is 198 pixels; with 79 of them gold the share is about 0.40.
    for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x, ++n) gold += Gold(At(frame, x, y));
    // A rectangle too narrow to sample gives 0 and not a division by zero.
    return n ? static_cast<float>(gold) / n : 0;
}

TEST(GamesPages, TheLeaderboardListsTheBestScoreInTheGamesColours) {
    PageWorld w;
    w.service->ReportScore(42, w.board, nullptr);
    // Lower than the score before it, so the page must go on showing 42.
    w.service->ReportScore(17, w.board, nullptr);
    w.service->ShowLeaderboard(w.board);
    auto frame = w.Shot("games-leaderboard.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(w.Page(), nullptr);

    EXPECT_EQ(w.LabelText("GamesServicePage/Header/Heading"), "LEADERBOARD");
    EXPECT_EQ(w.LabelText("GamesServicePage/List/Rows/Row/Title"), "High Score");
    EXPECT_EQ(w.LabelText("GamesServicePage/List/Rows/Row/Value"), "42");

    EXPECT_TRUE(Navy(At(*frame, 20, 950))) << "header";
    EXPECT_TRUE(Green(At(*frame, 8, 200))) << "pitch background";
    EXPECT_TRUE(Gold(At(*frame, 270, 60))) << "close button";
    // The score is drawn, in gold, on the right of its row.
    engine::RectF value = w.world.FindObject("GamesServicePage/List/Rows/Row/Value")->Get<engine::LayoutRect>()->ScreenRect();
    // Counted over the whole rectangle, since the pixels a digit covers depend on the font. This
    // shows that the number was drawn, where the label check only proves that its text was set.
    int gold = 0;
    for (int y = static_cast<int>(value.y); y < static_cast<int>(value.y + value.height); ++y)
        for (int x = static_cast<int>(value.x); x < static_cast<int>(value.x + value.width); ++x) gold += Gold(At(*frame, x, y));
    EXPECT_GT(gold, 150);
}

TEST(GamesPages, AchievementsShowTheirProgressAndWhichAreUnlocked) {
    PageWorld w;
    w.service->ReportProgress(w.scorer, 100, nullptr);
    w.service->ReportProgress(w.dribbler, 40, nullptr);
    w.service->ShowAchievements();
    auto frame = w.Shot("games-achievements.png");
    ASSERT_NE(frame, nullptr);

    EXPECT_EQ(w.LabelText("GamesServicePage/Header/Subheading"), "1 of 5 unlocked");
    engine::SceneObject& rows = *w.world.FindObject("GamesServicePage/List/Rows");
    ASSERT_EQ(rows.ChildCount(), 5u);
    struct Row {
        std::string title, value;
        float share;
    } expected[] = {{"Top Scorer", "UNLOCKED", 1.0f}, {"Master Dribbler", "40%", 0.4f}, {"Crossbar Challenge", "0%", 0}};
    // Only the first three of the five rows are compared, in the order the page lists them.
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].title);
        engine::SceneObject& row = rows.Child(i);
        EXPECT_EQ(row.Find("Title")->Get<engine::Label>()->Text(), expected[i].title);
        EXPECT_EQ(row.Find("Value")->Get<engine::Label>()->Text(), expected[i].value);
        // For 40% the bar may be gold over 0.37 to 0.43 of its width, which leaves room for
        // rounding to whole pixels.
        EXPECT_NEAR(GoldShare(*frame, *row.Find("Track")), expected[i].share, 0.03f);
    }
}

TEST(GamesPages, TheCloseButtonAndTheBackKeyCloseThePageAndTheGameSeesNoKeyMeanwhile) {
    PageWorld w;
    auto& reader = w.world.CreateObject("Screen").Add<BackKeyReader>();
    reader.input = w.input;

    w.service->ShowLeaderboard(w.board);
    w.world.Frame(1 / 60.0f);
    ASSERT_NE(w.Page(), nullptr);
    engine::RectF close = w.world.FindObject("GamesServicePage/Close")->Get<engine::LayoutRect>()->ScreenRect();
    engine::Vec2 centre{close.x + close.width / 2, close.y + close.height / 2};
    // A press and a release at the same point make a click, and the frames below carry it out.
    w.events->InjectPointer(centre, true);
    w.events->InjectPointer(centre, false);
    w.world.Frame(1 / 60.0f);
    w.world.Frame(1 / 60.0f);
    EXPECT_EQ(w.Page(), nullptr) << "the close button left the page open";
    EXPECT_FALSE(w.service->IsPageOpen());

    // An arrow key stays with the page; the back key and the remote's confirm close it.
    for (engine::Key key : {engine::Key::Escape, engine::Key::ControllerButton0}) {
        SCOPED_TRACE(engine::KeyName(key));
        w.service->ShowAchievements();
        const double now = w.world.GetTime().RealTimeSinceStartup();
        // Stamped slightly ahead of the current time, so the press comes up during the frames that
        // follow.
        w.script->PressKey(now + 0.01, engine::Key::Down);
        for (int i = 0; i < 10; ++i) w.world.Frame(1 / 60.0f);
        EXPECT_NE(w.Page(), nullptr);
        w.script->PressKey(w.world.GetTime().RealTimeSinceStartup() + 0.01, key);
        for (int i = 0; i < 10; ++i) w.world.Frame(1 / 60.0f);
        EXPECT_EQ(w.Page(), nullptr) << "the key left the page open";
        // The count is never reset, so 0 covers Down as well as the closing key, including the
        // frame in which the page goes away.
        EXPECT_EQ(reader.seen, 0) << "the game also answered the key";
    }

    // With no page open the game has the key again.
    w.script->PressKey(w.world.GetTime().RealTimeSinceStartup() + 0.01, engine::Key::Escape);
    for (int i = 0; i < 10; ++i) w.world.Frame(1 / 60.0f);
    // One press counts once although ten frames ran, as KeyDown holds only for the frame of the
    // press. It also proves that the reader works, so the zeros above mean something.
    EXPECT_EQ(reader.seen, 1);
}

// A remote has no finger to drag with: Up and Down page through a list longer than the screen,
// stopping at its ends, and the page stays open.
TEST(GamesPages, UpAndDownScrollAListLongerThanTheScreen) {
    // Twelve on top of the five shipped achievements make 17 rows.
    PageWorld w(12);
    w.service->ShowAchievements();
    w.world.Frame(1 / 60.0f);
    ASSERT_NE(w.Page(), nullptr);
    auto* list = w.Page()->GetInChildren<engine::ScrollView>();
    ASSERT_NE(list, nullptr);
    // 1 is the top of the list and 0 the bottom.
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 1, 1e-3f);
    auto press = [&](engine::Key key) {
        w.script->PressKey(w.world.GetTime().RealTimeSinceStartup() + 0.01, key);
        for (int i = 0; i < 5; ++i) w.world.Frame(1 / 60.0f);
        return list->VerticalNormalizedPosition();
    };
    float first = press(engine::Key::Down);
    EXPECT_LT(first, 1);
    EXPECT_GT(first, 0) << "one press went past a whole screen of rows";
    float at = first;
    // Twenty presses at most, so a list that sticks ends in the failed check below and not in an
    // endless loop.
    for (int i = 0; i < 20 && at > 0; ++i) at = press(engine::Key::Down);
    EXPECT_NEAR(at, 0, 1e-3f);
    // One more press at the bottom must neither push past it nor wrap round.
    EXPECT_NEAR(press(engine::Key::Down), 0, 1e-3f);
    for (int i = 0; i < 20 && at < 1; ++i) at = press(engine::Key::Up);
    EXPECT_NEAR(at, 1, 1e-3f);
    EXPECT_NE(w.Page(), nullptr);
}

}  // namespace
