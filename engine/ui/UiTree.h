#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Graphic;
class Painter;

// One graphic under a screen point.
struct UiHit {
    Ref<SceneObject> object;
    Graphic* graphic = nullptr;
    int sortOrder = 0;
    // Position of its canvas among the canvases, then of the graphic in its canvas's draw order.
    int canvasIndex = 0;
    int drawIndex = 0;
};

// Draws a canvas's tree in draw order: an object, then its children in sibling order, with
// groups' alpha multiplied in and rectangle masks clipping.
void PaintUiTree(SceneObject& root, Painter& painter);

// Appends every raycast-target graphic of a canvas's tree under the point, in draw order.
void CollectUiHits(SceneObject& root, Vec2 screenPoint, int sortOrder, int canvasIndex, std::vector<UiHit>& out);

}  // namespace engine
