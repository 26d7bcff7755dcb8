#include "engine/render/detail/SdlPainter.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

SDL_Color ToSdlColor(Color c) {
    Rgba8 b = Rgba8::From(c);
    return {b.r, b.g, b.b, b.a};
}

TextureCache::~TextureCache() {
    for (auto& [id, entry] : _entries)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Get(const Picture& picture) {
    auto [it, added] = _entries.try_emplace(picture.Id());
    Entry& entry = it->second;
    if (added) entry.liveness = picture.Liveness();
    if (entry.texture && entry.version == picture.Version()) return entry.texture;
    if (!added && !entry.texture && entry.version == picture.Version()) return nullptr;  // refused before
    return Upload(picture, entry);
}

SDL_Texture* TextureCache::Upload(const Picture& picture, Entry& entry) {
    entry.version = picture.Version();
    if (entry.texture && (entry.width != picture.Width() || entry.height != picture.Height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(_renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                          picture.Width(), picture.Height());
        if (!entry.texture) {
            Log::Error("render: no texture for picture " + picture.Name() + " (" + std::to_string(picture.Width()) +
                       " x " + std::to_string(picture.Height()) + "): " + SDL_GetError());
            return nullptr;
        }
        entry.width = picture.Width();
        entry.height = picture.Height();
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(entry.texture, picture.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    int pitch = picture.Width() * 4;
    _converted.resize(picture.ByteSize());
    SDL_ConvertPixels(picture.Width(), picture.Height(), SDL_PIXELFORMAT_RGBA32, picture.Data(), pitch, kTextureFormat,
                      _converted.data(), pitch);
    SDL_UpdateTexture(entry.texture, nullptr, _converted.data(), pitch);
    return entry.texture;
}

void TextureCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.liveness.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, Vec2 screenSize)
    : Painter(screenSize), _renderer(renderer), _textures(renderer) {}

void SdlPainter::Begin(Vec2 screenSize, Color background) {
    _textures.Sweep();
    BeginFrame(screenSize);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_Color c = ToSdlColor(background);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void SdlPainter::PaintRect(const RectF& rect, Color color) {
    SDL_Color c = ToSdlColor(color);
    // Opaque fills need no blending; the software renderer then fills whole rows at once.
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_FRect r{rect.x, ScreenSize().y - rect.YMax(), rect.width, rect.height};
    SDL_RenderFillRectF(_renderer, &r);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlPainter::PaintPicture(const Picture& picture, const RectF& dst, Color tint, const RectF& srcUv,
                              float rotationDeg, Vec2 pivot) {
    if (rotationDeg != 0 || srcUv.width < 0 || srcUv.height < 0) {
        // Turned or mirrored: as two textured triangles, which every SDL renderer draws quickly.
        Vec2 p{dst.x + pivot.x * dst.width, dst.y + pivot.y * dst.height};
        float c = std::cos(rotationDeg * kDegToRad), s = std::sin(rotationDeg * kDegToRad);
        auto turn = [&](Vec2 q) {
            Vec2 d = q - p;
            return Vec2{p.x + d.x * c - d.y * s, p.y + d.x * s + d.y * c};
        };
        float u0 = srcUv.x, u1 = srcUv.XMax(), v0 = srcUv.y, v1 = srcUv.YMax();
        std::array<Vertex, 4> quad{Vertex{turn(dst.Min()), tint, {u0, v0}},
                                   Vertex{turn({dst.XMax(), dst.y}), tint, {u1, v0}},
                                   Vertex{turn(dst.Max()), tint, {u1, v1}},
                                   Vertex{turn({dst.x, dst.YMax()}), tint, {u0, v1}}};
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        PaintTriangles(quad, kIndices, &picture);
        return;
    }
    SDL_Texture* texture = _textures.Get(picture);
    if (!texture) return;
    float w = static_cast<float>(picture.Width()), h = static_cast<float>(picture.Height());
    int left = static_cast<int>(std::lround(srcUv.x * w)), right = static_cast<int>(std::lround(srcUv.XMax() * w));
    int top = static_cast<int>(std::lround((1 - srcUv.YMax()) * h));
    int bottom = static_cast<int>(std::lround((1 - srcUv.y) * h));
    SDL_Rect src{left, top, std::max(1, right - left), std::max(1, bottom - top)};
    SDL_FRect to{dst.x, ScreenSize().y - dst.YMax(), dst.width, dst.height};
    SDL_Color c = ToSdlColor(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyF(_renderer, texture, &src, &to);
}

void SdlPainter::PaintTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                const Picture* picture) {
    SDL_Texture* texture = nullptr;
    if (picture) {
        texture = _textures.Get(*picture);
        if (!texture) return;
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    _sdlVertices.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        _sdlVertices[i] = {ToTarget(v.position), ToSdlColor(v.color), {v.uv.x, 1 - v.uv.y}};
    }
    SDL_RenderGeometry(_renderer, texture, _sdlVertices.data(), static_cast<int>(_sdlVertices.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void SdlPainter::ApplyClip(const RectF* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    int left = static_cast<int>(std::lround(clip->x)), right = static_cast<int>(std::lround(clip->XMax()));
    int bottom = static_cast<int>(std::lround(clip->y)), top = static_cast<int>(std::lround(clip->YMax()));
    int height = static_cast<int>(std::lround(ScreenSize().y));
    SDL_Rect r{left, height - top, std::max(0, right - left), std::max(0, top - bottom)};
    SDL_RenderSetClipRect(_renderer, &r);
}

std::shared_ptr<Picture> ReadTarget(SDL_Renderer* renderer, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0) {
        Log::Error(std::string("render: cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    auto picture = std::make_shared<Picture>(width, height, std::move(pixels));
    picture->SetName("frame");
    return picture;
}

}  // namespace engine::detail
