/*
 * Shares pictures by path through a mutex-guarded map of weak references. Get and the Decoder
 * function both try Find first, then read or decode with the mutex free, and hand the result to
 * Keep, which settles which copy stays. The map never keeps a picture alive by itself.
 */
#include "game/framework/PictureShelf.h"

#include <stdexcept>

#include "engine/assets/AssetFile.h"

namespace Tromlet {

PictureShelf::PictureShelf() : _store(std::make_shared<Store>()) {}

std::shared_ptr<PictureAsset> PictureShelf::Store::Find(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = pictures.find(path);
    std::shared_ptr<engine::Picture> picture = it == pictures.end() ? nullptr : it->second.lock();
    // The strong reference from lock() keeps the picture alive while a new asset is wrapped around
    // it, so callers share the picture but not the asset.
    return picture ? std::make_shared<PictureAsset>(std::move(picture)) : nullptr;
}

// Two threads may read the same file at once; the first one kept wins and the other's is dropped.
std::shared_ptr<PictureAsset> PictureShelf::Store::Keep(const std::string& path, std::shared_ptr<PictureAsset> picture) {
    std::lock_guard<std::mutex> lock(mutex);
    std::weak_ptr<engine::Picture>& slot = pictures[path];
    if (auto kept = slot.lock()) return std::make_shared<PictureAsset>(std::move(kept));
    // Reached when the path is new or its picture has expired. The sweep below cannot remove this
    // entry, since the picture parameter still holds it.
    slot = picture->GetPicture();
    // Let go of the names of files nothing shows any more, so the map does not only grow.
    for (auto it = pictures.begin(); it != pictures.end();)
        it = it->second.expired() ? pictures.erase(it) : std::next(it);
    return picture;
}

std::shared_ptr<PictureAsset> PictureShelf::Get(const std::string& path) {
    if (auto kept = _store->Find(path)) return kept;
    return _store->Keep(path, PictureAsset::ReadFile(path));
}

std::function<std::shared_ptr<engine::Asset>(const std::string&, std::vector<uint8_t>)> PictureShelf::Decoder() const {
    // Captures the store rather than this, so the function stays valid after the shelf is
    // destroyed.
    return [store = _store](const std::string& path, std::vector<uint8_t> bytes) -> std::shared_ptr<engine::Asset> {
        if (auto kept = store->Find(path)) return kept;
        return store->Keep(path, std::static_pointer_cast<PictureAsset>(PictureAsset::Decode(path, std::move(bytes))));
    };
}

int PictureShelf::Count() const {
    std::lock_guard<std::mutex> lock(_store->mutex);
    int count = 0;
    // Expired entries stay in the map until the next Keep stores a picture, so the map's size
    // could be too high.
    for (const auto& [path, picture] : _store->pictures) count += picture.expired() ? 0 : 1;
    return count;
}

}  // namespace Tromlet

namespace Tromlet {

int PictureShelf::DecodedCount() const {
    std::lock_guard<std::mutex> lock(_store->mutex);
    int count = 0;
    for (const auto& [path, picture] : _store->pictures)
        if (auto held = picture.lock()) count += held->Decoded() ? 1 : 0;
    return count;
}

}  // namespace Tromlet
