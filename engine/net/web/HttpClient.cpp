// The HTTP client of the browser build: the page's own HTTP (emscripten's fetch), with the same
// promises as the libcurl client: requests refused for the same faults, the same time-out, the
// same results for answers and failures, callbacks only from Poll, in the order answers came.
#include "engine/net/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/AnswerQueue.h"
#include "engine/net/HttpRequestCheck.h"

namespace engine {

struct HttpClient::Impl {
    struct Transfer {
        Impl* owner = nullptr;
        HttpRequestId id = 0;
        emscripten_fetch_t* fetch = nullptr;
        std::string body;
        std::vector<std::string> headerText;
        std::vector<const char*> headers;
        double started = 0.0;
        double timeoutMs = 0.0;
        Callback done;
    };
    HttpRequestId nextId = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> active;
    AnswerQueue finished;

    ~Impl() {
        for (auto& entry : active) Release(*entry.second);
    }

    // Closing a fetch that is still under way aborts it; its callbacks then never run.
    static void Release(Transfer& transfer) {
        if (transfer.fetch) {
            emscripten_fetch_close(transfer.fetch);
            transfer.fetch = nullptr;
        }
    }

    void Refuse(HttpRequestId id, Callback done, const std::string& fault) {
        Log::Warning("HTTP request not sent: " + fault);
        HttpResponse response;
        response.message = "request not sent: " + fault;
        finished.Push(id, std::move(done), std::move(response));
    }

    void Finish(Transfer& transfer, HttpResponse response) {
        HttpRequestId id = transfer.id;
        Callback done = std::move(transfer.done);
        Release(transfer);
        active.erase(id);  // transfer is gone from here on
        finished.Push(id, std::move(done), std::move(response));
    }

    static HttpResponse Describe(const Transfer& transfer, bool answered) {
        const emscripten_fetch_t* fetch = transfer.fetch;
        HttpResponse response;
        response.status = fetch->status;
        if (!answered || fetch->status == 0) {
            response.result = HttpResult::NetworkError;
            // The browser says no more than "no answer"; the clock tells a time-out from a refusal.
            response.timedOut = emscripten_get_now() - transfer.started >= transfer.timeoutMs * 0.98;
            response.status = 0;
            response.message = response.timedOut ? "the request timed out" : "no answer from the server";
            return response;
        }
        if (fetch->data && fetch->numBytes > 0) response.body.assign(fetch->data, size_t(fetch->numBytes));
        if (fetch->status >= 400) {
            response.result = HttpResult::HttpError;
            response.message = "HTTP status " + std::to_string(fetch->status);
        } else {
            response.result = HttpResult::Success;
        }
        return response;
    }

    static void OnAnswer(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        transfer->owner->Finish(*transfer, Describe(*transfer, true));
    }

    // A status of 400 or above lands here too, with its answer.
    static void OnFailure(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        transfer->owner->Finish(*transfer, Describe(*transfer, fetch->status >= 100));
    }
};

HttpClient::HttpClient(HttpClientOptions options) : _impl(std::make_unique<Impl>()) {
    // The browser decides whom it trusts; an extra authority cannot be added from the page.
    if (!options.extraCaFile.empty())
        Log::Warning("HTTP client: server.caFile has no effect in a browser; its own trust store is used");
}

HttpClient::~HttpClient() = default;

HttpRequestId HttpClient::Post(HttpRequest request, Callback done) {
    Impl& impl = *_impl;
    HttpRequestId id = impl.nextId++;
    std::string fault = FindRequestFault(request);
    if (!fault.empty()) {
        impl.Refuse(id, std::move(done), fault);
        return id;
    }
    auto transfer = std::make_unique<Impl::Transfer>();
    Impl::Transfer& t = *transfer;
    t.owner = &impl;
    t.id = id;
    t.body = std::move(request.body);
    t.done = std::move(done);
    bool typeGiven = false;
    for (const HttpHeader& header : request.headers) {
        typeGiven = typeGiven || EqualsNoCase(header.name, "content-type");
        t.headerText.push_back(header.name);
        t.headerText.push_back(header.value);
    }
    if (!typeGiven && !request.contentType.empty()) {
        t.headerText.push_back("Content-Type");
        t.headerText.push_back(request.contentType);
    }
    for (const std::string& text : t.headerText) t.headers.push_back(text.c_str());
    t.headers.push_back(nullptr);
    t.timeoutMs = std::max(1.0, std::round(request.timeoutSeconds * 1000.0));

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(t.timeoutMs);
    attr.requestHeaders = t.headers.data();
    attr.requestData = t.body.data();
    attr.requestDataSize = t.body.size();
    attr.userData = &t;
    attr.onsuccess = &Impl::OnAnswer;
    attr.onerror = &Impl::OnFailure;
    t.started = emscripten_get_now();
    impl.active.emplace(id, std::move(transfer));
    t.fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!t.fetch) {
        Callback callback = std::move(t.done);
        impl.active.erase(id);
        impl.Refuse(id, std::move(callback), "the transfer could not be set up");
    }
    return id;
}

bool HttpClient::Cancel(HttpRequestId id) {
    Impl& impl = *_impl;
    HttpResponse cancelled;
    cancelled.result = HttpResult::Cancelled;
    cancelled.message = "cancelled";
    if (auto it = impl.active.find(id); it != impl.active.end()) {
        impl.Finish(*it->second, std::move(cancelled));
        return true;
    }
    // Finished but not handed on yet: the caller no longer wants the answer.
    return impl.finished.Replace(id, std::move(cancelled));
}

int HttpClient::Poll() {
    Impl& impl = *_impl;
    // A callback that polls again would run later answers before earlier ones.
    if (impl.finished.Delivering()) return 0;

    return impl.finished.Deliver();
}

size_t HttpClient::Pending() const { return _impl->active.size() + _impl->finished.Size(); }

}  // namespace engine
