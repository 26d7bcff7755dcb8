#pragma once
#include <optional>
#include <string>

#include "engine/json/JsonRecord.h"

namespace Tromlet {

// This installation's settings: volumes, language, the server session token and the answer to
// the data-consent question. The member names are the save format's keys.
class DeviceData {
public:
    // The platform's system-language number for English.
    static constexpr int EnglishLanguage = 10;

    // An empty record, to be filled by reading a stored one.
    DeviceData() = default;

    float BGM = 0;
    float SFX = 0;
    int Language = 0;
    std::string ServerToken;
    // None until the player has been asked.
    std::optional<bool> IsConsentData;

    // Full volumes, English, no token, consent not asked.
    void SetDefault();

    bool operator==(const DeviceData&) const = default;
};

KV_JSON_RECORD(DeviceData, BGM, SFX, Language, ServerToken, IsConsentData)

}  // namespace Tromlet
