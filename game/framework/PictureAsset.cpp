/*
 * Wraps a picture as a loadable asset. Decode opens bytes already in memory; ReadFile fetches them
 * from disk and passes them through Decode, so bad bytes fail the same way on both paths.
 */
#include "game/framework/PictureAsset.h"

#include <filesystem>
#include <stdexcept>

#include "engine/assets/AssetFile.h"

namespace Tromlet {

// The sprite is built from the member because the parameter has been moved from by then; this
// relies on _picture being declared before _sprite.
PictureAsset::PictureAsset(std::shared_ptr<engine::Picture> picture)
    : engine::Asset(KindName), _picture(std::move(picture)), _sprite(_picture) {
    _sprite.name = _picture->Name();
}

std::shared_ptr<engine::Asset> PictureAsset::Decode(const std::string& path, std::vector<uint8_t> bytes) {
    // The stem drops folder and extension: "art/ball.png" gives "ball".
    std::string name = std::filesystem::path(path).stem().string();
    // Only checked here; the pixels are decoded when the picture is first drawn.
    std::shared_ptr<engine::Picture> picture = engine::OpenPicture(std::move(bytes), name);
    if (!picture) throw std::runtime_error("not a picture");
    return std::make_shared<PictureAsset>(std::move(picture));
}

std::shared_ptr<PictureAsset> PictureAsset::ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!engine::ReadFileBytes(path, bytes, failure)) throw std::runtime_error(path + ": " + failure);
    return std::static_pointer_cast<PictureAsset>(Decode(path, std::move(bytes)));
}

}  // namespace Tromlet
