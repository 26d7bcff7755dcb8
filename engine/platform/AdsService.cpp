/*
 * Carries notifications from the posting threads to the registered listeners on one worker thread.
 * Post queues a callable and numbers it; Run takes them off in order, calls each listener and then
 * counts the delivery. _queueLock guards the queue, the counters and _stopping, while
 * _listenersLock guards the listeners, and Run never holds both at once. One condition variable
 * serves the worker and the callers of WaitForNotifications, hence notify_all everywhere.
 */
#include "engine/platform/AdsService.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

const char* AdsShowResultName(AdsShowResult result) {
    switch (result) {
        case AdsShowResult::Failed: return "Failed";
        case AdsShowResult::Skipped: return "Skipped";
        case AdsShowResult::Finished: return "Finished";
    }
    return "Unknown";
}

// Relies on _thread being declared last: members are built in that order, so the locks and the
// queue exist before Run uses them.
AdsService::AdsService() : _thread([this] { Run(); }) {}

AdsService::~AdsService() {
    {
        std::lock_guard<std::mutex> guard(_queueLock);
        // Set under the lock, or the worker could miss the wake-up between testing its condition
        // and going to sleep.
        _stopping = true;
    }
    _queueChanged.notify_all();
    _thread.join();
}

void AdsService::AddListener(AdsListener& listener) {
    std::lock_guard<std::mutex> guard(_listenersLock);
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) _listeners.push_back(&listener);
}

void AdsService::RemoveListener(AdsListener& listener) {
    std::lock_guard<std::mutex> guard(_listenersLock);
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), &listener), _listeners.end());
}

uint64_t AdsService::NotificationsPosted() const {
    std::lock_guard<std::mutex> guard(_queueLock);
    return _posted;
}

uint64_t AdsService::NotificationsDelivered() const {
    std::lock_guard<std::mutex> guard(_queueLock);
    return _delivered;
}

void AdsService::WaitForNotifications() const {
    std::unique_lock<std::mutex> guard(_queueLock);
    // _posted is read again at every wake-up, so notifications posted during the wait are waited
    // for too.
    _queueChanged.wait(guard, [this] { return _delivered >= _posted; });
}

uint64_t AdsService::PostReady(const std::string& placementId) {
    // The text is captured by value because the worker may run this after the caller's string is
    // gone.
    return Post([placementId](AdsListener& l) { l.OnAdsReady(placementId); });
}

uint64_t AdsService::PostError(const std::string& message) {
    return Post([message](AdsListener& l) { l.OnAdsError(message); });
}

uint64_t AdsService::PostStart(const std::string& placementId) {
    return Post([placementId](AdsListener& l) { l.OnAdsStart(placementId); });
}

uint64_t AdsService::PostFinish(const std::string& placementId, AdsShowResult result) {
    return Post([placementId, result](AdsListener& l) { l.OnAdsFinish(placementId, result); });
}

uint64_t AdsService::Post(std::function<void(AdsListener&)> notify) {
    uint64_t number;
    {
        std::lock_guard<std::mutex> guard(_queueLock);
        _queue.push_back(std::move(notify));
        // Numbers start at 1, so notification 3 has been delivered once _delivered reaches 3.
        number = ++_posted;
    }
    _queueChanged.notify_all();
    return number;
}

void AdsService::Run() {
    std::unique_lock<std::mutex> queue(_queueLock);
    for (;;) {
        _queueChanged.wait(queue, [this] { return _stopping || !_queue.empty(); });
        // Notifications still queued at shutdown are delivered first: a listener waiting for a
        // finish must not wait for ever.
        if (_queue.empty()) return;
        auto notify = std::move(_queue.front());
        _queue.pop_front();
        // Released during the calls, so a listener can itself post.
        queue.unlock();
        {
            std::lock_guard<std::mutex> guard(_listenersLock);
            for (AdsListener* listener : _listeners) {
                // Caught per listener: the others still get the notification, and an exception
                // leaving the thread would end the program.
                try {
                    notify(*listener);
                } catch (const std::exception& e) {
                    Log::Error(std::string("An ads listener failed: ") + e.what());
                } catch (...) {
                    Log::Error("An ads listener failed with an unknown error");
                }
            }
        }
        queue.lock();
        ++_delivered;
        _queueChanged.notify_all();
    }
}

}  // namespace engine
