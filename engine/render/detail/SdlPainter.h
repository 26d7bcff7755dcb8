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
// changes; textures of pictures that have gone away, or that have not been drawn for a while,
// are dropped by Sweep, so what is kept follows what the screen shows.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // nullptr (logged once per picture) when the backend refuses the texture.
    SDL_Texture* Get(const Picture& picture);
    // For a GPU renderer, which keeps its own copy of a texture's pixels: an opened picture's
    // pixels are let go once uploaded (they decode again if read), and textures take the
    // pictures' own layout, so nothing is converted on the way.
    void SetReleasePictures(bool release) { _releasePictures = release; }
    // Whether every pixel of the picture is opaque, known once Get has made its texture.
    bool Opaque(const Picture& picture) const;
    // The part src of the picture already stretched to width x height with the picture's filter,
    // so a software renderer copies it pixel for pixel instead of scaling it on every frame. Made
    // only once the same stretch has been asked for on two frames (a size that animates would
    // only fill the cache); nullptr until then, or when it is too big to keep.
    SDL_Texture* GetScaled(const Picture& picture, const SDL_Rect& src, int width, int height);
    // Called once a frame: drops what belongs to pictures that went away, and stretches unused
    // for a while.
    void Sweep();
    // The stretches kept are bounded by what one screen shows: together at most a few times
    // the screen's pixels (see kScaledScreens).
    void SetScreenPixels(int64_t pixels);
    int64_t ScaledPixels() const { return _scaledPixels; }
    int64_t ScaledPixelBudget() const { return _scaledBudget; }
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int64_t lastFrame = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;
        std::weak_ptr<const void> liveness;
    };
    struct ScaledKey {
        uint64_t id;
        int x, y, w, h, width, height;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int64_t firstFrame = 0;
        int64_t lastFrame = 0;
        bool refused = false;  // the stretch failed (logged); the plain path draws it
        std::weak_ptr<const void> liveness;
    };
    SDL_Texture* Upload(const Picture& picture, Entry& entry);
    SDL_Texture* Stretch(const Picture& picture, const SDL_Rect& src, int width, int height);
    SDL_Renderer* _renderer;
    std::unordered_map<uint64_t, Entry> _entries;
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> _scaled;
    int64_t _frame = 0;
    int64_t _scaledPixels = 0;
    int64_t _scaledBudget = 0;
    bool _releasePictures = false;
    std::vector<uint8_t> _converted;
};

// The painter over an SDL renderer's current target, which has the logical screen's size.
class SdlPainter final : public Painter {
public:
    // target is the surface the renderer draws into when the painter may write it directly (a
    // software renderer over memory), else null. shortcuts allows the software renderer's fast
    // paths (pre-stretched pictures, opaque copies, direct translucent fills); every one of them
    // draws what the plain path draws.
    SdlPainter(SDL_Renderer* renderer, Vec2 screenSize, SDL_Surface* target = nullptr, bool shortcuts = true);
    // Starts a frame: the whole target cleared to background, no clip.
    void Begin(Vec2 screenSize, Color background);
    // Ends the frame's drawing; the target is complete after it.
    void Finish();
    TextureCache& Textures() { return _textures; }
    bool Software() const { return _software; }

protected:
    void PaintRect(const RectF& rect, Color color) override;
    void PaintPicture(const Picture& picture, const RectF& dst, Color tint, const RectF& srcUv, float rotationDeg,
                      Vec2 pivot) override;
    void PaintTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                        const Picture* picture) override;
    void ApplyClip(const RectF* clip) override;

private:
    SDL_FPoint ToTarget(Vec2 p) const { return {p.x, ScreenSize().y - p.y}; }
    // The clear of Begin, if nothing has made it needless yet.
    void Clear();
    bool CoversTarget(const SDL_FRect& r) const;
    // A translucent fill written straight into the target, with SDL's own blend arithmetic.
    void BlendFill(const SDL_Rect& rect, SDL_Color c);
    SDL_Renderer* _renderer;
    SDL_Surface* _target;
    bool _software = false;
    TextureCache _textures;
    std::vector<SDL_Vertex> _sdlVertices;
    bool _clipped = false;
    bool _clearPending = false;
    SDL_Color _background{};
    SDL_Rect _clip{};
};

SDL_Color ToSdlColor(Color c);
// The renderer's current target read back as a picture; nullptr (logged) on failure.
std::shared_ptr<Picture> ReadTarget(SDL_Renderer* renderer, int width, int height);

}  // namespace engine::detail
