/*
 * Puts a script on top of the house ads: the overridden calls are written down as text, and each
 * accepted showing takes one script that says how and when it ends. Show picks the script and
 * stores it in _current, which FailsToPlay and DecideEnd read afterwards; the showing itself stays
 * with HouseAds. The functions at the end build the options and the scripts from the settings.
 */
#include "engine/platform/ScriptedAds.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

std::string Lower(std::string text) {
    // std::tolower is defined for unsigned char values, so a negative char must not reach it
    // directly.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A number of seconds from the settings; negative and missing values keep the default.
double SecondsFrom(const Settings& settings, const std::string& key, double fallback) {
    if (settings.KindOf(key).empty()) return fallback;
    float value = settings.GetFloat(key, float(fallback));
    if (value < 0) {
        Log::Warning("Setting " + key + " should not be negative; using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

}  // namespace

// Case does not matter: "Skipped" and "skipped" are the same. An unknown name gives no value,
// which leaves the fallback to the caller.
std::optional<AdsOutcome> AdsOutcomeFromName(const std::string& name) {
    std::string n = Lower(name);
    if (n == "finished") return AdsOutcome::Finished;
    if (n == "skipped") return AdsOutcome::Skipped;
    if (n == "failed") return AdsOutcome::Failed;
    if (n == "player") return AdsOutcome::Player;
    return std::nullopt;
}

// The option is set inside the initialiser because the base class receives its options before this
// constructor's body runs.
ScriptedAds::ScriptedAds(World& world, HouseAdsOptions options, ScriptedAd byDefault)
    : HouseAds(world, [&] {
          options.deliverBeforeGoingOn = true;
          return std::move(options);
      }()),
      _default(byDefault) {}

void ScriptedAds::Initialize(const std::string& gameId) {
    _calls.push_back("Initialize " + gameId);
    HouseAds::Initialize(gameId);
}

void ScriptedAds::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
    _calls.push_back("MetaData " + category + "." + key + "=" + value);
    HouseAds::SetMetaData(category, key, value);
}

void ScriptedAds::Show(const std::string& placementId) {
    _calls.push_back("Show " + placementId);
    // Asked before HouseAds::Show, which may change both answers. A refused call returns early, so
    // it uses up no queued script and leaves _current as it was.
    bool accepted = !IsShowing() && IsReady(placementId);
    HouseAds::Show(placementId);
    if (!accepted) return;
    // A queued script serves one showing and goes before the others; those for a placement and the
    // default can be used again and again.
    if (!_queued.empty()) {
        _current = _queued.front();
        _queued.pop_front();
    } else if (auto it = _byPlacement.find(placementId); it != _byPlacement.end()) {
        _current = it->second;
    } else {
        _current = _default;
    }
}

bool ScriptedAds::FailsToPlay(const std::string&) { return _current && _current->outcome == AdsOutcome::Failed; }

std::optional<AdsShowResult> ScriptedAds::DecideEnd(const std::string&, double shownSeconds) {
    // No value means that the script does not end the ad now, either because its time has not come
    // or because the outcome is left to the player.
    if (!_current || _current->outcome == AdsOutcome::Player) return std::nullopt;
    // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly
    // less than 1, yet still end a script of one second.
    if (shownSeconds + 1e-9 < _current->seconds) return std::nullopt;
    return _current->outcome == AdsOutcome::Skipped ? AdsShowResult::Skipped : AdsShowResult::Finished;
}

HouseAdsOptions HouseAdsOptionsFrom(const Settings& settings) {
    HouseAdsOptions options;
    const std::string kind = settings.KindOf("ads.noFill");
    // A bool of true marks every placement in the default options as unfilled and false marks
    // none; another kind is read as a list of placement identifiers.
    if (kind == "bool") {
        if (settings.GetBool("ads.noFill"))
            options.noFill.insert(options.placements.begin(), options.placements.end());
    } else if (kind == "list" || !kind.empty()) {
        for (const std::string& id : settings.GetStringList("ads.noFill")) options.noFill.insert(id);
    }
    options.readySeconds = SecondsFrom(settings, "ads.readySeconds", options.readySeconds);
    options.loadSeconds = SecondsFrom(settings, "ads.loadSeconds", options.loadSeconds);
    options.lengthSeconds = SecondsFrom(settings, "ads.lengthSeconds", options.lengthSeconds);
    options.skipAfterSeconds = SecondsFrom(settings, "ads.skipAfterSeconds", options.skipAfterSeconds);
    options.remoteFocus = DeviceInfo(settings).IsTv();
    return options;
}

ScriptedAd ScriptedAdFrom(const Settings& settings, const std::string& placementId) {
    ScriptedAd ad;
    // An object is read by placement, so "ads.seconds" for placement "video" becomes
    // "ads.seconds.video"; a setting of another kind applies to every placement. A placement
    // missing from the object keeps the script's default.
    auto pick = [&](const std::string& key) {
        std::string kind = settings.KindOf(key);
        return kind == "object" ? key + "." + placementId : key;
    };
    const std::string outcomeKey = pick("ads.outcome");
    if (!settings.KindOf(outcomeKey).empty()) {
        std::string name = settings.GetString(outcomeKey);
        if (auto outcome = AdsOutcomeFromName(name)) ad.outcome = *outcome;
        else
            Log::Warning("Setting " + outcomeKey + " should be finished, skipped, failed or player; using finished");
    }
    ad.seconds = SecondsFrom(settings, pick("ads.seconds"), ad.seconds);
    return ad;
}

}  // namespace engine
