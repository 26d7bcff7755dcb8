#pragma once
#include "engine/core/Component.h"

namespace Tromlet {

// The goal-mouth bar: marks that a body touched it since the last kick (every kick clears the
// mark), sounds, and counts the hit in the player record.
class CrossBar : public engine::Component {
public:
    bool hitcrossbar = false;

    void OnEnterContact(const engine::Contact& contact) override;
};

// The rest of the goal frame (sides and back): only the sound.
class CrossbarSound : public engine::Component {
public:
    void OnEnterContact(const engine::Contact& contact) override;
};

}  // namespace Tromlet
