/*
 * Builds the initialisation table from its JSON bytes and looks up the audio player for a sound.
 * Decode fills a new asset member by member, and GetAudioType later searches the lists it read.
 */
#include "game/data/GameInitData.h"

#include <algorithm>
#include <stdexcept>

#include "game/framework/DataTable.h"

namespace Tromlet {

Enum::AudioSource GameInitData::GetAudioType(Enum::Sound sound) const {
    // No index is kept: the lists are scanned again on each call, in table order.
    for (const AudioStruct& entry : AudioTypeData)
        if (std::find(entry.Sounds.begin(), entry.Sounds.end(), sound) != entry.Sounds.end()) return entry.AudioSource;
    throw std::out_of_range("the audio table lists no player for the sound " + Enum::Name(sound));
}

std::shared_ptr<engine::Asset> GameInitData::Decode(const std::string&, std::vector<uint8_t> bytes) {
    engine::JsonValue table = ParseTable(bytes);
    auto data = std::make_shared<GameInitData>();
    ReadMember(table, "AudioTypeData", data->AudioTypeData);
    ReadMember(table, "TutorialSectionStep", data->TutorialSectionStep);
    ReadMember(table, "TutorialExcludeStepArray", data->TutorialExcludeStepArray);
    return data;
}

}  // namespace Tromlet
