#pragma once
#include <memory>

#include "engine/core/Alpha.h"
#include "engine/render/Material.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class MeshShape {
    // A sphere of diameter 1 at scale 1, seen from above as a disc. Its picture wraps round it
    // (u along the longitude, v from the south to the north pole), and the disc shows the face
    // turned towards the viewer, so a rolling ball visibly turns.
    Sphere,
    // A flat square of side 1 at scale 1 in the x–z plane, turned with its object about y.
    Quad,
};

class MeshRenderer : public Renderer, public AlphaTarget {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    Material material;
    MeshShape shape = MeshShape::Sphere;

    BoundingBox Bounds() const override;
    void Paint(Painter& painter, const CameraView& view) override;

    float Alpha() const override { return material.color.a; }
    void SetAlpha(float alpha) override { material.color.a = Clamp01(alpha); }

private:
    void PaintSphere(Painter& painter, const CameraView& view);
    void PaintQuad(Painter& painter, const CameraView& view);
    // The disc as seen this frame, remade only when the rotation, picture or its size changes.
    std::shared_ptr<Picture> _face;
    Quat _faceRotation;
    uint64_t _facePictureId = 0;
    uint64_t _facePictureVersion = 0;
};

}  // namespace engine
