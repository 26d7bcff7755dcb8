#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/AssetRoot.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetError.h"
#include "engine/core/System.h"
#include "engine/core/Task.h"
#include "engine/core/TypeName.h"

namespace engine {

class World;

// Loads assets by address, one loader per world (add it with world.AddSystem<AssetLoader>(world)).
// The file is read and decoded on a worker thread; the task completes on the main thread during a
// later frame. The loader holds every asset it handed out until it is released by address.
//
// Answers: an address the catalogue does not know, a missing file or a file that does not decode
// answer nullptr (the last two with an error line naming the address and the reason). A kind with
// no decoder, or an asset of another type than the one asked for, fails the task with AssetError.
// Overlapping loads of one address each read the file; caching is the caller's business.
class AssetLoader : public System {
public:
    // Decoders run on worker threads, so they must not touch the scene or shared state. A decoder
    // throws (or answers nullptr) for bytes it cannot read; path is the full path of the file.
    using Decoder = std::function<std::shared_ptr<Asset>(const std::string& path, std::vector<uint8_t> bytes)>;

    // The root defaults to the game's asset folder (AssetRoot).
    explicit AssetLoader(World& world, std::string root = AssetRoot::Get().string());

    const std::string& Root() const { return _root; }
    void SetRoot(std::string root) { _root = std::move(root); }

    // Reads <root>/catalogue.json into the catalogue (a short read on the calling thread, done once
    // at start-up). A file that cannot be read or is not a valid catalogue is logged as an error and
    // changes nothing.
    bool LoadCatalogue();
    // Why the last LoadCatalogue failed (with the file's path); empty after one that worked.
    const std::string& CatalogueError() const { return _catalogueError; }
    // Adds or replaces one entry; throws AssetError for an entry that could never load.
    void AddEntry(const std::string& address, std::string kind, std::string path = {});
    const AssetCatalogue& Catalogue() const { return _catalogue; }

    // "data" and "text" are registered from the start; other modules add theirs.
    void RegisterDecoder(const std::string& kind, Decoder decoder);
    bool HasDecoder(const std::string& kind) const { return _decoders.count(kind) > 0; }

    Task<std::shared_ptr<Asset>> LoadAsync(std::string address);
    // The same, checked against the expected type.
    template <class T>
    Task<std::shared_ptr<T>> LoadAsync(std::string address);

    // Drops one hold of the asset under the address; false (with a warning) when nothing is held.
    bool Release(const std::string& address);
    // Loads answered with an asset and not yet released.
    int HoldCount(const std::string& address) const;
    int ReleaseCount() const { return _releases; }
    int ReleaseCount(const std::string& address) const;

private:
    struct Decoded {
        std::shared_ptr<Asset> asset;
        std::string failure;
    };
    struct Held {
        std::shared_ptr<Asset> asset;
        int holds = 0;
        int releases = 0;
    };
    std::shared_ptr<Asset> LoadTemplate(const std::string& address);
    Task<Decoded> ReadAndDecode(std::string fullPath, Decoder decoder);
    static Decoded DecodeFile(const std::string& fullPath, const Decoder& decoder);
    void Hold(const std::string& address, std::shared_ptr<Asset> asset);

    World& _world;
    std::string _root;
    AssetCatalogue _catalogue;
    std::string _catalogueError;
    std::map<std::string, Decoder> _decoders;
    std::map<std::string, Held> _held;
    int _releases = 0;
};

template <class T>
Task<std::shared_ptr<T>> AssetLoader::LoadAsync(std::string address) {
    // A named task: temporaries of a co_await in a co_return are not safe with this compiler.
    Task<std::shared_ptr<Asset>> load = LoadAsync(address);
    std::shared_ptr<Asset> asset = co_await load;
    if (!asset) co_return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) {
        throw AssetError("asset '" + address + "' is of kind '" + asset->Kind() + "', not a " +
                         DottedTypeName<T>());
    }
    co_return typed;
}

}  // namespace engine
