#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/PointerRelay.h"
#include "tests/engine/ui/UiStage.h"

namespace {

// A hold button: the relay sits beside the button and hears the same presses.
struct PointerRelayTest : ::testing::Test {
    uitest::UiStage ui;
    engine::SceneObject& button = ui.Box("Hold", nullptr, {0, 0}, {200, 100});
    engine::PointerRelay& relay = button.Add<engine::PointerRelay>();
    std::string heard;
    int clicks = 0;

    PointerRelayTest() {
        button.Add<engine::Button>().onClick.AddListener([this] { ++clicks; });
        relay.onPointerDown.AddListener([this](engine::PointerEvent&) { heard += 'D'; });
        relay.onPointerUp.AddListener([this](engine::PointerEvent&) { heard += 'U'; });
    }
};

TEST_F(PointerRelayTest, RelaysPressAndReleaseBesideTheControl) {
    ui.Press({270, 480});
    EXPECT_EQ(heard, "D");
    ui.Release({500, 900});  // released elsewhere: still the pressed object's release
    EXPECT_EQ(heard, "DU");
    ui.Click({270, 480});
    EXPECT_EQ(heard, "DUDU");
    EXPECT_EQ(clicks, 1);
    ui.Click({20, 20});  // off the button
    EXPECT_EQ(heard, "DUDU");
}

TEST_F(PointerRelayTest, ADisabledRelayPassesNothingOn) {
    ui.Press({270, 480});
    relay.SetEnabled(false);
    ui.Release({270, 480});
    ui.Click({270, 480});
    EXPECT_EQ(heard, "D");
    EXPECT_EQ(clicks, 2);  // the button beside it still works
}

}  // namespace
