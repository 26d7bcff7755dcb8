#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/input/Controller.h"
#include "engine/input/InputSource.h"

namespace engine {

// Input from the window system's event queue: mouse, touch screen, keyboard and game pads.
// It is the one reader of that queue, so the window events it sees (quit, resize) go on to
// handlers. Positions arrive in window pixels (origin top left) and leave in screen pixels
// through the window-to-screen mapping, which the drawing side sets to match its letterbox.
class LiveInputSource : public InputSource {
public:
    using WindowToScreen = std::function<Vec2(Vec2 windowPixels)>;

    // Starts the event and game-pad subsystems; without game-pad support it still reads the rest.
    // Game pads plugged in before or while running are opened as they are announced.
    LiveInputSource();
    ~LiveInputSource() override;
    LiveInputSource(const LiveInputSource&) = delete;
    LiveInputSource& operator=(const LiveInputSource&) = delete;

    // False when the event subsystem could not start; Poll then reports nothing.
    bool Ready() const { return _ready; }

    // Without a mapping, window pixels become screen pixels by turning y upside down.
    void SetWindowToScreen(WindowToScreen mapping) { _windowToScreen = std::move(mapping); }
    void SetQuitHandler(std::function<void()> handler) { _onQuit = std::move(handler); }
    void SetResizeHandler(std::function<void(int width, int height)> handler) { _onResize = std::move(handler); }
    // The window size in pixels, for when the window itself cannot be asked; resizes keep it current.
    void SetWindowSize(int width, int height);

    void Poll(double now, std::vector<InputEvent>& out) override;

    // How the pads' buttons and sticks become keys (the stick's dead zone lives here).
    ControllerMapping& Controllers() { return _controllers; }

private:
    struct Pads;

    Vec2 ToScreen(Vec2 windowPixels, unsigned windowId) const;
    Vec2 WindowSize(unsigned windowId) const;

    bool _ready = false;
    bool _padsReady = false;
    std::unique_ptr<Pads> _pads;
    ControllerMapping _controllers;
    WindowToScreen _windowToScreen;
    std::function<void()> _onQuit;
    std::function<void(int, int)> _onResize;
    int _windowWidth = 0;
    int _windowHeight = 0;
};

}  // namespace engine
