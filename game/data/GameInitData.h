#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/json/JsonRecord.h"
#include "game/framework/Enum.h"

namespace Tromlet {

// The game initialisation table: which audio player plays which sounds, and the guided tutorial's
// section lengths and the steps a plain continue click does not advance.
class GameInitData : public engine::Asset {
public:
    static constexpr const char* KindName = "GameInitData";

    struct AudioStruct {
        Enum::AudioSource AudioSource = Enum::AudioSource::OneShot;
        std::vector<Enum::Sound> Sounds;
    };

    std::vector<AudioStruct> AudioTypeData;
    // Entry i is the number of steps of tutorial section i + 1.
    std::vector<int32_t> TutorialSectionStep;
    std::vector<int32_t> TutorialExcludeStepArray;

    GameInitData() : engine::Asset(KindName) {}

    // Called once the table is loaded; the table needs nothing further.
    void Initialize() {}

    // The player of the first entry that lists the sound. Throws std::out_of_range when no entry
    // does: every sound must be in the table.
    Enum::AudioSource GetAudioType(Enum::Sound sound) const;

    // The loader's decoder for "GameInitData" entries.
    static std::shared_ptr<engine::Asset> Decode(const std::string& path, std::vector<uint8_t> bytes);
};

KV_JSON_RECORD(GameInitData::AudioStruct, AudioSource, Sounds)

}  // namespace Tromlet
