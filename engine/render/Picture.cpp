/*
 * Holds RGBA pictures, four bytes per pixel, and converts them from and to image files.
 * OpenPicture checks a PNG's structure but keeps its bytes encoded until Decode is first needed;
 * DecodePicture and LoadPictureFromFile decode at once. _pending says that the pixels must still
 * be made from _encoded, whose mutex guards that step and ReleasePixels. An edit decodes first,
 * then drops the encoded bytes, as they no longer match. The id tells pictures apart and the
 * version counts changes, so a cache can compare both.
 */
#include "engine/render/Picture.h"

#include "engine/core/FileWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <unistd.h>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// At this limit a square picture takes 16384 * 16384 * 4 bytes, which is 1 GiB.
constexpr int kMaxSide = 16384;
// Starts at 1, which leaves 0 for a moved-from picture. Atomic, so pictures made on different
// threads get different ids.
std::atomic<uint64_t> g_nextPictureId{1};

// Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, and 1 stays at 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// Zero is allowed, since an empty picture is valid. It throws rather than logs; DecodePixels turns
// the exception into its reason text.
void CheckSize(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is outside 0.." + std::to_string(kMaxSide));
}

void InitImageLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

std::string Label(std::string_view name) { return name.empty() ? std::string("(bytes)") : std::string(name); }

// An SDL stream that appends whatever is written to a byte vector.
SDL_RWops* VectorWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the vector, which must outlive it. The callbacks are plain function
    // pointers that cannot capture, so they find the vector through this field.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
        // The PNG writer only asks where it is.
        auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
        // Writes only append, so the current position and the end are both the size. Seeking from
        // the start is refused.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(v->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
        const auto* bytes = static_cast<const uint8_t*>(data);
        v->insert(v->end(), bytes, bytes + size * count);
        // SDL expects the number of items written, not of bytes.
        return count;
    };
    // Frees the stream alone; the bytes stay with the caller.
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

}  // namespace

Rgba8 Rgba8::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Picture::Picture() { Renew(); }

Picture::Picture(int width, int height, Rgba8 fill) {
    CheckSize(width, height);
    _width = width;
    _height = height;
    _pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = fill.r;
        _pixels[i + 1] = fill.g;
        _pixels[i + 2] = fill.b;
        _pixels[i + 3] = fill.a;
    }
    Renew();
}

// Takes over the given rows; the length must match exactly, so 2 x 3 needs 24 bytes. This keeps
// the index arithmetic in PixelAt within the vector.
Picture::Picture(int width, int height, std::vector<uint8_t> rgba) {
    CheckSize(width, height);
    size_t expected = static_cast<size_t>(width) * height * 4;
    if (rgba.size() != expected)
        throw std::invalid_argument("picture of " + std::to_string(width) + " x " + std::to_string(height) + " needs " +
                                    std::to_string(expected) + " bytes, got " + std::to_string(rgba.size()));
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    Renew();
}

Picture::Picture(const Picture& other)
    : _width(other._width), _height(other._height), _pixels((other.Decode(), other._pixels)), _smooth(other._smooth),
      _name(other._name) {
    // The copy has pixels but no encoded bytes, so ReleasePixels does nothing on it. It gets its
    // own id because the two can change separately from now on.
    Renew();
}

Picture& Picture::operator=(const Picture& other) {
    if (this == &other) return *this;
    // The source is decoded before its pixels are copied, so this picture can drop its own encoded
    // bytes and be marked as not pending.
    other.Decode();
    _encoded.reset();
    _pending.store(false, std::memory_order_release);
    _width = other._width;
    _height = other._height;
    _pixels = other._pixels;
    _smooth = other._smooth;
    _name = other._name;
    Renew();
    return *this;
}

// A moved-from picture is empty and has no identity left; nothing draws it.
Picture::Picture(Picture&& other) noexcept
    : _width(std::exchange(other._width, 0)), _height(std::exchange(other._height, 0)),
      _pixels(std::move(other._pixels)), _encoded(std::move(other._encoded)),
      _pending(other._pending.exchange(false)), _smooth(other._smooth), _name(std::move(other._name)),
      _id(std::exchange(other._id, 0)), _version(other._version), _liveness(std::move(other._liveness)) {
    // A moved-from vector has unspecified contents; clearing it makes it agree with the 0 x 0
    // size.
    other._pixels.clear();
}

// Id, version and liveness token travel with the pixels, so whatever was cached for the source
// still matches here. Nothing is decoded: a pending picture stays pending in its new place.
Picture& Picture::operator=(Picture&& other) noexcept {
    if (this == &other) return *this;
    _width = std::exchange(other._width, 0);
    _height = std::exchange(other._height, 0);
    _pixels = std::move(other._pixels);
    other._pixels.clear();
    _encoded = std::move(other._encoded);
    _pending.store(other._pending.exchange(false), std::memory_order_release);
    _smooth = other._smooth;
    _name = std::move(other._name);
    _id = std::exchange(other._id, 0);
    _version = other._version;
    _liveness = std::move(other._liveness);
    return *this;
}

Picture::~Picture() = default;

// Gives the object a fresh identity. Replacing the token releases this picture's hold on the old
// one, and the version can restart at 0 because the id is new.
void Picture::Renew() {
    _id = g_nextPictureId.fetch_add(1);
    _version = 0;
    _liveness = std::make_shared<char>(0);
}

Rgba8 Picture::PixelAt(int column, int row) const {
    Decode();
    if (column < 0 || row < 0 || column >= _width || row >= _height) return {};
    // In a picture 4 wide, column 1 of row 2 starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &_pixels[(static_cast<size_t>(row) * _width + column) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Picture::SetPixelAt(int column, int row, Rgba8 pixel) {
    Decode();
    if (column < 0 || row < 0 || column >= _width || row >= _height) return;
    // Comes after Decode, which needs the file bytes, and after the range check, so a write
    // outside the picture leaves bytes and version alone.
    ForgetFile();
    uint8_t* p = &_pixels[(static_cast<size_t>(row) * _width + column) * 4];
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
    ++_version;
}

// The version rises once, here, before the caller writes anything. Later writes through a span
// that was kept are not counted, so fetch a new one for each round of edits.
std::span<uint8_t> Picture::EditPixels() {
    Decode();
    ForgetFile();
    ++_version;
    return _pixels;
}

void Picture::SetSmooth(bool smooth) {
    if (smooth == _smooth) return;
    _smooth = smooth;
    // Smoothing changes the look but not the pixels, so the version rises while the encoded bytes
    // are kept.
    ++_version;
}

namespace {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes through SDL_image into RGBA rows; false with the reason when the bytes do not decode.
bool DecodePixels(std::span<const uint8_t> bytes, Pixels& out, std::string& why) {
    if (bytes.empty()) {
        why = "no bytes to decode";
        return false;
    }
    InitImageLibrary();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The stream reads the caller's bytes in place. The 1 makes SDL_image close it, on failure
    // too.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        why = std::string("cannot decode: ") + IMG_GetError();
        return false;
    }
    bool done = false;
    // CheckSize and the allocation can throw; catching here lets the surface below be freed on
    // each path.
    try {
        CheckSize(loaded->w, loaded->h);
        out.width = loaded->w;
        out.height = loaded->h;
        out.rgba.resize(static_cast<size_t>(loaded->w) * loaded->h * 4);
        // Straight into the picture's rows where SDL can convert the decoded layout directly;
        // a palette goes through a converted surface first.
        SDL_LockSurface(loaded);
        done = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                                 SDL_PIXELFORMAT_RGBA32, out.rgba.data(), loaded->w * 4) == 0;
        SDL_UnlockSurface(loaded);
        if (!done) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            if (rgba) {
                SDL_LockSurface(rgba);
                // Copied row by row because a surface's pitch may be larger than width * 4, while
                // the picture's rows are packed.
                for (int row = 0; row < rgba->h; ++row)
                    std::memcpy(&out.rgba[static_cast<size_t>(row) * rgba->w * 4],
                                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                                static_cast<size_t>(rgba->w) * 4);
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
                done = true;
            } else {
                why = std::string("cannot convert to RGBA: ") + SDL_GetError();
            }
        }
    } catch (const std::exception& e) {
        why = e.what();
    }
    SDL_FreeSurface(loaded);
    return done;
}

// The bytes 0, 0, 1, 0 give 256. Each is widened to unsigned before the shift, so a high top byte
// cannot land in a sign bit.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const uint8_t> bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

// The size from the header, after a walk over every chunk: a file cut short, a chunk running past
// the end or a missing header, image data or end chunk is refused here, at load time, without
// inflating anything.
bool ReadPngShape(std::span<const uint8_t> bytes, int& width, int& height, std::string& why) {
    // Skips the signature. The caller must have passed IsPng, or the subtraction below could wrap
    // round.
    size_t at = 8;
    bool header = false, data = false;
    while (true) {
        // A chunk needs 4 bytes each for length, type and checksum besides its body. The position
        // never passes the end, so the difference stays valid.
        if (bytes.size() - at < 12) {
            why = "the PNG file is cut short";
            return false;
        }
        uint32_t length = BigEndian32(&bytes[at]);
        std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        // The known sizes are subtracted instead of adding to length, which could overflow. In a
        // file of 100 bytes a chunk at 33 may have a body of up to 100 - 33 - 12 = 55.
        if (length > bytes.size() - at - 12) {
            why = "a PNG chunk runs past the end of the file";
            return false;
        }
        const uint8_t* body = &bytes[at + 8];
        if (!header) {
            if (type != "IHDR" || length != 13) {
                why = "the PNG file does not start with its header";
                return false;
            }
            uint32_t w = BigEndian32(body), h = BigEndian32(body + 4);
            // Compared while still unsigned, so a value above the int range is refused and not
            // turned negative. Unlike CheckSize, this refuses 0.
            if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxSide) || h > static_cast<uint32_t>(kMaxSide)) {
                why = "picture size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1.." +
                      std::to_string(kMaxSide);
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            header = true;
        } else if (type == "IDAT") {
            data = true;
        } else if (type == "IEND") {
            if (!data) why = "the PNG file has no image data";
            return data;
        }
        // The header chunk moves the position from 8 to 8 + 12 + 13 = 33.
        at += 12 + length;
    }
}

}  // namespace

std::shared_ptr<Picture> DecodePicture(std::span<const uint8_t> bytes, std::string_view name) {
    Pixels pixels;
    std::string why;
    if (!DecodePixels(bytes, pixels, why)) {
        Log::Error("picture " + Label(name) + ": " + why);
        return nullptr;
    }
    auto picture = std::make_shared<Picture>(pixels.width, pixels.height, std::move(pixels.rgba));
    picture->SetName(std::string(name));
    return picture;
}

std::shared_ptr<Picture> OpenPicture(std::vector<uint8_t> bytes, std::string_view name) {
    // The structure check knows only PNG, so other formats are decoded right away.
    if (!IsPng(bytes)) return DecodePicture(bytes, name);
    int width = 0, height = 0;
    std::string why;
    if (!ReadPngShape(bytes, width, height, why)) {
        Log::Error("picture " + Label(name) + ": " + why);
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->_width = width;
    picture->_height = height;
    picture->_encoded = std::make_unique<Picture::Encoded>();
    picture->_encoded->bytes = std::move(bytes);
    // Set last, with release, to pair with the acquire in Decode. Width and height are already
    // usable, but the pixel vector is still empty.
    picture->_pending.store(true, std::memory_order_release);
    picture->SetName(std::string(name));
    return picture;
}

// Makes the pixels on first need and is cheap afterwards. It is const because callers see the same
// picture before and after.
void Picture::Decode() const {
    if (!_pending.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(_encoded->mutex);
    // Another thread may have finished the decoding while this one waited for the lock.
    if (!_pending.load(std::memory_order_relaxed)) return;
    Pixels pixels;
    std::string why;
    bool done = DecodePixels(_encoded->bytes, pixels, why);
    // Callers may already have used the header's size, so pixels of another shape must not replace
    // it.
    if (done && (pixels.width != _width || pixels.height != _height)) {
        why = "decoded as " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height) +
              ", not the header's " + std::to_string(_width) + " x " + std::to_string(_height);
        done = false;
    }
    if (done) {
        _pixels = std::move(pixels.rgba);
    } else {
        Log::Error("picture " + Label(_name) + ": " + why + "; it shows as transparent");
        // A failed picture still gets a full-sized buffer, so indexing stays in range. It also
        // stops being pending, so the error is not logged on each access.
        _pixels.assign(ByteSize(), 0);
    }
    // Cleared after the pixels are in place: a thread that sees false without the lock also sees
    // the finished vector.
    _pending.store(false, std::memory_order_release);
}

// Frees the decoded pixels when they can be made again from the file bytes; false if there are
// none, or if nothing is decoded yet. Pointers and spans into the pixels are invalid afterwards.
bool Picture::ReleasePixels() const {
    if (!_encoded) return false;
    std::lock_guard<std::mutex> lock(_encoded->mutex);
    if (_encoded->bytes.empty() || _pending.load(std::memory_order_relaxed)) return false;
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    std::vector<uint8_t>().swap(_pixels);
    _pending.store(true, std::memory_order_release);
    return true;
}

// Empties the bytes but keeps the holder with its mutex. From then on ReleasePixels refuses, as
// decoding again would lose the edit.
void Picture::ForgetFile() {
    if (!_encoded) return;
    std::lock_guard<std::mutex> lock(_encoded->mutex);
    std::vector<uint8_t>().swap(_encoded->bytes);
}

std::shared_ptr<Picture> LoadPictureFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("picture " + path + ": cannot open the file");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad; a real read error does.
    if (in.bad()) {
        Log::Error("picture " + path + ": cannot read the file");
        return nullptr;
    }
    return DecodePicture(bytes, path);
}

std::vector<uint8_t> EncodePng(const Picture& picture) {
    std::vector<uint8_t> out;
    if (picture.Empty()) {
        Log::Error("picture " + Label(picture.Name()) + ": an empty picture cannot be saved as PNG");
        return out;
    }
    InitImageLibrary();
    // The surface only reads the pixels; SDL's signature just lacks the const.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.Data()), picture.Width(),
                                                              picture.Height(), 32, picture.Width() * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = surface ? VectorWriter(out) : nullptr;
    // The 1 has the stream closed by the writer whether or not the encoding succeeds.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) {
        Log::Error("picture " + Label(picture.Name()) + ": cannot encode PNG: " + IMG_GetError());
        // Drops a partly written file, so an empty result means failure, which SavePng relies on.
        out.clear();
    }
    if (surface) SDL_FreeSurface(surface);
    return out;
}

bool SavePng(const Picture& picture, const std::string& path) {
    // Encoding is done in memory first, so a picture that cannot be encoded leaves the file at
    // path untouched.
    std::vector<uint8_t> bytes = EncodePng(picture);
    if (bytes.empty()) return false;
    std::string error;
    if (!WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error)) {
        Log::Error("picture: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
