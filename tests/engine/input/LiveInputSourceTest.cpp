#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/LiveInputSource.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Key;
using engine::LiveInputSource;
using engine::Vec2;

void PushKey(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    // Zeroed first, so that fields not set here have a known value. SDL_PushEvent copies the
    // event, so a local variable is enough.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

// Passing SDL_TOUCH_MOUSEID as which marks the event as one SDL made from a touch; the default 0
// stands for an ordinary mouse.
void PushMouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

class LiveInput : public ::testing::Test {
protected:
    // Takes out whatever SDL's start-up or an earlier test left in the queue, so that the event
    // counts in the tests are exact.
    void SetUp() override {
        ASSERT_TRUE(source.Ready());
        std::vector<InputEvent> drain;
        source.Poll(0, drain);
    }
    std::vector<InputEvent> Poll(double now = 1.0) {
        std::vector<InputEvent> out;
        source.Poll(now, out);
        return out;
    }
    LiveInputSource source;
};

TEST_F(LiveInput, KeysAndPadButtonsBecomeKeyEventsAndRepeatsAreDropped) {
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, 1);
    // The Android back key is read as Escape, so this release pairs with the Escape press above.
    PushKey(SDL_KEYUP, SDLK_AC_BACK);
    PushKey(SDL_KEYDOWN, SDLK_F5);  // not a key the game reads
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&pad);

    auto events = Poll();
    // Five events go in and three come out: the repeat and F5 are dropped.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::KeyDown);
    EXPECT_EQ(events[0].key, Key::Escape);
    EXPECT_EQ(events[1].type, InputEventType::KeyUp);
    EXPECT_EQ(events[1].key, Key::Escape);
    EXPECT_EQ(events[2].key, Key::ControllerButton0);
    // No event may carry a time later than the poll that delivered it.
    for (const auto& e : events) EXPECT_LE(e.time, 1.0);
}

void PushPad(Uint32 type, SDL_JoystickID pad, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    SDL_PushEvent(&e);
}

// SDL reports axes from -32768 to 32767, with negative y meaning up. The engine's stick has
// positive y as up, so the source has to flip the sign.
void PushAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    SDL_PushEvent(&e);
}

std::string Keys(const std::vector<InputEvent>& events) {
    std::string text;
    for (const InputEvent& e : events) {
        if (!text.empty()) text += ' ';
        text += (e.type == InputEventType::KeyDown ? "+" : "-") + std::string(engine::KeyName(e.key));
    }
    return text;
}

TEST_F(LiveInput, ControllerButtonsAndTheLeftStickArriveAsKeys) {
    PushPad(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_BACK);
    PushPad(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_BACK);
    PushPad(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    PushPad(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_A);
    PushAxis(4, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player: up
    PushAxis(4, SDL_CONTROLLER_AXIS_LEFTY, -6000);   // inside the dead zone again
    PushAxis(4, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    PushAxis(4, SDL_CONTROLLER_AXIS_RIGHTX, 30000);  // the right stick moves nothing
    SDL_Event removed{};
    // Removing pad 4 releases the Left and Right it still holds. Up is already released, since
    // -6000 is only about 0.18 of full travel, and pad 5's button stays down because it belongs to
    // another controller.
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 4;
    SDL_PushEvent(&removed);

    EXPECT_EQ(Keys(Poll()), "+Escape -Escape +Left +ControllerButton0 +Up -Up +Right -Left -Right");
}

// A controller plugged in while the game runs, through SDL's own device handling.
TEST_F(LiveInput, AControllerPluggedInWhileRunningIsOpenedAndItsUnplugReleasesItsKeys) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    int device = SDL_JoystickAttachVirtualEx(&desc);
    // The attach call returns a negative number when SDL has no virtual joystick support; the test
    // is then skipped, not failed.
    if (device < 0) GTEST_SKIP() << "no virtual controllers here: " << SDL_GetError();
    // This poll has to come before the button presses: it handles the device-added event, and SDL
    // sends button events only for opened controllers.
    EXPECT_EQ(Keys(Poll(1.0)), "");  // announced and opened
    ASSERT_TRUE(SDL_IsGameController(device));
    // A second handle on the same device, used to set its buttons. SDL counts opens, so closing
    // this one below leaves the source's own handle open.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    EXPECT_EQ(Keys(Poll(2.0)), "+ControllerButton0 +Down");
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    EXPECT_EQ(Keys(Poll(3.0)), "-ControllerButton0");

    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    // A was released at the previous poll, so Down is the one key left to let go when the device
    // disappears.
    EXPECT_EQ(Keys(Poll(4.0)), "-Down");
}

TEST_F(LiveInput, MouseGoesThroughTheMappingAndTouchMadeMouseEventsAreDropped) {
    // The mapping halves both axes and flips y: (40, 60) becomes (20, 100 - 30) = (20, 70).
    source.SetWindowToScreen([](Vec2 w) { return Vec2{w.x / 2, 100 - w.y / 2}; });
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 40, 60);
    // Must be dropped, because the same touch also arrives as a finger event and would otherwise
    // count twice.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);
    PushMouseButton(SDL_MOUSEBUTTONUP, 40, 60);

    auto events = Poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::MouseButtonDown);
    EXPECT_EQ(events[0].position, (Vec2{20, 70}));
    EXPECT_EQ(events[1].type, InputEventType::MouseButtonUp);
}

TEST_F(LiveInput, FingerFractionsBecomeScreenPixelsWithYUp) {
    // SDL gives finger positions as fractions from the top left. With a 200 by 400 window, (0.5,
    // 0.25) becomes x = 100 and y = (1 - 0.25) * 400 = 300.
    source.SetWindowSize(200, 400);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 3;
    f.tfinger.fingerId = 9;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    f.type = SDL_FINGERUP;
    SDL_PushEvent(&f);

    auto events = Poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::FingerDown);
    EXPECT_EQ(events[0].position, (Vec2{100, 300}));
    EXPECT_EQ(events[1].type, InputEventType::FingerUp);
    // Down and up must carry the same pointer, or the release could not be matched to its touch.
    EXPECT_EQ(events[0].pointer, events[1].pointer);
}

TEST_F(LiveInput, QuitAndResizeReachTheirHandlersAndTheResizeAndFocusAreReported) {
    int quits = 0, width = 0, height = 0;
    source.SetQuitHandler([&] { ++quits; });
    source.SetResizeHandler([&](int w, int h) { width = w, height = h; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 640;
    e.window.data2 = 1136;
    SDL_PushEvent(&e);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);

    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&f);

    auto events = Poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::WindowResize);
    EXPECT_EQ(events[0].position.x, 640);
    EXPECT_EQ(events[0].position.y, 1136);
    EXPECT_EQ(events[1].type, InputEventType::FocusChange);
    EXPECT_EQ(events[1].button, 0);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 1136);
}

TEST_F(LiveInput, QuickMouseClickDrivesATapThroughTheInputSystem) {
    source.SetWindowToScreen([](Vec2 w) { return w; });
    engine::Input input;
    // The fixture's source isn't polled again in this test, so the click is left in the queue for
    // this one.
    input.AddSource(std::make_unique<LiveInputSource>());  // a second reader of the same queue
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    PushMouseButton(SDL_MOUSEBUTTONUP, 5, 5);
    // Press and release arrive in the same refresh. The touch still shows Began now and Ended on
    // the next refresh, so a quick click isn't lost.
    input.Refresh(0.1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).tapCount, 1);
    input.Refresh(0.2);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
}

}  // namespace
