#pragma once
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "game/framework/Error.h"
#include "game/net/RequestData.h"

namespace engine {
class HttpTransport;
}

namespace Tromlet {

class AddressableManager;

// A request of the HTTP transport that failed as a network error or with an HTTP error status.
class HttpRequestError : public std::exception {
public:
    explicit HttpRequestError(const engine::HttpResponse& response);
    const char* what() const noexcept override { return _message.c_str(); }
    int StatusCode() const { return _status; }

private:
    int _status;
    std::string _message;
};

// Sends the requests of the game server and the content server, keeps a loading indicator up
// while they are out, turns every answer or failure into an answer record for the caller's
// callback, reports errors with the information popup and renews an expired session token once.
// Every callback runs exactly once, on the main thread, with a record whose Error holds the code;
// a refused request answers before Post returns.
class RequestManager : public engine::Component {
public:
    // A request with a callback uses Front (full screen, blocks input), one without uses Back.
    enum class Loading { Front = 0, Back = 1 };

    // Instantiates the small loading indicator "LoadingBack" under the client's object, hidden.
    engine::Task<void> LoadAssetAsync(AddressableManager& addressable);
    // The full-screen indicator, handed over by the hub at the end of start-up.
    void SetFrontLoading(engine::SceneObject* loading) { _frontLoading = loading; }

    engine::SceneObject* BackLoading() const { return _backLoading.Get(); }
    engine::SceneObject* FrontLoading() const { return _frontLoading.Get(); }

    // The user id sent with every request from now on, and an empty session token.
    void Initialize(const std::string& userId);
    void SetServerToken(const std::string& token) { _token = token; }
    // The session token now held, which a renewal may have replaced.
    const std::string& ServerToken() const { return _token; }
    const std::string& UserId() const { return _userId; }

    // A game-server request; data and callback may be empty.
    template <class T>
    void Post(const std::string& type, std::shared_ptr<const IRequestData> data,
              std::function<void(const T&)> callback) {
        SendGame(std::make_shared<ConnectionData<T>>(type, _userId, _token, std::move(data), std::move(callback)),
                 false);
    }
    // A content-server request.
    template <class T>
    void Post(const std::string& type, std::function<void(const T&)> callback) {
        SendContent(std::make_shared<FormData<T>>(type, std::move(callback)), false);
    }
    // The same for a caller that has its own answer to a failure: no error popup, and the small
    // loading indicator rather than the full-screen one. The callback gets the error code.
    template <class T>
    void PostQuietly(const std::string& type, std::function<void(const T&)> callback) {
        SendContent(std::make_shared<FormData<T>>(type, std::move(callback)), true);
    }

    // For Front and an error scope with a popup: the scope's information popup, whose close runs
    // callback (during the login only the first of each scope). Otherwise callback runs at once.
    // Counts the request out of kind either way.
    void HandleError(Error::Type errorType, Loading kind, std::function<void()> callback);
    // A request in (isActive) or out of its kind; the indicator shows while its count is above 0.
    void SetActiveLoading(Loading kind, bool isActive);
    int LoadingCount(Loading kind) const { return _loadingCountDict.at(kind); }
    bool PopupWarningShown(Error::Scope scope) const { return _popupWarningDict.at(scope); }
    // Clears the once-per-scope marks; a new login run may show each error once again.
    void ResetPopupWarnings();

    // "Basic " + Base64 of the ISO-8859-1 bytes of "username:password".
    static std::string GetAuthString(const std::string& username, const std::string& password);
    // NoConnection for an HttpRequestError, Unexpected for anything else; logs which.
    static Error::Type CatchError(const std::exception& exception);
    // Throws what CatchError sorts: an HttpRequestError for no answer or an HTTP error status,
    // another failure (the unexpected-answer error) for an answer over the size limit.
    static void ThrowIfFailed(const engine::HttpResponse& http);
    static engine::HttpRequest GetGeneralRequest(const std::string& url);

    // A JSON text with the values of "token", "user_id" and "UserId" written as "(hidden)".
    static std::string ForLog(const engine::JsonValue& json);

protected:
    void OnCreate() override;

private:
    struct Outstanding;

    void SendGame(std::shared_ptr<ConnectionData<>> record, bool isRepeat);
    void SendContent(std::shared_ptr<FormData<>> form, bool quietly);
    void Send(const std::shared_ptr<Outstanding>& request, engine::HttpRequest http);
    void OnGameAnswer(const std::shared_ptr<Outstanding>& request, const engine::HttpResponse& response);
    void OnContentAnswer(const std::shared_ptr<Outstanding>& request, const engine::HttpResponse& response);
    void OnFailure(const std::shared_ptr<Outstanding>& request, const std::exception& exception);
    void CheckError(ResponseData& response, const std::shared_ptr<Outstanding>& request);
    void RefreshToken(const std::shared_ptr<Outstanding>& expired);
    void CountOut(Outstanding& request);
    // The caller's callback; a throwing callback is logged and goes no further.
    void Deliver(const std::shared_ptr<Outstanding>& request, const engine::JsonValue& answer);
    bool ShowErrorPopup(Error::Scope scope, int error, std::function<void()>& callback);
    bool IsLoginSequence() const;
    engine::HttpTransport* Transport();

    std::string _userId;
    std::string _token;
    std::map<Loading, int> _loadingCountDict;
    std::map<Error::Scope, bool> _popupWarningDict;
    engine::Ref<engine::SceneObject> _frontLoading;
    engine::Ref<engine::SceneObject> _backLoading;
    bool _alreadyRefreshToken = false;

    // One renewal at a time; the requests that expired meanwhile are repeated after it.
    bool _refreshing = false;
    std::vector<std::shared_ptr<ConnectionData<>>> _awaitingRefresh;
};

}  // namespace Tromlet
