/*
 * Measures text and draws it into pictures through SDL_ttf. Load hands out one shared Font per
 * path, and each Font opens its faces on demand, one for every combination of size and style,
 * through At. Width, the line metrics and Render all go through At, so a face that cannot be
 * opened shows up as a fallback value or an empty picture. Measured widths are remembered per
 * font.
 */
#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

struct Font::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

// The check avoids starting the library again on each load, since SDL_ttf counts its starts.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("The font library could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

// Fonts stay loaded for the life of the process; a path that failed stays failed (logged once).
std::map<std::string, std::shared_ptr<Font>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Font>> fonts;
    return fonts;
}

// Faces are opened lazily, per size, and far more sizes than this means a runaway best fit.
constexpr int kMaxSize = 2048;
// Enough for every word on a few screens; past it the memory starts over.
constexpr size_t kMaxRemembered = 20000;

}  // namespace

Font::Font(std::string path) : _path(std::move(path)) {}
// Defined here, where Face is a complete type, because destroying the owned faces needs its
// destructor.
Font::~Font() = default;

const char* Font::DefaultPath() { return "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"; }

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto& loaded = Loaded();
    // A path that failed is stored as null, so this also returns the remembered failure.
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    // This failure is not stored, so a later call tries to start the library again.
    if (!EnsureTtf()) return nullptr;
    // Open once to find out whether the file is a usable font at all.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (!probe) {
        Log::Error("Font " + path + " could not be opened: " + TTF_GetError());
        loaded[path] = nullptr;
        return nullptr;
    }
    TTF_CloseFont(probe);
    auto font = std::shared_ptr<Font>(new Font(path));
    loaded[path] = font;
    return font;
}

std::shared_ptr<Font> Font::Default() { return Load(DefaultPath()); }

Font::Face* Font::At(int size, bool bold, bool italic) {
    size = std::clamp(size, 1, kMaxSize);
    // The lowest two bits hold the style and the rest the size: size 20 in bold italic gives 20 *
    // 4 + 1 + 2 = 83. The size is clamped first, so 5000 and 2048 share one face.
    int key = size * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    auto it = _faces.find(key);
    if (it != _faces.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    face->font = TTF_OpenFont(_path.c_str(), size);
    if (!face->font) {
        if (!_broken) Log::Error("Font " + _path + " could not be opened at size " + std::to_string(size) + ": " + TTF_GetError());
        // Silences later messages only; the failed size is not stored, so the next call tries to
        // open it again.
        _broken = true;
        return nullptr;
    }
    int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // The style is a setting on the opened font itself, which is why each style needs a face of
    // its own.
    if (style) TTF_SetFontStyle(face->font, style);
    Face* raw = face.get();
    _faces[key] = std::move(face);
    return raw;
}

int Font::Width(std::string_view text, int size, bool bold, bool italic) {
    if (text.empty()) return 0;
    std::string key = std::to_string(size * 4 + (bold ? 1 : 0) + (italic ? 2 : 0));
    key += '|';
    key += text;
    if (auto it = _widths.find(key); it != _widths.end()) return it->second;
    Face* f = At(size, bold, italic);
    if (!f) return 0;
    int w = 0, h = 0;
    // Measures the copy inside the key, because the library needs a terminating zero that a
    // string_view does not promise. The size part is only digits, so the first bar marks where the
    // text starts.
    if (TTF_SizeUTF8(f->font, key.c_str() + key.find('|') + 1, &w, &h) != 0) return 0;
    if (_widths.size() > kMaxRemembered) _widths.clear();
    _widths.emplace(std::move(key), w);
    return w;
}

// As with the two metrics below, the requested size stands in when there is no face, so layout
// still has a height to work with.
int Font::LineSkip(int size) {
    Face* f = At(size);
    return f ? TTF_FontLineSkip(f->font) : size;
}

int Font::LineHeight(int size) {
    Face* f = At(size);
    return f ? TTF_FontHeight(f->font) : size;
}

int Font::Ascent(int size) {
    Face* f = At(size);
    return f ? TTF_FontAscent(f->font) : size;
}

Picture Font::Render(std::string_view text, int size, bool bold, bool italic) {
    if (text.empty()) return {};
    Face* f = At(size, bold, italic);
    if (!f) return {};
    std::string s(text);
    // Drawn in white with the glyphs' coverage in alpha, which leaves the colour to whoever draws
    // the picture.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f->font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::Warning("Text could not be drawn with " + _path + ": " + TTF_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    // Released before the conversion is checked, so both outcomes free it.
    SDL_FreeSurface(rendered);
    if (!rgba) return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row may be padded: 5 pixels take 20 bytes, and with a
    // pitch of 32 the other 12 must be skipped.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(pixels.data() + static_cast<size_t>(row) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    Picture picture(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace engine
