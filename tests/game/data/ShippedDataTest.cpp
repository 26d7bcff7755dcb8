/*
 * Decodes the real JSON tables from the asset folder with the game's own decoders and checks their
 * contents against what the code relies on. Read fetches the bytes and Table hands them to the
 * decoder of the wanted type. The tests then tie tables to each other and to the enumerations:
 * shop rows feed a new player's unlock lists, and the tutorial's step counts yield the phrase keys
 * that the English text must hold.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "game/data/GameInitData.h"
#include "game/data/ItemShopData.h"
#include "game/data/UserData.h"
#include "game/framework/Enum.h"
#include "game/framework/SceneData.h"

// The tables the game ships with, read from the asset folder: the shop's row order, the audio
// table's cover of every sound, and the phrases the game asks for.
namespace {

using Tromlet::Enum;

// The path is relative to KV_ASSET_DIR. A file that cannot be opened gives an empty vector here,
// not an error. Binary mode keeps the bytes as they are on platforms that translate line ends.
std::vector<uint8_t> Read(const std::string& relative) {
    std::ifstream in(std::filesystem::path(KV_ASSET_DIR) / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class T>
std::shared_ptr<T> Table(const std::string& relative) {
    // The cast is unchecked and relies on T::Decode returning a T.
    return std::static_pointer_cast<T>(T::Decode(relative, Read(relative)));
}

TEST(ShippedDataTest, TheShopListsBallsThenPitchesThenTrailsAsTheShopPagesThem) {
    auto shop = Table<ItemShopData>("data/ItemShopData.json");
    const auto& rows = shop->dataArray;
    // This must stop the test on failure, because the rows up to index 14 are read below.
    ASSERT_EQ(rows.size(), 15u);
    struct Expect {
        size_t first, last;
        ItemType type;
    } kinds[] = {{0, 7, ItemType::Ball}, {8, 9, ItemType::Field}, {10, 14, ItemType::Trail}};
    // Item numbers restart at 0 for each kind: row 9 is the second pitch, so its item number is 9
    // - 8 = 1.
    for (const Expect& kind : kinds) {
        for (size_t r = kind.first; r <= kind.last; ++r) {
            EXPECT_EQ(rows[r].ITEMTYPE(), kind.type) << "row " << r;
            EXPECT_EQ(rows[r].Itemid(), static_cast<int>(r - kind.first)) << "row " << r;
            // Balls 5 to 7 are unlocked by a goal, not bought. For them the price column holds the
            // target to reach, which is why the price checks below cover them too.
            bool quest = kind.type == ItemType::Ball && r >= 5;
            EXPECT_EQ(rows[r].ITEMUNLOCK() == ItemUnlock::Price, !quest) << "row " << r;
            // Only the first item of each kind is free; every target is within reach.
            EXPECT_EQ(rows[r].Itemprice() == 0, r == kind.first) << "row " << r;
            EXPECT_LE(rows[r].Itemprice(), 2000) << "row " << r;
        }
    }
    EXPECT_EQ(rows[5].ITEMUNLOCK(), ItemUnlock::HitGoalGate);
    EXPECT_EQ(rows[6].ITEMUNLOCK(), ItemUnlock::TotalGoalScored);
    EXPECT_EQ(rows[7].ITEMUNLOCK(), ItemUnlock::TotalDribble);

    // A new player owns item 0 of each kind and nothing else.
    Tromlet::UserData::Catalogue catalogue{8, 2, 5, {}};
    // The counts 8, 2 and 5 set above must match the row ranges checked earlier, since only the
    // rows are copied here.
    for (const auto& row : rows) catalogue.Rows.push_back({row.ITEMTYPE(), row.Itemid(), row.Itemprice()});
    Tromlet::UserData player("", catalogue);
    EXPECT_EQ(player.IsBallUnlock, (std::vector<bool>{true, false, false, false, false, false, false, false}));
    EXPECT_EQ(player.isFieldUnlock, (std::vector<bool>{true, false}));
    EXPECT_EQ(player.isTrailUnlock, (std::vector<bool>{true, false, false, false, false}));
}

TEST(ShippedDataTest, EverySoundHasAPlayerAndTheMusicHasTheMusicPlayer) {
    auto init = Table<Tromlet::GameInitData>("data/GameInitData.json");
    for (Enum::Sound sound : Enum::Values<Enum::Sound>()) {
        // GetAudioType throws for a sound that no entry lists. The loop goes on after a failure,
        // so one run names every sound left out.
        EXPECT_NO_THROW(init->GetAudioType(sound)) << Enum::Name(sound);
    }
    EXPECT_EQ(init->GetAudioType(Enum::Sound::MainBGM), Enum::AudioSource::BGM);
    EXPECT_FALSE(init->TutorialSectionStep.empty());

    auto scenes = Table<Tromlet::SceneData>("data/SceneData.json");
    for (Enum::Scene scene : Enum::Values<Enum::Scene>()) EXPECT_EQ(scenes->Dictionary.count(scene), 1u);
}

TEST(ShippedDataTest, TheEnglishTableHasEveryPhraseTheGameAsksFor) {
    auto bytes = Read("text/English.json");
    engine::PhraseMap phrases = engine::TextAsset::ParsePhrases(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> keys{"Popup/Ok", "Popup/Yes", "Popup/No", "Popup/YouGet", "Ads/NoFill",
                                  "PopupTitle/NotLoginPlayServices", "Popup/SomeFeatureDisable",
                                  "Consent/AskConsent", "Consent/OptOutQuestion", "Consent/OptOutQuestionTitle",
                                  "PopupTitle/Shop/NotEnoughMoney", "Popup/Shop/NotEnoughMoney",
                                  "PopupTitle/Shop/ObjectiveNotFinished", "Popup/Shop/ObjectiveNotFinished",
                                  "Game/Hours", "Game/Minutes", "Game/Seconds"};
    // The popups' phrase texts come in pairs of title and text.
    for (const char* phrase : {"ExitGame", "NoPlayServices", "NotLogin", "NoConnection", "RequestError",
                               "ServerLoginError", "Ads/NoFill"}) {
        // "Ads/NoFill" becomes "PopupTitle/Ads/NoFill" and "Popup/Ads/NoFill" here, two keys apart
        // from the bare "Ads/NoFill" in the list above.
        keys.push_back(std::string("PopupTitle/") + phrase);
        keys.push_back(std::string("Popup/") + phrase);
    }
    auto init = Table<Tromlet::GameInitData>("data/GameInitData.json");
    // Sections count from 0 in the table but from 1 in the keys, and steps count from 1. A first
    // section of 3 steps gives Tutorial/1001 to Tutorial/1003, and the second section starts at
    // Tutorial/2001.
    for (size_t section = 0; section < init->TutorialSectionStep.size(); ++section)
        for (int pace = 1; pace <= init->TutorialSectionStep[section]; ++pace)
            keys.push_back("Tutorial/" + std::to_string((section + 1) * 1000 + pace));

    for (const std::string& key : keys) {
        auto found = phrases.find(key);
        // The test has to stop on a missing key, as the next line reads through the iterator.
        ASSERT_NE(found, phrases.end()) << key;
        EXPECT_FALSE(found->second.empty()) << key;
    }
    // A text that lost its placeholder would still pass the check for empty phrases, so the two
    // are looked for by name.
    EXPECT_NE(phrases.at("Popup/RequestError").find("{err}"), std::string::npos);
    EXPECT_NE(phrases.at("Consent/AskConsent").find("{name}"), std::string::npos);
}

}  // namespace
