#include "app/HouseAdItems.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

namespace kickvane {
namespace {

// One colour per item number, bright on the card's light ground.
constexpr engine::Color kPalette[] = {
    engine::Color::FromBytes(255, 196, 46), engine::Color::FromBytes(235, 64, 52),  engine::Color::FromBytes(40, 160, 240),
    engine::Color::FromBytes(60, 190, 90),  engine::Color::FromBytes(170, 90, 230), engine::Color::FromBytes(255, 128, 32),
    engine::Color::FromBytes(20, 200, 190), engine::Color::FromBytes(240, 90, 160),
};

// A member that is there but not an integer reads as missing: the game's own reading of the table
// reports a damaged row, the advertisement just leaves it out.
int IntOr(const nlohmann::json& row, const char* name, int fallback) {
    auto found = row.find(name);
    return found != row.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

}  // namespace

std::vector<engine::HouseAdItem> HouseAdItemsFromShop(const std::string& assetRoot) {
    const std::string file = assetRoot + "/data/ItemShopData.json";
    std::ifstream in(file);
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (table.is_discarded() || !table.contains("dataArray") || !table["dataArray"].is_array()) {
        engine::Log::Warning("The house advertisement shows no shop items: " + file + " cannot be read");
        return {};
    }
    std::vector<engine::HouseAdItem> items;
    for (const auto& row : table["dataArray"]) {
        if (!row.is_object()) continue;
        int type = IntOr(row, "itemtype", -1), id = IntOr(row, "itemid", 0), price = IntOr(row, "itemprice", 0);
        if (type < 0 || type > 2 || price <= 0) continue;  // the free starting items are nothing to advertise
        engine::HouseAdItem item;
        item.kind = static_cast<engine::HouseAdItem::Kind>(type);
        static const char* names[] = {"Ball skin ", "Pitch ", "Trail "};
        item.title = names[type] + std::to_string(id + 1);
        item.caption = std::to_string(price) + " $ in the Shop";
        item.color = kPalette[size_t(id) % std::size(kPalette)];
        if (item.kind == engine::HouseAdItem::Kind::Pitch) item.color = engine::Color::FromBytes(46, 160, 67);
        items.push_back(item);
    }
    // Balls, pitches and trails taking turns, rather than every ball first.
    std::vector<std::pair<int, engine::HouseAdItem>> ranked;
    int seen[3] = {0, 0, 0};
    for (const auto& item : items) ranked.push_back({seen[int(item.kind)]++, item});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    items.clear();
    for (auto& [rank, item] : ranked) items.push_back(item);
    return items;
}

}  // namespace kickvane
