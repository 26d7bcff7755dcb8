#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Picture.h"
#include "engine/render/Sprite.h"

namespace Tromlet {

// A picture by address (PNG), with the whole picture as its sprite. Its pixels stay in the file's
// form until the picture is first drawn (see engine::OpenPicture).
class PictureAsset : public engine::Asset {
public:
    static constexpr const char* KindName = "picture";

    explicit PictureAsset(std::shared_ptr<engine::Picture> picture);

    const std::shared_ptr<engine::Picture>& GetPicture() const { return _picture; }
    const engine::Sprite& GetSprite() const { return _sprite; }

    // The loader's decoder for "picture" entries; throws for bytes that are not a picture.
    static std::shared_ptr<engine::Asset> Decode(const std::string& path, std::vector<uint8_t> bytes);
    // The same, read on the calling thread, for scene builders that need a picture at once.
    static std::shared_ptr<PictureAsset> ReadFile(const std::string& path);

private:
    std::shared_ptr<engine::Picture> _picture;
    engine::Sprite _sprite;
};

}  // namespace Tromlet
