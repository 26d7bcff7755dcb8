#pragma once
#include "engine/core/Component.h"

namespace Tromlet {

// Opens the maker's website, the setting "application.website", in the browser. Without an
// address set it warns and does nothing.
class WebsiteButton : public engine::Component {
public:
    static constexpr const char* SettingKey = "application.website";

    void OpenWebsite();
};

}  // namespace Tromlet
