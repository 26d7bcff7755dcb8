#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/Enum.h"

namespace engine {
class AnalyticsService;
}

namespace Tromlet {

// The game's link to the analytics service: collection waits for the player's data consent and
// follows every consent answer; a custom event is a name with numeric parameters.
class AnalyticsData {
public:
    // Run once when the application starts, before the first scene loads: the service must not
    // start collecting on its own.
    static void OnApplicationStart();
    // Consent continues the postponed start; either answer sets all three collection switches.
    static void SetConsent(bool isConsent);
    static void Send(const std::string& eventName, const std::string& parameterName, float value);

    explicit AnalyticsData(Enum::AnalyticsEvent eventKey);

    const std::string& EventKey() const { return _eventKey; }
    const std::vector<std::pair<std::string, float>>& Parameters() const { return _analyticsDictionary; }

    // Adds the parameter named by the keys joined with ":". Throws std::invalid_argument when the
    // event already has a parameter of that name.
    AnalyticsData& Set(std::initializer_list<std::string> keys, float value = 1);
    AnalyticsData& Set(const std::vector<std::string>& keys, float value = 1);
    void Send() const;

private:
    // The current world's service; none (with a warning) when the app added none.
    static engine::AnalyticsService* Service();

    std::string _eventKey;
    std::vector<std::pair<std::string, float>> _analyticsDictionary;
};

}  // namespace Tromlet
