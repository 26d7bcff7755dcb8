/*
 * A render backend that keeps no pixels: its one painter accepts the calls made to it and discards
 * them, while the Painter base still does its own bookkeeping.
 */
#include "engine/core/Log.h"
#include "engine/render/detail/RenderDevice.h"

namespace engine::detail {

namespace {

// Takes every call and draws nothing, so headless runs go through the same drawing code.
class NullPainter final : public Painter {
public:
    explicit NullPainter(Vec2 size) : Painter(size) {}
    // Opens the protected BeginFrame to the device that owns this painter.
    void Begin(Vec2 size) { BeginFrame(size); }
    // Lets drawers skip costly looks; MeshRenderer, for one, then hands over the skin without
    // painting a turned face.
    bool ShowsPixels() const override { return false; }

protected:
    void PaintRect(const RectF&, Color) override {}
    void PaintPicture(const Picture&, const RectF&, Color, const RectF&, float, Vec2) override {}
    void PaintTriangles(std::span<const Vertex>, std::span<const int>, const Picture*) override {}
    void ApplyClip(const RectF*) override {}
};

class NullDevice final : public RenderDevice {
public:
    explicit NullDevice(const Screen& screen) : _painter(screen.Size()) {}
    // The size is taken anew for each frame, which is why Resize has nothing to do.
    Painter& BeginFrame(const Screen& screen, Color) override {
        _painter.Begin(screen.Size());
        return _painter;
    }
    void EndFrame(Color) override {}
    std::shared_ptr<Picture> Capture() const override {
        Log::Error("render: the None backend keeps no pixels to capture");
        return nullptr;
    }
    void Resize(const Screen&) override {}

private:
    NullPainter _painter;
};

}  // namespace

std::unique_ptr<RenderDevice> MakeNullDevice(const Screen& screen) { return std::make_unique<NullDevice>(screen); }

}  // namespace engine::detail
