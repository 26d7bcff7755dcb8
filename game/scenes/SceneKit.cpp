/*
 * Builds the small scene objects that make up the pitch and the screens, and keeps them usable
 * when artwork is missing. Picture lookups go from a catalogue address through OptionalPicture to
 * OptionalSprite, whose result callers test with Valid() to choose between the picture and a plain
 * colour. World objects are placed by a local position, interface objects by Rect. Button is
 * layered on Image and Text, so changes to those two reach buttons as well.
 */
#include "game/scenes/SceneKit.h"

#include "game/data/DataStatic.h"
#include "game/framework/Theme.h"

#include <exception>
#include <filesystem>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/PictureAsset.h"
#include "game/popups/Translate.h"
#include "game/scenes/ScenePictures.h"

namespace Tromlet::Kit {

// Returns null in two ways: silently when there is no loader, no entry or an entry of another
// kind, and with a logged error when a listed picture throws while loading. Neither case stops the
// scene from being built.
std::shared_ptr<const engine::Picture> OptionalPicture(engine::World& world, const std::string& address) {
    auto* loader = world.GetSystem<engine::AssetLoader>();
    const engine::CatalogueEntry* entry = loader ? loader->Catalogue().Find(address) : nullptr;
    if (!entry || entry->kind != PictureAsset::KindName) return nullptr;
    try {
        // The loader needs no second null check here, because without one entry is null and the
        // function has already returned.
        auto picture = ReadScenePicture(world, (std::filesystem::path(loader->Root()) / entry->path).string());
        return picture->GetSprite().GetPicture();
    } catch (const std::exception& e) {
        engine::Log::Error("The picture '" + address + "' did not load: " + e.what());
        return nullptr;
    }
}

engine::Sprite OptionalSprite(engine::World& world, const std::string& address, float pixelsPerUnit) {
    auto picture = OptionalPicture(world, address);
    if (!picture || picture->Empty()) return {};
    engine::Sprite sprite(picture, pixelsPerUnit);
    sprite.name = address;
    return sprite;
}

engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, engine::Vec3 local) {
    engine::SceneObject& object = parent.GetScene().Create(name, &parent);
    object.GetTransform().SetLocalPosition(local);
    return object;
}

engine::SceneObject& FlatPicture(engine::World& world, engine::SceneObject& parent, const std::string& name,
                                 const std::string& address, engine::Vec2 worldSize, engine::Color standIn,
                                 engine::Vec3 local) {
    engine::SceneObject& object = Child(parent, name, local);
    engine::Sprite sprite = OptionalSprite(world, address);
    if (sprite.Valid()) {
        engine::Vec2 natural = sprite.WorldSize();
        // The scale is wanted size over natural size: a sprite 2 units wide asked to span 10 gets
        // an x scale of 5. The picture's height goes to z because the pitch lies in the x-z plane.
        object.GetTransform().SetLocalScale({worldSize.x / natural.x, 1, worldSize.y / natural.y});
        object.Add<engine::SpriteRenderer>().sprite = sprite;
    } else {
        object.GetTransform().SetLocalScale({worldSize.x, 1, worldSize.y});
        auto& quad = object.Add<engine::MeshRenderer>();
        quad.shape = engine::MeshShape::Quad;
        quad.material.color = standIn;
    }
    return object;
}

engine::LayoutRect& Rect(engine::SceneObject& object, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::LayoutRect* rect = object.Get<engine::LayoutRect>();
    // Reuses a rect already on the object, so calling this again repositions it instead of adding
    // a second one.
    if (!rect) rect = &object.Add<engine::LayoutRect>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

engine::UiImage& Image(engine::World& world, engine::SceneObject& parent, const std::string& name,
                       const std::string& address, engine::Color standIn, engine::Vec2 anchor, engine::Vec2 position,
                       engine::Vec2 size) {
    engine::SceneObject& object = parent.GetScene().Create(name, &parent);
    Rect(object, anchor, position, size);
    auto& image = object.Add<engine::UiImage>();
    // Plain images ignore touches so they don't block controls beneath them; Button switches this
    // back on for its own face.
    image.raycastTarget = false;
    if (!address.empty()) image.sprite = OptionalSprite(world, address);
    if (image.sprite.Valid()) {
        image.preserveAspect = true;
    } else {
        image.color = standIn;
    }
    return image;
}

engine::Label& Text(engine::SceneObject& parent, const std::string& name, const std::string& text, int size,
                    engine::Color color, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box) {
    engine::SceneObject& object = parent.GetScene().Create(name, &parent);
    Rect(object, anchor, position, box);
    auto& label = object.Add<engine::Label>();
    label.SetText(text);
    label.SetFontSize(size);
    // Long text shrinks to fit its box, down to half the size by integer division: 48 may drop to
    // 24, and 49 also to 24.
    label.SetBestFit(true, size / 2, size);
    label.SetAlignment(engine::TextAlignment::MiddleCenter);
    label.color = color;
    label.raycastTarget = false;
    return label;
}

// Hands back the same label, so the call can wrap Text directly.
engine::Label& Display(engine::Label& label) {
    DataStatic::UseDisplayFace(label);
    return label;
}

std::string Phrase(const std::string& key, const std::string& fallback) {
    // An empty key skips the lookup, and an empty translation is treated like a missing one.
    std::string phrase = key.empty() ? std::string{} : Translate(key);
    return phrase.empty() ? fallback : phrase;
}

// The caption colour is chosen from standIn even when a picture is shown, so standIn should be
// about as bright as the picture.
engine::Button& Button(engine::World& world, engine::SceneObject& parent, const std::string& name,
                       const std::string& address, engine::Color standIn, engine::Vec2 anchor, engine::Vec2 position,
                       engine::Vec2 size, const std::string& captionKey, const std::string& fallback,
                       int captionSize) {
    engine::UiImage& image = Image(world, parent, name, address, standIn, anchor, position, size);
    image.raycastTarget = true;
    auto& button = image.Owner().Add<engine::Button>();
    button.targetGraphic = &image;
    if (!captionKey.empty() || !fallback.empty()) {
        // White on a dark face, ink on a bright one: whichever reads better.
        engine::Label& caption = Text(image.Owner(), "Caption", Phrase(captionKey, fallback), captionSize,
                                      Theme::TextOn(standIn), {0.5f, 0.5f}, {0, 0}, size * 0.9f);
        caption.Owner().Get<engine::LayoutRect>()->Stretch();
    }
    return button;
}

}  // namespace Tromlet::Kit
