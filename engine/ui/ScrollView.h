#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RectF.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class LayoutRect;
class Scrollbar;

enum class ScrollMovement {
    Unrestricted,
    // The content can be pulled past its edges and springs back.
    Elastic,
    // The content stops at its edges.
    Clamped,
};

// Content larger than its viewport, moved by dragging. The viewport (the scroll view's own
// rectangle unless set) clips the content's drawing and its hits; a RectMask is put on it on the
// first frame when it has none. Normalized positions run 0..1: horizontally 0 shows the left edge,
// vertically 1 shows the top. Movement after a release (inertia, spring-back) runs on unscaled
// time, so it also works while the game is paused.
class ScrollView : public Component, public DragHandler {
public:
    Ref<LayoutRect> content;
    Ref<LayoutRect> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    // Seconds the spring takes, roughly, to pull elastic content back.
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    // Told the normalized position after a frame in which the content moved.
    UiEvent<Vec2> onValueChanged;

    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return Normalized(0); }
    float VerticalNormalizedPosition() const { return Normalized(1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
    void ScrollToTop() { SetVerticalNormalizedPosition(1); }
    // Moves the content by share of the viewport's height, positive towards its top, stopping at
    // its edges (for keys and remotes); false when nothing moved: already at that edge, the
    // content fits, or the view does not scroll vertically.
    bool ScrollByViewports(float share);

    Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void OnDisabled() override;

private:
    LayoutRect* View() const;
    RectF ViewBounds() const;
    RectF ContentBounds() const;
    // How far the content must move (in viewport units) to stop showing past its edges, if it
    // first moved by delta.
    Vec2 EdgeOffset(Vec2 delta) const;
    void MoveContent(Vec2 viewDelta);
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);
    void UpdateScrollbars();

    Ref<Scrollbar> _horizontalBar;
    Ref<Scrollbar> _verticalBar;
    bool _dragging = false;
    Vec2 _pointerStart;
    Vec2 _contentStart;
    Vec2 _velocity;
    Vec2 _previousPosition;
    bool _hasPrevious = false;
};

}  // namespace engine
