/*
 * Drains SDL's event queue on each poll and turns what it finds into the engine's own input
 * events, appended to the caller's list. Small lookup functions translate key codes and buttons,
 * and a code they don't know yields nothing, so its event is dropped. Mouse and finger positions
 * pass through ToScreen, while pad buttons and stick readings go to _controllers, which is handed
 * the same list. Window size changes update the stored size that serves as a fallback when a
 * window can't be asked. Pads are opened when announced and must be closed before their SDL
 * subsystem quits, which fixes the order of teardown.
 */
#include "engine/input/LiveInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Several codes may share one engine key, so presses can overlap: holding Return and then hitting
// keypad Enter gives two KeyDown events for Key::Return before the first KeyUp.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // the Android back button
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        default: return std::nullopt;
    }
}

// A game pad stands in for a TV remote; the mapping decides what each button means.
std::optional<ControllerButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return ControllerButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::Right;
        default: return std::nullopt;
    }
}

// Axis readings run from -32768 to 32767, with y growing downwards.
float AxisValue(Sint16 raw, bool yAxis) {
    // The negative side is one step longer than the positive: -32768 / 32767 is just below -1, so
    // it is clamped, while 32767 gives exactly 1.
    float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    // Up must come out positive: a stick pushed fully up reads -32768, is clamped to -1 and leaves
    // as 1.
    return yAxis ? -v : v;
}

// SDL counts left, middle, right from 1, whereas the engine uses 0, 1, 2 for left, right, middle,
// so subtracting one would swap the last two. Side buttons give none.
std::optional<int> MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

// Finger ids are told apart per touch device, so both ids go into one number: touch id 2 with
// finger id 5 gives 0x200000005. Down, move and up of one finger carry the same pair and so get
// the same number.
uint64_t PointerOf(const SDL_TouchFingerEvent& f) {
    return (static_cast<uint64_t>(f.touchId) << 32) ^ static_cast<uint64_t>(f.fingerId);
}

}  // namespace

// Owns the open pad handles, keyed by joystick instance id. Later events name a pad by that id,
// while the announcement names it by device index, so Add and Remove take different kinds of
// number.
struct LiveInputSource::Pads {
    std::map<SDL_JoystickID, SDL_GameController*> open;

    void Add(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            Log::Warning(std::string("A game pad could not be opened: ") + SDL_GetError());
            return;
        }
        // A device index shifts as devices come and go; the instance id stays with the pad for as
        // long as it is connected.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts repeated opens of one pad. Closing here undoes just the second open and
        // leaves the stored handle working.
        if (open.count(id)) {
            SDL_GameControllerClose(pad);
            return;
        }
        open[id] = pad;
        // The name may be null, and building a string from a null pointer is undefined, hence the
        // "?".
        Log::Info(std::string("Game pad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
    }
    void Remove(SDL_JoystickID id) {
        auto it = open.find(id);
        // An id that isn't held, such as a pad that failed to open, is ignored, so callers needn't
        // check first.
        if (it == open.end()) return;
        Log::Info("Game pad disconnected");
        SDL_GameControllerClose(it->second);
        open.erase(it);
    }
    ~Pads() {
        for (auto& [id, pad] : open) SDL_GameControllerClose(pad);
    }
};

// Each flag is set just after its subsystem starts, so the destructor quits exactly what was
// started. A game-pad failure returns with _ready already true, which keeps keyboard, mouse and
// touch going.
LiveInputSource::LiveInputSource() : _pads(std::make_unique<Pads>()) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Input events are unavailable: ") + SDL_GetError());
        return;
    }
    _ready = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Game pads are unavailable: ") + SDL_GetError());
        return;
    }
    _padsReady = true;
}

LiveInputSource::~LiveInputSource() {
    // Closing the pads needs the game-pad subsystem still running. Left to ordinary member
    // destruction, they would be closed after this body, when SDL has already quit it.
    _pads.reset();
    if (_padsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_ready) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void LiveInputSource::SetWindowSize(int width, int height) {
    _windowWidth = width;
    _windowHeight = height;
}

Vec2 LiveInputSource::WindowSize(unsigned windowId) const {
    // Id 0 means no window, and SDL answers null for an id it doesn't know; both fall through to
    // the stored size.
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    return {static_cast<float>(_windowWidth), static_cast<float>(_windowHeight)};
}

Vec2 LiveInputSource::ToScreen(Vec2 windowPixels, unsigned windowId) const {
    // A mapping takes over completely, including the turn of y. Without one, y 100 in a window 600
    // high becomes 500.
    if (_windowToScreen) return _windowToScreen(windowPixels);
    return {windowPixels.x, WindowSize(windowId).y - windowPixels.y};
}

void LiveInputSource::Poll(double now, std::vector<InputEvent>& out) {
    if (!_ready) return;
    // Read once, so the whole batch is measured against the same instant. With now at 10.0, ticks
    // at 5000 and an event stamped 4980, the event is placed at 9.98. One that arrives while the
    // loop runs may have a later stamp; its negative age counts as zero.
    const Uint32 ticks = SDL_GetTicks();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Place each event on the caller's clock by its age; never in the future.
        double time = now - std::max(0.0, (static_cast<double>(ticks) - e.common.timestamp) / 1000.0);
        time = std::min(time, now);
        switch (e.type) {
            case SDL_QUIT:
                if (_onQuit) _onQuit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The stored size is updated before the handler runs, so a handler that leads
                    // back here finds the new one.
                    SetWindowSize(e.window.data1, e.window.data2);
                    if (_onResize) _onResize(e.window.data1, e.window.data2);
                    out.push_back(InputEvent::Window(InputEventType::WindowResize, time,
                                                     {float(e.window.data1), float(e.window.data2)}));
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.push_back(InputEvent::Window(InputEventType::FocusChange, time, {},
                                                     e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so holding a key down gives one KeyDown, not a stream of
                // them.
                if (e.key.repeat) break;
                if (auto key = KeyOf(e.key.keysym.sym))
                    out.push_back(InputEvent::KeyEvent(
                        e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, time, *key));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a touch already reported as a finger
                out.push_back(InputEvent::Mouse(InputEventType::MouseMove, time,
                                                ToScreen({float(e.motion.x), float(e.motion.y)}, e.motion.windowID)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also makes mouse clicks out of touches; without this a tap would be reported
                // twice, as a finger and as a button.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (auto button = MouseButtonOf(e.button.button))
                    out.push_back(InputEvent::Mouse(
                        e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp,
                        time, ToScreen({float(e.button.x), float(e.button.y)}, e.button.windowID), *button));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come as fractions of the window.
                Vec2 size = WindowSize(e.tfinger.windowID);
                // Still measured from the top left: 0.25 across a window 800 wide is x 200.
                // ToScreen does the turn to screen pixels.
                Vec2 window{e.tfinger.x * size.x, e.tfinger.y * size.y};
                InputEventType type = e.type == SDL_FINGERDOWN   ? InputEventType::FingerDown
                                      : e.type == SDL_FINGERUP ? InputEventType::FingerUp
                                                               : InputEventType::FingerMove;
                out.push_back(InputEvent::Finger(type, time, PointerOf(e.tfinger), ToScreen(window, e.tfinger.windowID)));
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here which is a device index; in the other controller events it is the instance
                // id.
                if (_padsReady) _pads->Add(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                _pads->Remove(e.cdevice.which);
                // Whatever it held is let go, or its keys would stay down for good.
                _controllers.Apply(ControllerEvent::Unplugged(time, e.cdevice.which), out);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // The pad's own buttons never go out directly; _controllers gets the press or
                // release and the list to append to.
                if (auto button = ButtonOf(e.cbutton.button))
                    _controllers.Apply(
                        ControllerEvent::Button(time, e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN),
                        out);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // Just the left stick is read. SDL reports one axis per event, so x and y reach
                // _controllers separately.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    bool yAxis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
                    _controllers.Apply(
                        ControllerEvent::StickAxis(time, e.caxis.which, yAxis, AxisValue(e.caxis.value, yAxis)), out);
                }
                break;
            default: break;
        }
    }
}

}  // namespace engine
