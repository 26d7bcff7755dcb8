#pragma once
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace uitest {

// A world with an event system and one canvas on a 540 x 960 screen (scale factor 0.5, so a
// canvas unit is half a screen pixel and the canvas centre is the screen centre).
// With scriptedInput the world also has the input system, fed by `script` and polled before the
// event system, as in the game.
struct UiStage {
    explicit UiStage(engine::Vec2 screen = {540, 960}, bool scriptedInput = false)
        : events(AddEvents(world, scriptedInput, script)),
          canvasObject(world.CreateObject("Canvas")),
          canvas(canvasObject.Add<engine::Canvas>()) {
        canvas.SetScreenSize(screen);
    }

    static engine::EventSystem& AddEvents(engine::World& world, bool scriptedInput,
                                          engine::ScriptedInputSource*& script) {
        if (scriptedInput) {
            auto source = std::make_unique<engine::ScriptedInputSource>();
            script = source.get();
            world.AddSystem<engine::Input>().AddSource(std::move(source));
        }
        return world.AddSystem<engine::EventSystem>(&world);
    }

    // An object with a rectangle placed by its centre in the parent, in the parent's units.
    engine::SceneObject& Box(const std::string& name, engine::SceneObject* parent, engine::Vec2 position,
                             engine::Vec2 size, bool image = true) {
        auto& object = world.CreateObject(name, parent ? parent : &canvasObject);
        auto& rect = object.Add<engine::LayoutRect>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        if (image) object.Add<engine::UiImage>();
        return object;
    }

    void Press(engine::Vec2 p) {
        events.InjectPointer(p, true);
        events.ProcessPending();
    }
    void Release(engine::Vec2 p) {
        events.InjectPointer(p, false);
        events.ProcessPending();
    }
    void Click(engine::Vec2 p) {
        Press(p);
        Release(p);
    }
    // Down at from, moved in even steps to to, up there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            events.InjectPointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            events.ProcessPending();
        }
        Release(to);
    }

    engine::World world;
    engine::ScriptedInputSource* script = nullptr;
    engine::EventSystem& events;
    engine::SceneObject& canvasObject;
    engine::Canvas& canvas;
};

inline engine::LayoutRect& RectOf(engine::SceneObject& o) { return *o.Get<engine::LayoutRect>(); }

}  // namespace uitest
