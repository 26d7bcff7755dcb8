/*
 * Passes consent answers and custom events to the analytics service of the current world. An event
 * is built up by Set calls, which return the object so that they can be chained, and goes out with
 * Send; the static Send covers events with a single parameter. Each call looks the service up
 * again, and without one it does nothing beyond the warning.
 */
#include "game/data/AnalyticsData.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsService.h"

namespace Tromlet {

engine::AnalyticsService* AnalyticsData::Service() {
    engine::World* world = engine::World::Current();
    engine::AnalyticsService* service = world ? world->GetSystem<engine::AnalyticsService>() : nullptr;
    if (!service) engine::Log::Warning("No analytics service is running");
    return service;
}

void AnalyticsData::OnApplicationStart() {
    if (auto* service = Service()) service->SetInitializeOnStartup(false);
}

void AnalyticsData::SetConsent(bool isConsent) {
    engine::AnalyticsService* service = Service();
    if (!service) return;
    // Only a yes starts the service, and it does so before the switches are set; a no just turns
    // the switches off.
    if (isConsent) service->Initialize();
    service->SetCollectionEnabled(isConsent);
    service->SetDeviceStatsEnabled(isConsent);
    service->SetPerformanceReportingEnabled(isConsent);
}

void AnalyticsData::Send(const std::string& eventName, const std::string& parameterName, float value) {
    if (auto* service = Service()) service->CustomEvent(eventName, {{parameterName, value}});
}

AnalyticsData::AnalyticsData(Enum::AnalyticsEvent eventKey) : _eventKey(Enum::Name(eventKey)) {}

AnalyticsData& AnalyticsData::Set(std::initializer_list<std::string> keys, float value) {
    return Set(std::vector<std::string>(keys), value);
}

AnalyticsData& AnalyticsData::Set(const std::vector<std::string>& keys, float value) {
    std::string name;
    // The keys "shop" and "ball" give "shop:ball"; an empty list gives an empty name, which can
    // also be used only once.
    for (size_t i = 0; i < keys.size(); ++i) name += (i ? ":" : "") + keys[i];
    bool taken = std::any_of(_analyticsDictionary.begin(), _analyticsDictionary.end(),
                             [&](const auto& parameter) { return parameter.first == name; });
    // Thrown before anything is added, so the event keeps the parameters it had.
    if (taken) throw std::invalid_argument("The event " + _eventKey + " already has the parameter " + name);
    _analyticsDictionary.emplace_back(std::move(name), value);
    return *this;
}

void AnalyticsData::Send() const {
    if (auto* service = Service()) service->CustomEvent(_eventKey, _analyticsDictionary);
}

}  // namespace Tromlet
