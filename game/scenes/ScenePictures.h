#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {
class World;
}

namespace Tromlet {

class PictureAsset;

// The picture file at path (a full path), from the world's picture shelf when it has one, so
// scenes share one copy; throws as PictureAsset::ReadFile does.
std::shared_ptr<PictureAsset> ReadScenePicture(engine::World& world, const std::string& path);

// The picture at a catalogue address as a sprite, read at once: scene and template builders run
// synchronously and their few pictures are small. A missing picture is logged and gives an empty
// sprite, so the image shows as a plain rectangle of its colour.
engine::Sprite ScenePicture(engine::World& world, const std::string& address);

}  // namespace Tromlet
