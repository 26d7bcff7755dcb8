#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tromlet {

// Ends the process on Android when the application's life ends, so that no purchase service
// keeps it alive in the background. One instance is kept across scenes; later ones remove
// their own objects.
class IapApplicationQuitTempFix : public engine::Component {
public:
    static inline engine::Ref<IapApplicationQuitTempFix> Instance;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    // Whether this one is the kept instance; the handle above reads empty once it is destroyed.
    bool _isInstance = false;
};

}  // namespace Tromlet
