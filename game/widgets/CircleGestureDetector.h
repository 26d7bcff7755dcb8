#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tromlet {

// Recognises a finger (or the mouse) drawing closed loops: a path longer than a quarter of the
// screen's width plus height that ends near where it began, turning by no more than 90 degrees
// between samples 10 pixels apart. Lifting the finger between loops keeps the count; a second
// finger, a sharp turn or a released mouse button starts it again.
class CircleGestureDetector : public engine::Component {
public:
    // Loops in a row before IsGestureDone answers true.
    int NumOfCircleToShow = 2;
    // Touches on a phone, the mouse elsewhere; set at creation from the platform.
    bool UseTouch = false;

    // Call once per frame: samples the pointer; true when the loops have been drawn.
    bool IsGestureDone();
    int LoopCount() const { return _gestureCount; }
    size_t SampleCount() const { return _gestureDetector.size(); }

protected:
    void OnCreate() override;

private:
    void Sample();
    void AddSample(engine::Vec2 p);
    void Reset();

    std::vector<engine::Vec2> _gestureDetector;
    engine::Vec2 _gestureSum;
    float _gestureLength = 0;
    int _gestureCount = 0;
};

}  // namespace Tromlet
