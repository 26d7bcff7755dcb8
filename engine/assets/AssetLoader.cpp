/*
 * Turns an address into a held asset: the catalogue gives its kind and path, the kind picks a
 * decoder, and the file is read and decoded on a worker before a posted job hands the result back
 * to the waiting load. Templates skip the worker and only need a builder registered in the world.
 * Both routes end in the same hold table, which Release counts down. Entries and decoders must be
 * in place before a load that needs them, since both are looked up when the load runs.
 */
#include "engine/assets/AssetLoader.h"

#include <filesystem>

#include "engine/assets/AssetFile.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AssetLoader::AssetLoader(World& world, std::string root) : _world(world), _root(std::move(root)) {
    RegisterDecoder(DataAsset::KindName, &DataAsset::Decode);
    RegisterDecoder(TextAsset::KindName, &TextAsset::Decode);
}

bool AssetLoader::LoadCatalogue() {
    std::string path = (std::filesystem::path(_root) / "catalogue.json").string();
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!ReadFileBytes(path, bytes, failure)) {
        _catalogueError = "the asset catalogue " + path + " was not read: " + failure;
        Log::Error("Asset catalogue " + path + " was not read: " + failure);
        return false;
    }
    try {
        // Parse finishes before Merge starts, so a throw leaves the catalogue as it was. Entries
        // added earlier in code survive unless the file has the same address.
        _catalogue.Merge(AssetCatalogue::Parse(BytesAsText(bytes)));
        _catalogueError.clear();
        return true;
    } catch (const std::exception& e) {
        _catalogueError = "the asset catalogue " + path + " is not valid: " + e.what();
        Log::Error("Asset catalogue " + path + " is not valid: " + e.what());
        return false;
    }
}

void AssetLoader::AddEntry(const std::string& address, std::string kind, std::string path) {
    _catalogue.AddEntry(address, CatalogueEntry{std::move(kind), std::move(path)});
}

void AssetLoader::RegisterDecoder(const std::string& kind, Decoder decoder) {
    // A later registration for the same kind replaces the earlier one, including the two made in
    // the constructor.
    _decoders[kind] = std::move(decoder);
}

Task<std::shared_ptr<Asset>> AssetLoader::LoadAsync(std::string address) {
    const CatalogueEntry* entry = _catalogue.Find(address);
    if (!entry) {
        // Not an error of the loader: the caller decides what a miss means and logs it.
        co_return nullptr;
    }
    if (entry->kind == TemplateAsset::KindName) co_return LoadTemplate(address);
    auto decoder = _decoders.find(entry->kind);
    if (decoder == _decoders.end()) {
        throw AssetError("asset '" + address + "' is of kind '" + entry->kind + "', which has no decoder");
    }
    // Copied before the first suspension: the entry may be replaced while the file is read.
    std::string path = entry->path;
    std::string fullPath = (std::filesystem::path(_root) / path).string();
    Task<Decoded> work = ReadAndDecode(fullPath, decoder->second);
    Decoded decoded = co_await work;
    if (!decoded.asset) {
        Log::Error("Asset '" + address + "' did not load from " + path + ": " + decoded.failure);
        co_return nullptr;
    }
    // Reached only with an asset, so failed loads add no hold and need no Release.
    Hold(address, decoded.asset);
    co_return decoded.asset;
}

std::shared_ptr<Asset> AssetLoader::LoadTemplate(const std::string& address) {
    if (!_world.HasTemplate(address)) {
        Log::Error("Asset '" + address + "' is a template, but no builder is registered under its address");
        return nullptr;
    }
    auto asset = std::make_shared<TemplateAsset>(address);
    Hold(address, asset);
    return asset;
}

Task<AssetLoader::Decoded> AssetLoader::ReadAndDecode(std::string fullPath, Decoder decoder) {
    TaskSource<Decoded> source;
    World* world = &_world;
    // The job captures the world and its own path and decoder, not the loader, so a decoder
    // replaced meanwhile does not affect a read under way.
    world->Workers().Submit([world, source, fullPath = std::move(fullPath), decoder = std::move(decoder)]() mutable {
        auto decoded = std::make_shared<Decoded>(DecodeFile(fullPath, decoder));
        // The result is set from a posted job rather than here, so the awaiting load does not
        // resume on the worker.
        world->Jobs().Post([source, decoded]() mutable { source.SetResult(std::move(*decoded)); });
    });
    return source.GetTask();
}

AssetLoader::Decoded AssetLoader::DecodeFile(const std::string& fullPath, const Decoder& decoder) {
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!ReadFileBytes(fullPath, bytes, failure)) return {nullptr, failure};
    // Every exception becomes a failure text: one that escaped would skip the post that completes
    // the task, and the load would keep waiting.
    try {
        std::shared_ptr<Asset> asset = decoder(fullPath, std::move(bytes));
        if (!asset) return {nullptr, "the decoder answered nothing"};
        return {std::move(asset), {}};
    } catch (const std::exception& e) {
        return {nullptr, e.what()};
    } catch (...) {
        return {nullptr, "the decoder failed"};
    }
}

// Two loads of one address give holds = 2, with the table keeping the later asset. The first
// Release leaves 1; the second reaches 0 and drops the table's pointer, while callers' own
// pointers stay valid.
void AssetLoader::Hold(const std::string& address, std::shared_ptr<Asset> asset) {
    Held& held = _held[address];
    held.asset = std::move(asset);
    ++held.holds;
}

bool AssetLoader::Release(const std::string& address) {
    auto it = _held.find(address);
    // The entry outlives its last hold to keep its release count, so finding it does not prove
    // that something is held.
    if (it == _held.end() || it->second.holds == 0) {
        Log::Warning("Release of asset '" + address + "', which is not held");
        return false;
    }
    Held& held = it->second;
    ++held.releases;
    ++_releases;
    if (--held.holds == 0) held.asset.reset();
    return true;
}

int AssetLoader::HoldCount(const std::string& address) const {
    auto it = _held.find(address);
    return it == _held.end() ? 0 : it->second.holds;
}

int AssetLoader::ReleaseCount(const std::string& address) const {
    auto it = _held.find(address);
    return it == _held.end() ? 0 : it->second.releases;
}

}  // namespace engine
