#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Tromlet {

// A fixed caption of a popup template, looked up each time the popup's content is shown: the
// templates are built before the phrase table is read.
class PopupPhrase : public engine::Component {
public:
    std::string Key;

protected:
    void OnEnabled() override;
};

}  // namespace Tromlet
