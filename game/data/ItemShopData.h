#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

// The shop catalogue, imported from the shop spreadsheet; its classes keep the spreadsheet
// importer's names and live outside the game's namespace.

enum class ItemType : int { Ball = 0, Field = 1, Trail = 2 };

enum class ItemUnlock : int { Price = 0, HitGoalGate = 1, TotalGoalScored = 2, TotalDribble = 3 };

// One catalogue row.
class ItemShopDataData {
public:
    ItemType ITEMTYPE() const { return itemtype; }
    void ITEMTYPE(ItemType value) { itemtype = value; }
    // The item's number within its kind, from 0.
    int32_t Itemid() const { return itemid; }
    void Itemid(int32_t value) { itemid = value; }
    ItemUnlock ITEMUNLOCK() const { return itemunlock; }
    void ITEMUNLOCK(ItemUnlock value) { itemunlock = value; }
    // The price in dollars for ItemUnlock::Price (0: free from the start); otherwise the count the
    // player's matching counter must reach.
    int32_t Itemprice() const { return itemprice; }
    void Itemprice(int32_t value) { itemprice = value; }

private:
    ItemType itemtype = ItemType::Ball;
    int32_t itemid = 0;
    ItemUnlock itemunlock = ItemUnlock::Price;
    int32_t itemprice = 0;
};

// The catalogue: {"SheetName": "", "WorksheetName": "", "dataArray": [{"itemtype": 0, "itemid": 0,
// "itemunlock": 0, "itemprice": 0}, ...]}.
class ItemShopData : public engine::Asset {
public:
    static constexpr const char* KindName = "ItemShopData";

    std::string SheetName;
    std::string WorksheetName;
    // The rows in catalogue order; empty when the asset has none.
    std::vector<ItemShopDataData> dataArray;

    ItemShopData() : engine::Asset(KindName) {}

    // The loader's decoder for "ItemShopData" entries; throws naming the row and member at fault.
    static std::shared_ptr<engine::Asset> Decode(const std::string& path, std::vector<uint8_t> bytes);
};
