#pragma once
#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One pixel as stored: 8 bits per channel, straight (not premultiplied) alpha.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 From(Color c);
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

// An RGBA8 image in memory, rows from the top row down as in picture files. Backends make their
// texture from it when it is first drawn and remake it after the pixels change, so a Picture can
// be decoded on any thread and drawn by any renderer.
//
// A picture opened from a file (OpenPicture) knows its size at once but keeps its file's bytes
// until something reads its pixels: a run that never draws it never pays for decoding it. Every
// pixel accessor decodes first (once, on whichever thread asks first).
class Picture {
public:
    Picture();
    // Throws std::invalid_argument for a negative or absurd size.
    Picture(int width, int height, Rgba8 fill = {});
    // rgba holds width * height * 4 bytes, top row first; throws std::invalid_argument otherwise.
    Picture(int width, int height, std::vector<uint8_t> rgba);
    // A copy is a new picture with its own identity (and its own textures).
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    ~Picture();

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    const uint8_t* Data() const {
        Decode();
        return _pixels.data();
    }
    size_t ByteSize() const { return static_cast<size_t>(_width) * _height * 4; }
    // False while the pixels are still in their file's form.
    bool Decoded() const { return !_pending.load(std::memory_order_acquire); }
    // Frees the decoded pixels of an opened picture that has not been edited, which the next read
    // decodes again from the file's bytes; for a backend that keeps its own copy once uploaded.
    // False, changing nothing, for any other picture. Not while anyone holds Data() or EditPixels().
    bool ReleasePixels() const;

    // Row 0 is the top row. Out-of-range reads give a transparent pixel; writes there are ignored.
    Rgba8 PixelAt(int column, int row) const;
    void SetPixelAt(int column, int row, Rgba8 pixel);
    // Direct access for bulk writes; counts as a change of the pixels.
    std::span<uint8_t> EditPixels();

    // Drawn with bilinear filtering when true, nearest pixel when false.
    bool Smooth() const { return _smooth; }
    void SetSmooth(bool smooth);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Identity and change count for the backends' texture caches; the liveness token expires
    // when the picture goes away, so a cache can drop its texture.
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }
    std::weak_ptr<const void> Liveness() const { return _liveness; }

private:
    friend std::shared_ptr<Picture> OpenPicture(std::vector<uint8_t> bytes, std::string_view name);
    // Turns the kept file bytes into pixels, if that has not happened yet.
    void Decode() const;
    // An edit makes the file's bytes stale.
    void ForgetFile();
    void Renew();
    int _width = 0;
    int _height = 0;
    mutable std::vector<uint8_t> _pixels;
    // The file's bytes of an opened picture, kept until its pixels are edited so that released
    // pixels can be decoded again; the mutex lets two threads ask at once.
    struct Encoded {
        std::mutex mutex;
        std::vector<uint8_t> bytes;
    };
    mutable std::unique_ptr<Encoded> _encoded;
    mutable std::atomic<bool> _pending{false};
    bool _smooth = true;
    std::string _name;
    uint64_t _id = 0;
    uint64_t _version = 0;
    std::shared_ptr<const void> _liveness;
};

// PNG (and the other formats SDL_image reads) to a picture. A bad or empty input is logged with
// the reason and answered with nullptr. name only labels the log line and the picture.
std::shared_ptr<Picture> DecodePicture(std::span<const uint8_t> bytes, std::string_view name = {});
// The same answers, but a PNG is only checked (its size read and its chunks walked, nothing
// inflated) and decoded when its pixels are first read. A PNG whose pixels then turn out not to
// decode is logged once and reads as transparent. Other formats are decoded at once.
std::shared_ptr<Picture> OpenPicture(std::vector<uint8_t> bytes, std::string_view name = {});
std::shared_ptr<Picture> LoadPictureFromFile(const std::string& path);

// PNG bytes of the picture; empty (and logged) when it cannot be encoded.
std::vector<uint8_t> EncodePng(const Picture& picture);
// Writes beside the target first and then renames, so a failed save leaves any old file intact.
bool SavePng(const Picture& picture, const std::string& path);

}  // namespace engine
