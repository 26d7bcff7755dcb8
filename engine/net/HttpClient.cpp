/*
 * Runs POST requests through a libcurl multi handle without blocking. Post checks the request,
 * builds a Transfer and adds its easy handle to the set. Poll lets libcurl do what work it can,
 * CollectFinished turns completed transfers into responses in the finished queue, and Deliver then
 * runs the callbacks. Refused and cancelled requests go through the same queue, so callbacks run
 * only from Poll. A waiting request sits either in active or in finished, which is why Pending
 * adds the two.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/net/AnswerQueue.h"
#include "engine/net/HttpRequestCheck.h"

namespace engine {
namespace {

// Process-wide set-up of the transfer library; it must happen once, before any handle exists,
// and is never undone because other clients may still be alive at exit.
void StartCurlOnce() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    // The result is kept, so after a failed start every later client throws the same error instead
    // of trying again.
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("HTTP client: library start failed: ") + curl_easy_strerror(result));
    }
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Setting a CA file replaces the system bundle, so the extra file is appended to the system's
// own bundle and handed over as one block of PEM text.
std::string CombinedCaBundle(const std::string& extraCaFile) {
    std::string extra;
    if (!ReadWholeFile(extraCaFile, extra) || extra.empty()) {
        throw std::runtime_error("HTTP client: cannot read the CA file " + extraCaFile);
    }
    std::string bundle;
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    // The line break keeps the last line of the system text from running into the first line of
    // the extra file. Where libcurl reports no bundle path, the result is the extra file alone.
    if (info->cainfo && ReadWholeFile(info->cainfo, bundle) && !bundle.empty() && bundle.back() != '\n') {
        bundle += '\n';
    }
    return bundle + extra;
}


}  // namespace

struct HttpClient::Impl {
    // One request in flight. libcurl holds raw pointers to this struct, its body and its error
    // buffer, so it must stay at one address until Release; the unique_ptr keeps that address when
    // Post moves it into active.
    struct Transfer {
        HttpRequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        std::string answer;
        size_t maxAnswerBytes = 0;
        bool answerTooLarge = false;
        char error[CURL_ERROR_SIZE] = {};
        Callback done;
    };
    CURLM* multi = nullptr;
    // Lent to the easy handles without a copy, so it must not change once requests are out. It is
    // set only in the constructor and outlives the handles, which ~Impl releases in its body
    // before members are destroyed.
    std::string caBundle;
    // Starts at 1, so the 0 of a fresh Transfer does not belong to a request.
    HttpRequestId nextId = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> active;
    AnswerQueue finished;

    ~Impl() {
        // The easy handles must go before the multi handle they belong to. Callbacks still waiting
        // are dropped, not run.
        for (auto& entry : active) Release(*entry.second);
        if (multi) curl_multi_cleanup(multi);
    }

    // Takes the handle out of the set before freeing it, as libcurl requires, and frees the header
    // list after the handle that refers to it. Cleared pointers make a second call do nothing, and
    // the checks let Post use it on a transfer whose set-up stopped halfway.
    void Release(Transfer& transfer) {
        if (transfer.easy) {
            curl_multi_remove_handle(multi, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        if (transfer.headers) {
            curl_slist_free_all(transfer.headers);
            transfer.headers = nullptr;
        }
    }

    // Queues the answer instead of calling done, so the callback does not run inside Post. The
    // response keeps its defaults of NetworkError and status 0.
    void Refuse(HttpRequestId id, Callback done, const std::string& fault) {
        Log::Warning("HTTP request not sent: " + fault);
        HttpResponse response;
        response.message = "request not sent: " + fault;
        finished.Push(id, std::move(done), std::move(response));
    }

    bool AddHeader(Transfer& transfer, const std::string& line) {
        curl_slist* grown = curl_slist_append(transfer.headers, line.c_str());
        // On failure the old list is still intact and owned by the transfer, so it must not be
        // overwritten with null; Release frees it.
        if (!grown) return false;
        transfer.headers = grown;
        return true;
    }

    bool BuildHeaders(Transfer& transfer, const HttpRequest& request) {
        bool typeGiven = false;
        for (const HttpHeader& header : request.headers) {
            // The caller's own header wins in any letter case: with "CONTENT-TYPE" among the
            // headers, contentType is not sent.
            typeGiven = typeGiven || EqualsNoCase(header.name, "content-type");
            // "Name;" is how the library is told to send a header with an empty value.
            std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
            if (!AddHeader(transfer, line)) return false;
        }
        if (!typeGiven && !request.contentType.empty() &&
            !AddHeader(transfer, "Content-Type: " + request.contentType)) {
            return false;
        }
        // Without this, large bodies wait for a "100 Continue" that many servers never send.
        return AddHeader(transfer, "Expect:");
    }

    // Returning less than it was given makes the library end the transfer with a write error.
    static size_t AppendAnswer(char* data, size_t size, size_t count, void* owner) {
        Transfer& transfer = *static_cast<Transfer*>(owner);
        const size_t bytes = size * count;
        // The inner min keeps the unsigned subtraction from wrapping below zero. With a limit of
        // 100 and 90 bytes held, 10 more fit and 11 end the transfer.
        if (bytes > transfer.maxAnswerBytes - std::min(transfer.maxAnswerBytes, transfer.answer.size())) {
            transfer.answerTooLarge = true;
            // Swapping with a new string gives the memory back at once, where clear would usually
            // keep the capacity.
            std::string().swap(transfer.answer);
            return 0;
        }
        transfer.answer.append(data, bytes);
        return bytes;
    }

    bool Configure(Transfer& transfer, const HttpRequest& request) {
        CURL* easy = transfer.easy;
        // Rounded to milliseconds but kept at 1 or more, because libcurl takes 0 as no time-out:
        // 0.0004 seconds rounds to 0 and becomes 1.
        long timeoutMs = std::max(1L, static_cast<long>(std::llround(request.timeoutSeconds * 1000.0)));
        // After the first failure the remaining options are skipped, so a false result means a
        // half-configured handle that the caller must release.
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        // Keeps libcurl from using signals for time-outs, which do not mix well with threads.
        ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK;
        // The length is given explicitly because the body may contain NUL bytes, at which libcurl
        // would otherwise stop counting.
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(transfer.body.size())) == CURLE_OK;
        // Only the pointer is stored, so transfer.body must not be changed or moved while the
        // transfer runs.
        ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendAnswer) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error) == CURLE_OK;
        // Lets CollectFinished get from a finished easy handle back to its Transfer.
        ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kickvane") == CURLE_OK;
        if (ok && !caBundle.empty()) {
            // The local struct may go after the call; only the bytes it points to, those of
            // caBundle, have to last.
            curl_blob blob{caBundle.data(), caBundle.size(), CURL_BLOB_NOCOPY};
            ok = curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK;
        }
        return ok;
    }

    // Must run before Release, since it asks the easy handle for the status. The status is filled
    // in for failures too, so a transfer that broke off after the headers can carry 200 with
    // NetworkError.
    static HttpResponse Describe(Transfer& transfer, CURLcode code) {
        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        // Tested before code, because stopping in AppendAnswer also ends the transfer with a write
        // error, which would otherwise be reported as NetworkError.
        if (transfer.answerTooLarge) {
            response.result = HttpResult::AnswerTooLarge;
            response.message = "the answer is larger than the " + std::to_string(transfer.maxAnswerBytes) +
                               " bytes an answer may have";
            return response;
        }
        if (code != CURLE_OK) {
            response.result = HttpResult::NetworkError;
            response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            // The buffer has the more precise text, but libcurl may leave it empty.
            response.message = transfer.error[0] ? transfer.error : curl_easy_strerror(code);
            return response;
        }
        response.body = std::move(transfer.answer);
        // Redirects are not followed, so a 302 arrives as Success with its status for the caller
        // to look at.
        if (status >= 400) {
            response.result = HttpResult::HttpError;
            response.message = "HTTP status " + std::to_string(status);
        } else {
            response.result = HttpResult::Success;
        }
        return response;
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
            Transfer& transfer = *reinterpret_cast<Transfer*>(owner);
            HttpResponse response = Describe(transfer, msg->data.result);
            // The extracted node keeps the Transfer alive until the end of this pass, so the lines
            // below may still use it. The result in msg was read before Release, which makes msg
            // invalid.
            auto node = active.extract(transfer.id);
            Release(transfer);
            finished.Push(transfer.id, std::move(transfer.done), std::move(response));
        }
    }
};

HttpClient::HttpClient(HttpClientOptions options) : _impl(std::make_unique<Impl>()) {
    // Comes before any other libcurl call. If a later step throws, ~Impl runs with multi still
    // null and skips its cleanup.
    StartCurlOnce();
    if (!options.extraCaFile.empty()) _impl->caBundle = CombinedCaBundle(options.extraCaFile);
    _impl->multi = curl_multi_init();
    if (!_impl->multi) throw std::runtime_error("HTTP client: cannot create a transfer set");
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
HttpClient::~HttpClient() = default;

HttpRequestId HttpClient::Post(HttpRequest request, Callback done) {
    Impl& impl = *_impl;
    // Taken before the check, so a refused request also has an id and can be cancelled while its
    // answer waits.
    HttpRequestId id = impl.nextId++;
    std::string fault = FindRequestFault(request);
    if (!fault.empty()) {
        impl.Refuse(id, std::move(done), fault);
        return id;
    }
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->id = id;
    // Moved to its final place before Configure hands libcurl a pointer to the bytes.
    transfer->body = std::move(request.body);
    transfer->maxAnswerBytes = request.maxAnswerBytes;
    transfer->done = std::move(done);
    transfer->easy = curl_easy_init();
    // Joining the set comes last, once the handle is fully configured. Nothing is sent here; the
    // transfer starts with the next Poll.
    bool ready = transfer->easy && impl.BuildHeaders(*transfer, request) && impl.Configure(*transfer, request) &&
                 curl_multi_add_handle(impl.multi, transfer->easy) == CURLM_OK;
    if (!ready) {
        Callback callback = std::move(transfer->done);
        impl.Release(*transfer);
        impl.Refuse(id, std::move(callback), "the transfer could not be set up");
        return id;
    }
    impl.active.emplace(id, std::move(transfer));
    return id;
}

// A callback that cancels its own request gets false, since its entry has by then left both active
// and the queue.
bool HttpClient::Cancel(HttpRequestId id) {
    Impl& impl = *_impl;
    HttpResponse cancelled;
    cancelled.result = HttpResult::Cancelled;
    cancelled.message = "cancelled";
    if (auto it = impl.active.find(id); it != impl.active.end()) {
        // Taken out first, because erasing the entry destroys the Transfer that holds it.
        Callback done = std::move(it->second->done);
        impl.Release(*it->second);
        impl.active.erase(it);
        impl.finished.Push(id, std::move(done), std::move(cancelled));
        return true;
    }
    // Finished but not handed on yet: the caller no longer wants the answer.
    return impl.finished.Replace(id, std::move(cancelled));
}

int HttpClient::Poll() {
    Impl& impl = *_impl;
    // A callback that polls again would run later answers before earlier ones.
    if (impl.finished.Delivering()) return 0;

    // With nothing in flight libcurl is left alone, but refused and cancelled requests are still
    // delivered below.
    if (!impl.active.empty()) {
        int running = 0;
        CURLMcode code = curl_multi_perform(impl.multi, &running);
        // An error is logged and not thrown, so transfers that did finish are still collected and
        // delivered.
        if (code != CURLM_OK) Log::Error(std::string("HTTP client: ") + curl_multi_strerror(code));
        impl.CollectFinished();
    }
    return impl.finished.Deliver();
}

// While a callback runs, its own request is no longer counted.
size_t HttpClient::Pending() const { return _impl->active.size() + _impl->finished.Size(); }

}  // namespace engine
