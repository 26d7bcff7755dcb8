#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "game/framework/PictureAsset.h"

namespace Tromlet {

// One copy of each picture file while anything still shows it: every scene builder and every
// load of the same file gets the same picture, so it is decoded once and has one texture. A file
// nothing holds any more is read again when next asked for. Safe to use from the loader's workers.
class PictureShelf : public engine::System {
public:
    PictureShelf();

    // The picture of the file at path (a full path); throws as PictureAsset::ReadFile does.
    std::shared_ptr<PictureAsset> Get(const std::string& path);
    // The loader's decoder for "picture" entries, answering from the shelf where it can; it keeps
    // the shelf alive, so it may outlive this system on a worker.
    std::function<std::shared_ptr<engine::Asset>(const std::string&, std::vector<uint8_t>)> Decoder() const;
    // Pictures on the shelf that something still holds, and how many of them have their pixels
    // decoded (a picture not drawn yet, or back on the GPU alone, has not).
    int Count() const;
    int DecodedCount() const;

private:
    struct Store {
        std::mutex mutex;
        // The pictures themselves: sprites and materials hold those, not the asset around them.
        std::map<std::string, std::weak_ptr<engine::Picture>> pictures;
        std::shared_ptr<PictureAsset> Find(const std::string& path);
        std::shared_ptr<PictureAsset> Keep(const std::string& path, std::shared_ptr<PictureAsset> picture);
    };
    std::shared_ptr<Store> _store;
};

}  // namespace Tromlet
