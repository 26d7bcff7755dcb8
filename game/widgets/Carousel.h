#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

// Shows one of several objects; the first from the first frame on.
class Carousel : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> Targets;

    // An index outside the targets hides them all.
    void SetCarousel(int index);
    int Index() const { return _index; }

protected:
    void OnFirstFrame() override { SetCarousel(0); }

private:
    int _index = 0;
};

}  // namespace Tromlet
