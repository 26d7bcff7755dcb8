#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {
class Font;
}

namespace Tromlet {

// A font face by address. The file in the assets is either the face itself or a small JSON
// descriptor naming a face the system provides, so that fonts packaged by the distribution are
// not copied into the game: {"system": "/usr/share/fonts/...", "package": "fonts-..."}.
class FontAsset : public engine::Asset {
public:
    static constexpr const char* KindName = "font";

    explicit FontAsset(std::string facePath) : engine::Asset(KindName), _facePath(std::move(facePath)) {}

    // Where the face's file is.
    const std::string& FacePath() const { return _facePath; }
    // The face, opened on first use on the main thread (the font library is not thread-safe).
    std::shared_ptr<engine::Font> Font() const;

    // The loader's decoder for "font" entries. Throws for a descriptor that names no readable face
    // or a file that is not a TrueType or OpenType face.
    static std::shared_ptr<engine::Asset> Decode(const std::string& path, std::vector<uint8_t> bytes);

private:
    std::string _facePath;
};

}  // namespace Tromlet
