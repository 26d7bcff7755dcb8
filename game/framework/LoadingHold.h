#pragma once
#include <optional>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

// The holds on a shared loading indicator. Several owners show the full-screen indicator (the
// request client, the advertisements, the login on the game screen, scene changes); each puts up
// and takes down only its own hold, and the indicator is visible while any hold is up, so no
// owner hides an indicator another still needs.
class LoadingHold : public engine::Component {
public:
    enum class Owner { Request, Ads, Login, Scene };

    // Puts owner's hold on indicator up or down (once each: a second Set is no change) and shows
    // the indicator exactly while a hold is up. Nothing for a missing indicator.
    static void Set(engine::SceneObject* indicator, Owner owner, bool held);
    static bool IsHeld(const engine::SceneObject* indicator, Owner owner);
    // While the advertisements alone hold it, the indicator's spinner stands low on the screen and
    // smaller, in the strip under the result card's Home and Retry captions (the lowest words of
    // the card, 220 reference pixels up), whose button asked for the advertisement. Turning, the
    // spinner's square reaches out to 1.41 times its side.
    static constexpr float kLowSpinnerY = 110;     // reference pixels up from the bottom
    static constexpr float kLowSpinnerSize = 110;  // reference pixels a side

private:
    void PlaceSpinner();
    std::set<Owner> _holds;
    // The spinner's own size, taken before it is first made small.
    std::optional<engine::Vec2> _fullSize;
};

}  // namespace Tromlet
