#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace Tromlet {

// Holds the references of a mesh for the scene; nothing in the game reads them yet.
class TargetMesh : public engine::Component {
public:
    enum class MeshType : int { Mesh = 0, SkinnedMesh = 1 };

    MeshType Type = MeshType::Mesh;
    engine::Ref<engine::MeshRenderer> MeshRenderer;
    // The plain mesh's shape, which is its mesh data in our renderer.
    engine::MeshShape Mesh = engine::MeshShape::Sphere;
    // Our renderer has no skinned meshes; any renderer that stands for one goes here.
    engine::Ref<engine::Renderer> SkinnedMeshRenderer;
};

}  // namespace Tromlet
