/*
 * Queues advertisement notifications and hands them to the registered listeners one at a time, in
 * posting order. Post numbers each one under the queue lock; then a worker thread, or on a web
 * page a zero-delay timeout, takes it from the front and calls the listeners. On the desktop the
 * listeners have a lock of their own, held during delivery, while the queue lock is released so
 * that posting can go on. The posted and delivered counters tell a waiting caller how far delivery
 * has come.
 */
#include "engine/platform/AdsService.h"

#include <algorithm>
#include <exception>

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

#include "engine/core/Log.h"

namespace engine {

const char* AdsShowResultName(AdsShowResult result) {
    switch (result) {
        case AdsShowResult::Failed: return "Failed";
        case AdsShowResult::Skipped: return "Skipped";
        case AdsShowResult::Finished: return "Finished";
    }
    // Reached only by a value outside the enumeration, such as one cast from another number.
    return "Unknown";
}

#ifdef __EMSCRIPTEN__
// A page has no threads for the service: its notifications are delivered on the main thread, in
// a turn of the browser's event loop of their own, so a listener still never runs inside the call
// that posted it.
AdsService::AdsService() {}

AdsService::~AdsService() {
    _stopping = true;
    // A timeout left pending would call DeliverLater with a pointer to a destroyed service.
    if (_timer) emscripten_clear_timeout(_timer);
    // Notifications still queued at shutdown are delivered first, as on a desktop.
    while (DeliverNext()) {
    }
}

void AdsService::DeliverLater(void* self) {
    auto* service = static_cast<AdsService*>(self);
    // Cleared before delivering, so a post made by a listener can schedule a turn again. If this
    // loop has already delivered that post, the later turn finds the queue empty.
    service->_timer = 0;
    while (service->DeliverNext()) {
    }
}

// Blocking would stop the only thread that can deliver, so waiting here means delivering the queue
// on the spot.
void AdsService::WaitForNotifications() const {
    auto* self = const_cast<AdsService*>(this);
    while (self->DeliverNext()) {
    }
}
#else
AdsService::AdsService() : _thread([this] { Run(); }) {}

AdsService::~AdsService() {
    {
        // Setting the flag under the lock keeps the change from falling between the worker's test
        // of its condition and its going to sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> guard(_queueLock);
        _stopping = true;
    }
    _queueChanged.notify_all();
    // Run empties the queue before it returns, so this can block on listeners, and those still
    // registered must stay alive until then.
    _thread.join();
}

void AdsService::WaitForNotifications() const {
    std::unique_lock<std::mutex> guard(_queueLock);
    // Reads _posted afresh at each wake, so notifications posted during the wait are waited for
    // too. A listener must not call this: its own notification counts as delivered only after it
    // returns.
    _queueChanged.wait(guard, [this] { return _delivered >= _posted; });
}
#endif

void AdsService::AddListener(AdsListener& listener) {
    std::lock_guard<std::mutex> guard(_listenersLock);
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) _listeners.push_back(&listener);
}

void AdsService::RemoveListener(AdsListener& listener) {
    // On the desktop Run holds this lock while it calls listeners, which is what makes removal
    // wait. The mutex is not recursive, so a listener must not add or remove listeners from inside
    // a notification.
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

uint64_t AdsService::PostReady(const std::string& placementId) {
    // The id is captured by value because the closure runs later, when the caller's string may be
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
        // Numbers start at 1 and follow queue order, since both change under one lock. With three
        // posted and two delivered, Delivered(2) is true and Delivered(3) is false.
        number = ++_posted;
    }
    _queueChanged.notify_all();
#ifdef __EMSCRIPTEN__
    // One pending timeout serves all posts made before it fires, as DeliverLater drains the whole
    // queue.
    if (_timer == 0) _timer = emscripten_set_timeout(&AdsService::DeliverLater, 0, this);
#endif
    return number;
}

#ifdef __EMSCRIPTEN__
bool AdsService::DeliverNext() {
    if (_queue.empty()) return false;
    // Taken off the queue before the listeners run, so a listener that waits for notifications
    // does not deliver this one again.
    auto notify = std::move(_queue.front());
    _queue.pop_front();
    // Walks a copy, because a listener may add or remove listeners during the call.
    for (AdsListener* listener : std::vector<AdsListener*>(_listeners)) {
        try {
            notify(*listener);
        } catch (const std::exception& e) {
            Log::Error(std::string("An ads listener failed: ") + e.what());
        } catch (...) {
            Log::Error("An ads listener failed with an unknown error");
        }
    }
    ++_delivered;
    return true;
}

void AdsService::Run() {}
#else
void AdsService::Run() {
    std::unique_lock<std::mutex> queue(_queueLock);
    for (;;) {
        _queueChanged.wait(queue, [this] { return _stopping || !_queue.empty(); });
        // Notifications still queued at shutdown are delivered first: a listener waiting for a
        // finish must not wait for ever.
        if (_queue.empty()) return;
        auto notify = std::move(_queue.front());
        _queue.pop_front();
        queue.unlock();
        {
            std::lock_guard<std::mutex> guard(_listenersLock);
            for (AdsListener* listener : _listeners) {
                // Caught per listener, so the others still get the notification and it still
                // counts as delivered; an exception leaving the thread would end the program.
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
        // Counted only after the listeners have returned, so a delivered number means their work
        // for it is done. The wake-up is for WaitForNotifications.
        ++_delivered;
        _queueChanged.notify_all();
    }
}

#endif

}  // namespace engine
