#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/System.h"

namespace engine {

// How a shown advertisement ended, with the numbers the service reports.
enum class AdsShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* AdsShowResultName(AdsShowResult result);

// Receives the service's notifications. They arrive on a thread of the service, never on the
// main thread, one at a time and in the order they happened: a listener that touches the game
// hands the work to the main thread.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsError(const std::string& message) = 0;
    virtual void OnAdsStart(const std::string& placementId) = 0;
    virtual void OnAdsFinish(const std::string& placementId, AdsShowResult result) = 0;
};

// The advertisement service: initialised with the game's id, told the player's consent as
// metadata, asked whether a placement is ready and to show one. Added to the world once as a
// system; the desktop backend plays a house advertisement over the game, the headless twin plays
// the same one with outcomes from the settings or a test. Calls are main-thread only; the
// notifications come from the service's own thread.
class AdsService : public System {
public:
    AdsService();
    ~AdsService() override;
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // A listener stays registered until removed; removing one waits for a notification it is
    // receiving, so a listener may be destroyed right after. Adding one twice adds it once.
    void AddListener(AdsListener& listener);
    void RemoveListener(AdsListener& listener);

    // Starts the service for the game; an empty id is refused with an error notification.
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsInitialized() const = 0;
    // One metadata entry (for consent: category "gdpr" or "privacy", key "consent", "True"/"False").
    virtual void SetMetaData(const std::string& category, const std::string& key, const std::string& value) = 0;
    // The value last set, empty when none.
    virtual std::string MetaData(const std::string& category, const std::string& key) const = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    // Shows the placement over the game. One that is not ready fails with an error and a Failed
    // finish; a request while another advertisement is under way is refused with an error only.
    virtual void Show(const std::string& placementId) = 0;
    // From the request to show until the finish notification has been delivered.
    virtual bool IsShowing() const = 0;

    // Notifications handed to the service's thread and delivered so far; every notification
    // before a delivered one has been delivered too.
    uint64_t NotificationsPosted() const;
    uint64_t NotificationsDelivered() const;
    // Blocks until every notification posted so far has been delivered.
    void WaitForNotifications() const;

protected:
    // Deliver the notification to every listener from the service's thread. Each returns the
    // notification's number, to compare with NotificationsDelivered.
    uint64_t PostReady(const std::string& placementId);
    uint64_t PostError(const std::string& message);
    uint64_t PostStart(const std::string& placementId);
    uint64_t PostFinish(const std::string& placementId, AdsShowResult result);
    bool Delivered(uint64_t number) const { return NotificationsDelivered() >= number; }

private:
    uint64_t Post(std::function<void(AdsListener&)> notify);
    void Run();

    // Guards the listeners; held while a notification is delivered.
    mutable std::mutex _listenersLock;
    std::vector<AdsListener*> _listeners;

    mutable std::mutex _queueLock;
    mutable std::condition_variable _queueChanged;
    std::deque<std::function<void(AdsListener&)>> _queue;
    uint64_t _posted = 0;
    uint64_t _delivered = 0;
    bool _stopping = false;
    std::thread _thread;
#ifdef __EMSCRIPTEN__
    static void DeliverLater(void* self);
    bool DeliverNext();
    long _timer = 0;
#endif
};

}  // namespace engine
