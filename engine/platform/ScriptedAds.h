#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HouseAds.h"

namespace engine {

class Settings;

// How a scripted advertisement ends. Player leaves it to the input, as on the desktop.
enum class AdsOutcome { Finished, Skipped, Failed, Player };
// "finished", "skipped", "failed", "player" in any letter case; nullopt for anything else.
std::optional<AdsOutcome> AdsOutcomeFromName(const std::string& name);

struct ScriptedAd {
    AdsOutcome outcome = AdsOutcome::Finished;
    // Seconds it shows before it ends by itself (Finished, Skipped).
    double seconds = 2;
};

// The headless ads service: the same house advertisement, covering the game in the same way and
// notifying from its own thread, but each show ends by itself as the settings or a test say.
// Every notification is delivered before the service goes on, so runs repeat frame for frame.
// A test's queued shows come first; then the placement's own outcome; then the default.
class ScriptedAds : public HouseAds {
public:
    ScriptedAds(World& world, HouseAdsOptions options = {}, ScriptedAd byDefault = {});

    // The outcome of the next show of any placement.
    void Queue(ScriptedAd ad) { _queued.push_back(ad); }
    void SetOutcome(const std::string& placementId, ScriptedAd ad) { _byPlacement[placementId] = ad; }

    // What was asked of the service, in order ("Initialize 1000001", "Show video",
    // "MetaData gdpr.consent=True").
    const std::vector<std::string>& Calls() const { return _calls; }

    void Initialize(const std::string& gameId) override;
    void SetMetaData(const std::string& category, const std::string& key, const std::string& value) override;
    void Show(const std::string& placementId) override;

protected:
    std::optional<AdsShowResult> DecideEnd(const std::string& placementId, double shownSeconds) override;
    bool FailsToPlay(const std::string& placementId) override;

private:
    ScriptedAd _default;
    std::deque<ScriptedAd> _queued;
    std::map<std::string, ScriptedAd> _byPlacement;
    std::optional<ScriptedAd> _current;
    std::vector<std::string> _calls;
};

// The options under "ads" in the settings: "noFill" (true for every placement, or a list of
// placements), "readySeconds", "loadSeconds", "lengthSeconds", "skipAfterSeconds". Bad values
// are warned about and left at their defaults.
HouseAdsOptions HouseAdsOptionsFrom(const Settings& settings);
// The headless outcome of every placement: "ads.outcome" (a name, or an object of placement to
// name) and "ads.seconds" (a number, or an object of placement to number).
ScriptedAd ScriptedAdFrom(const Settings& settings, const std::string& placementId);

}  // namespace engine
