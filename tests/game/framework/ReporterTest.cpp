/*
 * Checks the on-screen log viewer: F12 shows and hides it, it keeps a limited number of recent
 * lines, and it masks private text. The fixture builds the viewer from a template and feeds it
 * scripted key presses. Log lines are written through the engine's log and read back from the
 * viewer's label, so the tests cover the whole way from logging to display.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Label.h"
#include "game/framework/Reporter.h"

namespace {

using Tromlet::Reporter;

// A viewer built as the splash scene builds it, with scripted keys.
struct ReporterTest : ::testing::Test {
    // Declared first because the members below are initialised from it, and destroyed last because
    // they refer into it.
    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::ScriptedInputSource& keys =
        static_cast<engine::ScriptedInputSource&>(input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
    Reporter* viewer = nullptr;
    engine::Label* lines = nullptr;

    ReporterTest() {
        world.RegisterTemplate("Reporter", [this](engine::SceneObject& root) {
            engine::SceneObject& view = root.GetScene().Create("View", &root);
            // Runs during Instantiate, so the fixture's label pointer is set by the time the
            // constructor ends.
            lines = &root.GetScene().Create("Lines", &view).Add<engine::Label>();
            auto& r = root.Add<Reporter>();
            r.View = &view;
            r.Lines = lines;
        });
        viewer = world.Instantiate("Reporter").Get<Reporter>();
    }
    void PressF12() {
        // The press is timed from the world's present clock, so it takes effect only as frames
        // run.
        keys.PressKey(world.GetTime().UnscaledTime(), engine::Key::F12, 0.01);
        for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);
    }
};

TEST_F(ReporterTest, F12ShowsTheLastLinesWithSecretsHiddenAndHidesThemAgain) {
    EXPECT_FALSE(viewer->IsShown()) << "hidden until asked for";
    for (size_t i = 0; i < Reporter::KEPT_LINES + 5; ++i) engine::Log::Info("line " + std::to_string(i));
    engine::Log::Warning("signed in as ana@example.org");

    PressF12();
    ASSERT_TRUE(viewer->IsShown());
    const std::string& text = lines->Text();
    EXPECT_EQ(text.find("line 5\n"), std::string::npos) << "older lines go";
    EXPECT_NE(text.find("[info] line 44"), std::string::npos);
    EXPECT_NE(text.find("[warning] signed in as (hidden)"), std::string::npos);
    EXPECT_EQ(text.find("ana@example.org"), std::string::npos);

    // New lines show while it is up.
    engine::Log::Error("late line");
    world.Frame(1.0f / 60);
    EXPECT_NE(lines->Text().find("[error] late line"), std::string::npos);

    PressF12();
    EXPECT_FALSE(viewer->IsShown());
}

TEST_F(ReporterTest, TheViewerOutlivesItsSceneAndStopsListeningWhenDestroyed) {
    EXPECT_EQ(&viewer->Owner().GetScene(), &world.KeptScene());
    EXPECT_EQ(Reporter::Current(), viewer);
    viewer->Owner().Destroy();
    // A frame has to pass before the destroyed viewer is checked for.
    world.Frame(1.0f / 60);
    EXPECT_EQ(Reporter::Current(), nullptr);
    engine::Log::Info("after the viewer");  // reaches no freed viewer
}

}  // namespace
