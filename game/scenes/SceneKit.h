#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Picture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace Tromlet::Kit {

// What the round's scene builders share: pictures that may not be there yet, and the few shapes
// of objects the pitch and the screens are made of.

// The catalogue's picture at address, or none (quietly) when the catalogue has no such entry:
// the scene then shows its plain-colour stand-in.
engine::Sprite OptionalSprite(engine::World& world, const std::string& address, float pixelsPerUnit = 100);
std::shared_ptr<const engine::Picture> OptionalPicture(engine::World& world, const std::string& address);

// A child of parent at a local position.
engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, engine::Vec3 local = {});

// A flat sprite of the given world size lying on the pitch, on its own child object (so the
// sprite's scale never reaches a collider). Without a picture, a quad of the stand-in colour.
engine::SceneObject& FlatPicture(engine::World& world, engine::SceneObject& parent, const std::string& name,
                                 const std::string& address, engine::Vec2 worldSize, engine::Color standIn,
                                 engine::Vec3 local = {});

// A UI rectangle anchored at anchor (0..1 of the parent) with its centre at position.
engine::LayoutRect& Rect(engine::SceneObject& object, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
engine::UiImage& Image(engine::World& world, engine::SceneObject& parent, const std::string& name,
                       const std::string& address, engine::Color standIn, engine::Vec2 anchor, engine::Vec2 position,
                       engine::Vec2 size);
engine::Label& Text(engine::SceneObject& parent, const std::string& name, const std::string& text, int size,
                    engine::Color color, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box);
// A button with its picture (or a rounded stand-in colour) and, when caption is not empty, the
// phrase of that key (or fallback before the phrases are read) drawn over it.
engine::Button& Button(engine::World& world, engine::SceneObject& parent, const std::string& name,
                       const std::string& address, engine::Color standIn, engine::Vec2 anchor, engine::Vec2 position,
                       engine::Vec2 size, const std::string& captionKey = {}, const std::string& fallback = {},
                       int captionSize = 48);

// Puts a title or number label in the display face (other labels keep the text face).
engine::Label& Display(engine::Label& label);

// The phrase of key, or fallback while no phrase table is loaded.
std::string Phrase(const std::string& key, const std::string& fallback);

}  // namespace Tromlet::Kit
