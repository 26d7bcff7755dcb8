#pragma once
// Inside engine/render only: the SDL side of drawing.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/Picture.h"

namespace engine::detail {

// Textures and targets are kept in the layout SDL's fastest blitters take; pictures are
// converted when uploaded.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Textures of one SDL renderer, made from pictures when first drawn and remade when the picture
// changes; textures of pictures that have gone away are dropped by Sweep.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // nullptr (logged once per picture) when the backend refuses the texture.
    SDL_Texture* Get(const Picture& picture);
    void Sweep();
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::weak_ptr<const void> liveness;
    };
    SDL_Texture* Upload(const Picture& picture, Entry& entry);
    SDL_Renderer* _renderer;
    std::unordered_map<uint64_t, Entry> _entries;
    std::vector<uint8_t> _converted;
};

// The painter over an SDL renderer's current target, which has the logical screen's size.
class SdlPainter final : public Painter {
public:
    SdlPainter(SDL_Renderer* renderer, Vec2 screenSize);
    // Starts a frame: the whole target cleared to background, no clip.
    void Begin(Vec2 screenSize, Color background);
    TextureCache& Textures() { return _textures; }

protected:
    void PaintRect(const RectF& rect, Color color) override;
    void PaintPicture(const Picture& picture, const RectF& dst, Color tint, const RectF& srcUv, float rotationDeg,
                      Vec2 pivot) override;
    void PaintTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                        const Picture* picture) override;
    void ApplyClip(const RectF* clip) override;

private:
    SDL_FPoint ToTarget(Vec2 p) const { return {p.x, ScreenSize().y - p.y}; }
    SDL_Renderer* _renderer;
    TextureCache _textures;
    std::vector<SDL_Vertex> _sdlVertices;
};

SDL_Color ToSdlColor(Color c);
// The renderer's current target read back as a picture; nullptr (logged) on failure.
std::shared_ptr<Picture> ReadTarget(SDL_Renderer* renderer, int width, int height);

}  // namespace engine::detail
