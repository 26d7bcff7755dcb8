#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/Enum.h"
#include "game/framework/Manager.h"

namespace Tromlet::Helper {

// One asset of type U per value of the enumeration T, at the address strFunction(value): the
// values in ascending order and the assets in the same order. Every load is started before any is
// awaited; a failed load gives nullptr in its place, a failing one fails the whole once all are done.
template <class T, class U>
engine::Task<std::pair<std::vector<T>, std::vector<std::shared_ptr<U>>>> GetObjectTypesFromEnumAsync(
    std::function<std::string(T)> strFunction) {
    AddressableManager& addressable = *Manager::GetInstance()->Addressable;
    std::vector<T> values = Enum::Values<T>();
    std::sort(values.begin(), values.end());
    std::vector<engine::Task<std::shared_ptr<U>>> loads;
    loads.reserve(values.size());
    for (T value : values) loads.push_back(addressable.LoadAssetAsync<U>(strFunction(value)));
    engine::Task<std::vector<std::shared_ptr<U>>> all = engine::WhenAll(std::move(loads));
    std::vector<std::shared_ptr<U>> assets = co_await all;
    co_return std::make_pair(std::move(values), std::move(assets));
}

// The same assets as a map by value.
template <class T, class U>
engine::Task<std::map<T, std::shared_ptr<U>>> BuildDictionaryTypesFromEnumAsync(
    std::function<std::string(T)> strFunction) {
    engine::Task<std::pair<std::vector<T>, std::vector<std::shared_ptr<U>>>> load =
        GetObjectTypesFromEnumAsync<T, U>(std::move(strFunction));
    auto [values, assets] = co_await load;
    std::map<T, std::shared_ptr<U>> byValue;
    for (size_t i = 0; i < values.size(); ++i) byValue[values[i]] = assets[i];
    co_return byValue;
}

}  // namespace Tromlet::Helper
