#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// Frame timing as the game reads it. The frame loop writes it; components only read it, except
// for the switches (time scale, frame rate, synchronisation, screen sleep).
class Time {
public:
    // Scaled seconds since the last frame; inside a physics step, the step itself. Steps are cut
    // from scaled time already, so a step always stands for the same game time.
    float DeltaTime() const { return _inPhysicsStep ? PhysicsStep() : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    // Scaled seconds since start-up: stands still while the time scale is 0.
    double GameTime() const { return _gameTime; }
    double UnscaledTime() const { return _unscaledTime; }
    // Live with a real clock (a window); headless, the sum of the frame times so runs repeat.
    double RealTimeSinceStartup() const { return _realClock ? _realClock() : _realTime; }
    float PhysicsStep() const { return 0.02f; }
    uint64_t FrameCount() const { return _frameCount; }
    bool InPhysicsStep() const { return _inPhysicsStep; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    bool VerticalSync() const { return _vsync; }
    void SetVerticalSync(bool on) { _vsync = on; }
    // Seconds of inactivity before the screen may sleep; negative means never.
    int ScreenSleepTimeout() const { return _screenSleepTimeout; }
    void SetScreenSleepTimeout(int seconds) { _screenSleepTimeout = seconds; }

private:
    friend class World;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    float _timeScale = 1;
    double _gameTime = 0;
    double _unscaledTime = 0;
    double _realTime = 0;
    std::function<double()> _realClock;
    uint64_t _frameCount = 0;
    bool _inPhysicsStep = false;
    int _targetFrameRate = -1;
    bool _vsync = true;
    int _screenSleepTimeout = 0;
};

}  // namespace engine
