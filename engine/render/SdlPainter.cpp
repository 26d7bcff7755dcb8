#include "engine/render/detail/SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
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
    for (auto& [key, scaled] : _scaled)
        if (scaled.texture) SDL_DestroyTexture(scaled.texture);
}

SDL_Texture* TextureCache::Get(const Picture& picture) {
    auto [it, added] = _entries.try_emplace(picture.Id());
    Entry& entry = it->second;
    if (added) entry.liveness = picture.Liveness();
    entry.lastFrame = _frame;
    if (entry.texture && entry.version == picture.Version()) return entry.texture;
    if (!added && !entry.texture && entry.version == picture.Version()) return nullptr;  // refused before
    return Upload(picture, entry);
}

bool TextureCache::Opaque(const Picture& picture) const {
    auto it = _entries.find(picture.Id());
    return it != _entries.end() && it->second.texture && it->second.version == picture.Version() && it->second.opaque;
}

SDL_Texture* TextureCache::Upload(const Picture& picture, Entry& entry) {
    entry.version = picture.Version();
    if (entry.texture && (entry.width != picture.Width() || entry.height != picture.Height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    // A GPU renderer takes the picture's layout as it is; the software one gets the layout its
    // blitters are fastest with (and blend as the shortcuts expect).
    Uint32 format = _releasePictures ? SDL_PIXELFORMAT_RGBA32 : kTextureFormat;
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STATIC, picture.Width(), picture.Height());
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
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(entry.texture, nullptr, picture.Data(), pitch);
    } else {
        _converted.resize(picture.ByteSize());
        SDL_ConvertPixels(picture.Width(), picture.Height(), SDL_PIXELFORMAT_RGBA32, picture.Data(), pitch, format,
                          _converted.data(), pitch);
        SDL_UpdateTexture(entry.texture, nullptr, _converted.data(), pitch);
    }
    entry.opaque = true;
    const uint8_t* data = picture.Data();
    for (size_t i = 3; i < picture.ByteSize(); i += 4)
        if (data[i] != 255) {
            entry.opaque = false;
            break;
        }
    if (_releasePictures) picture.ReleasePixels();
    return entry.texture;
}

size_t TextureCache::ScaledKeyHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<uint64_t>{}(k.id);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

namespace {
// Stretched copies kept at most this many screens' worth of pixels in all: the layers drawn over
// each other on one screen (pitch, panels, the picture under a popup) fit, a shop's worth of
// pages off the screen do not.
constexpr int64_t kScaledScreens = 3;
// A stretch not drawn for this many frames is let go.
constexpr int64_t kScaledIdleFrames = 120;
// A texture not drawn for this many frames (a few seconds) is let go; a screen that comes back
// uploads it again.
constexpr int64_t kTextureIdleFrames = 300;
}  // namespace

SDL_Texture* TextureCache::GetScaled(const Picture& picture, const SDL_Rect& src, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    ScaledKey key{picture.Id(), src.x, src.y, src.w, src.h, width, height};
    auto [it, added] = _scaled.try_emplace(key);
    Scaled& scaled = it->second;
    if (added) {
        scaled.liveness = picture.Liveness();
        scaled.firstFrame = _frame;
        scaled.version = picture.Version();
    }
    scaled.lastFrame = _frame;
    if (scaled.version != picture.Version()) {
        if (scaled.texture) {
            SDL_DestroyTexture(scaled.texture);
            _scaledPixels -= static_cast<int64_t>(width) * height;
            scaled.texture = nullptr;
        }
        scaled.version = picture.Version();
        scaled.firstFrame = _frame;
        scaled.refused = false;
    }
    if (scaled.texture) return scaled.texture;
    if (scaled.refused || scaled.firstFrame == _frame) return nullptr;  // asked for on one frame only, so far
    int64_t pixels = static_cast<int64_t>(width) * height;
    if (_scaledPixels + pixels > _scaledBudget) return nullptr;
    scaled.texture = Stretch(picture, src, width, height);
    scaled.refused = scaled.texture == nullptr;
    if (scaled.texture) _scaledPixels += pixels;
    return scaled.texture;
}

// The same stretch SDL's software renderer makes when it scales a texture while drawing it.
SDL_Texture* TextureCache::Stretch(const Picture& picture, const SDL_Rect& src, int width, int height) {
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.Data()), picture.Width(),
                                                            picture.Height(), 32, picture.Width() * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* from = whole ? SDL_ConvertSurfaceFormat(whole, kTextureFormat, 0) : nullptr;
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextureFormat);
    SDL_Texture* texture = nullptr;
    if (from && to) {
        SDL_Rect part = src;
        int stretched = picture.Smooth() ? SDL_SoftStretchLinear(from, &part, to, nullptr)
                                         : SDL_SoftStretch(from, &part, to, nullptr);
        if (stretched == 0) texture = SDL_CreateTexture(_renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, to->pixels, to->pitch);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        }
    }
    if (!texture) Log::Warning("render: cannot keep a stretched copy of " + picture.Name() + ": " + SDL_GetError());
    if (to) SDL_FreeSurface(to);
    if (from) SDL_FreeSurface(from);
    if (whole) SDL_FreeSurface(whole);
    return texture;
}

void TextureCache::SetScreenPixels(int64_t pixels) { _scaledBudget = kScaledScreens * std::max<int64_t>(pixels, 0); }

void TextureCache::Sweep() {
    ++_frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A refused texture keeps its entry, so the refusal is not logged again.
        bool idle = it->second.texture && _frame - it->second.lastFrame > kTextureIdleFrames;
        if (it->second.liveness.expired() || idle) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        if (it->second.liveness.expired() || _frame - it->second.lastFrame > kScaledIdleFrames) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                _scaledPixels -= static_cast<int64_t>(it->first.width) * it->first.height;
            }
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, Vec2 screenSize, SDL_Surface* target, bool shortcuts)
    : Painter(screenSize), _renderer(renderer), _target(shortcuts ? target : nullptr), _textures(renderer) {
    SDL_RendererInfo info{};
    bool softwareRenderer = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Only SDL's software renderer gains from the shortcuts; a GPU scales and blends for nothing.
    _software = shortcuts && softwareRenderer;
    if (!_software) _target = nullptr;
    // A GPU renderer keeps its own copy of every texture; the software one draws from the
    // textures' surfaces and its shortcuts stretch from the pictures.
    _textures.SetReleasePictures(!softwareRenderer);
}

void SdlPainter::Begin(Vec2 screenSize, Color background) {
    _textures.SetScreenPixels(std::llround(screenSize.x) * std::llround(screenSize.y));
    _textures.Sweep();
    BeginFrame(screenSize);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _background = ToSdlColor(background);
    _clearPending = true;
    // In software a camera's opaque background over the whole screen makes the clear a wasted
    // pass over every pixel, so it waits for the first drawing.
    if (!_software) Clear();
}

void SdlPainter::Finish() { Clear(); }

void SdlPainter::Clear() {
    if (!_clearPending) return;
    _clearPending = false;
    SDL_SetRenderDrawColor(_renderer, _background.r, _background.g, _background.b, _background.a);
    SDL_RenderClear(_renderer);  // the whole target, whatever the clip
}

void SdlPainter::PaintRect(const RectF& rect, Color color) {
    SDL_Color c = ToSdlColor(color);
    SDL_FRect r{rect.x, ScreenSize().y - rect.YMax(), rect.width, rect.height};
    if (_clearPending && c.a == 255 && CoversTarget(r)) _clearPending = false;  // it replaces every pixel
    Clear();
    if (_target && c.a < 255 && c.a > 0) {
        // SDL's blended fill goes pixel by pixel through generic code; over a whole screen that
        // costs milliseconds. The same sums, several pixels at a time.
        SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
                      std::max(static_cast<int>(r.h), 1)};
        BlendFill(area, c);
        return;
    }
    // Opaque fills need no blending; the software renderer then fills whole rows at once.
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(_renderer, &r);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Whether a fill of r reaches every pixel of the target, the clip included.
bool SdlPainter::CoversTarget(const SDL_FRect& r) const {
    // The target has the logical screen's size (a window's output may be another).
    int w = static_cast<int>(std::lround(ScreenSize().x)), h = static_cast<int>(std::lround(ScreenSize().y));
    auto covers = [w, h](int x, int y, int cw, int ch) { return x <= 0 && y <= 0 && x + cw >= w && y + ch >= h; };
    if (_clipped && !covers(_clip.x, _clip.y, _clip.w, _clip.h)) return false;
    return covers(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h));
}

void SdlPainter::BlendFill(const SDL_Rect& rect, SDL_Color c) {
    SDL_Rect bounds{0, 0, _target->w, _target->h}, area;
    if (_clipped && !SDL_IntersectRect(&bounds, &_clip, &bounds)) return;
    if (!SDL_IntersectRect(&rect, &bounds, &area)) return;
    // What was queued before must be in the pixels first.
    SDL_RenderFlush(_renderer);
    if (SDL_MUSTLOCK(_target) && SDL_LockSurface(_target) != 0) return;
    // SDL's blend: the colour premultiplied by its alpha, plus the target times (255 - alpha),
    // each product divided by 255 and rounded down. Two channels of the ARGB8888 pixel go through
    // at once, one in each half of a word; (t + 1 + (t >> 8)) >> 8 is t / 255 for t up to 255 * 255.
    const uint32_t a = c.a, inva = 255 - a;
    const uint32_t addRb = ((c.r * a / 255) << 16) | (c.b * a / 255);
    const uint32_t addAg = (a << 16) | (c.g * a / 255);
    // Four pixels at a time in the compiler's vector type (SSE2 or NEON where there is one),
    // the rest of a row one by one, with the same sums.
    using Lanes = uint32_t __attribute__((vector_size(16)));
    auto scale = [inva](auto lanes) {
        auto t = lanes * inva;
        return ((t + 0x00010001u + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_target->pixels) + y * _target->pitch) + area.x;
        int x = 0;
        for (; x + 4 <= area.w; x += 4) {
            Lanes p;
            std::memcpy(&p, row + x, sizeof p);
            Lanes rb = scale(p & 0x00FF00FFu) + addRb;
            Lanes ag = scale((p >> 8) & 0x00FF00FFu) + addAg;
            Lanes out = rb | (ag << 8);
            std::memcpy(row + x, &out, sizeof out);
        }
        for (; x < area.w; ++x) {
            uint32_t p = row[x];
            uint32_t rb = scale(p & 0x00FF00FFu) + addRb;
            uint32_t ag = scale((p >> 8) & 0x00FF00FFu) + addAg;
            row[x] = rb | (ag << 8);
        }
    }
    if (SDL_MUSTLOCK(_target)) SDL_UnlockSurface(_target);
}

void SdlPainter::PaintPicture(const Picture& picture, const RectF& dst, Color tint, const RectF& srcUv,
                              float rotationDeg, Vec2 pivot) {
    Clear();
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
    // An opaque picture drawn without transparency replaces what is under it: no blending.
    bool replaces = _software && c.a == 255 && _textures.Opaque(picture);
    if (_software) {
        // The software renderer lands the copy on the whole pixels its truncated rectangle
        // covers; when that differs from the part's size it stretches on every frame, so a
        // stretch drawn again and again is kept ready-made.
        int width = static_cast<int>(to.w), height = static_cast<int>(to.h);
        if ((width != src.w || height != src.h) && picture.Smooth()) {
            if (SDL_Texture* scaled = _textures.GetScaled(picture, src, width, height)) {
                texture = scaled;
                src = {0, 0, width, height};
            }
        }
    }
    SDL_SetTextureBlendMode(texture, replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyF(_renderer, texture, &src, &to);
}

void SdlPainter::PaintTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                const Picture* picture) {
    Clear();
    SDL_Texture* texture = nullptr;
    if (picture) {
        texture = _textures.Get(*picture);
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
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
    _clipped = clip != nullptr;
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    int left = static_cast<int>(std::lround(clip->x)), right = static_cast<int>(std::lround(clip->XMax()));
    int bottom = static_cast<int>(std::lround(clip->y)), top = static_cast<int>(std::lround(clip->YMax()));
    int height = static_cast<int>(std::lround(ScreenSize().y));
    SDL_Rect r{left, height - top, std::max(0, right - left), std::max(0, top - bottom)};
    _clip = r;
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
