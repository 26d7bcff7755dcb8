#include "game/net/RequestManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/TextEncoding.h"
#include "engine/net/HttpSystem.h"
#include "game/data/DataSelf.h"
#include "game/data/Encryption.h"
#include "game/data/PlayerPrefManager.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/Const.h"
#include "game/framework/Enum.h"
#include "game/framework/LoadingHold.h"
#include "game/framework/Manager.h"
#include "game/net/LoginManager.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/popups/Translate.h"

namespace Tromlet {

// One request on its way: its record (game server) or form (content server), the indicator it
// is counted in and whether it has been counted out.
struct RequestManager::Outstanding {
    // One of record and form is set, by SendGame or SendContent. The methods below and the routing
    // of the answer in Send branch on record and use form without a check otherwise.
    std::shared_ptr<ConnectionData<>> record;
    std::shared_ptr<FormData<>> form;
    Loading kind = Loading::Back;
    // Also set when HandleError takes over the lowering of the indicator, and for a request that
    // was refused before it was counted in.
    bool countedOut = false;
    // Sent again after a token renewal: it never starts another renewal.
    bool isRepeat = false;

    const std::string& Type() const { return record ? record->req_type : form->req_type; }
    bool HasCallback() const { return record ? record->HasCallback() : form->HasCallback(); }
    void ExecuteCallback(const engine::JsonValue& answer) {
        if (record) {
            record->ExecuteCallback(answer);
        } else {
            form->ExecuteCallback(answer);
        }
    }
};

namespace {

const char* ScopeName(Error::Scope scope) {
    switch (scope) {
        case Error::Scope::Success: return "Success";
        case Error::Scope::Expected: return "Expected";
        case Error::Scope::Connection: return "Connection";
        case Error::Scope::AuthServer: return "AuthServer";
        case Error::Scope::Unexpected: return "Unexpected";
    }
    return "Unexpected";
}

// Expected errors go straight to the caller's callback, which handles them by their code. Answers
// in the other scopes reach the callback through HandleError instead.
bool IsDelivered(Error::Scope scope) { return scope == Error::Scope::Success || scope == Error::Scope::Expected; }

// Changes the JSON in place, which is why ForLog passes a copy. It goes down through nested
// objects and arrays and replaces a hidden value whole, whatever its type. Keys match by exact
// spelling, so both forms of the user id are listed.
void HideValues(engine::JsonValue& json) {
    if (json.is_object()) {
        for (auto& [key, value] : json.items()) {
            if (key == "token" || key == "user_id" || key == "UserId") {
                value = "(hidden)";
            } else {
                HideValues(value);
            }
        }
    } else if (json.is_array()) {
        for (auto& element : json) HideValues(element);
    }
}

}  // namespace

HttpRequestError::HttpRequestError(const engine::HttpResponse& response)
    : _status(response.status), _message(response.message) {}

void RequestManager::OnCreate() {
    _loadingCountDict = {{Loading::Front, 0}, {Loading::Back, 0}};
    ResetPopupWarnings();
}

// HandleError consults these flags only during the login sequence, though it sets them at other
// times too. A login run can show a popup for a scope again only after they have been cleared
// here.
void RequestManager::ResetPopupWarnings() {
    _popupWarningDict = {{Error::Scope::Success, false},
                         {Error::Scope::Expected, false},
                         {Error::Scope::Connection, false},
                         {Error::Scope::AuthServer, false},
                         {Error::Scope::Unexpected, false}};
}

// The indicator is hidden before it is stored. Until then background requests are counted but have
// nothing to show.
engine::Task<void> RequestManager::LoadAssetAsync(AddressableManager& addressable) {
    engine::Task<engine::SceneObject*> make = addressable.InstantiateAsync("LoadingBack", &Owner());
    engine::SceneObject* loading = co_await make;
    loading->SetActive(false);
    _backLoading = loading;
}

// The token is dropped together with the old user id, so that a token obtained for one player is
// not kept for the next.
void RequestManager::Initialize(const std::string& userId) {
    _userId = userId;
    _token.clear();
}

std::string RequestManager::GetAuthString(const std::string& username, const std::string& password) {
    // HTTP Basic authentication: the name "a" with the password "b" gives "a:b", sent as "Basic
    // YTpi". The name must not contain a colon, because the first one ends it.
    return "Basic " + engine::Base64Encode(engine::Utf8ToLatin1(username + ":" + password));
}

engine::HttpRequest RequestManager::GetGeneralRequest(const std::string& url) {
    engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = Const::TIMEOUT_DURATION;
    return request;
}

std::string RequestManager::ForLog(const engine::JsonValue& json) {
    engine::JsonValue shown = json;
    HideValues(shown);
    return engine::ToCompactText(shown);
}

void RequestManager::ThrowIfFailed(const engine::HttpResponse& http) {
    // An answer too long to be one of ours came all the same: not a connection fault.
    if (http.result == engine::HttpResult::AnswerTooLarge) throw std::runtime_error(http.message);
    if (!http.Ok()) throw HttpRequestError(http);
}

// NoConnection covers a missing client and every response that is not Ok, including one with a
// failing HTTP status. Encryption, decryption and parsing failures arrive as other exception types
// and become Unexpected.
Error::Type RequestManager::CatchError(const std::exception& exception) {
    if (auto* failed = dynamic_cast<const HttpRequestError*>(&exception)) {
        engine::Log::Warning("[NO CONNECTION] StatusCode: " + std::to_string(failed->StatusCode()) +
                             " Message:" + failed->what());
        return Error::Type::NoConnection;
    }
    engine::Log::Warning(std::string("[UNEXPECTED ERROR] Message:") + exception.what() + ".");
    return Error::Type::Unexpected;
}

// Without the hub or the login manager this is false, and error popups are then not limited to one
// for each scope.
bool RequestManager::IsLoginSequence() const {
    Manager* hub = Manager::GetInstance();
    return hub && hub->Login && hub->Login->IsLoginSequence;
}

engine::HttpTransport* RequestManager::Transport() {
    auto* http = GetWorld().GetSystem<engine::HttpSystem>();
    return http ? &http->Client() : nullptr;
}

void RequestManager::SetActiveLoading(Loading kind, bool isActive) {
    int& count = _loadingCountDict[kind];
    const int before = count;
    // The floor at zero matters: a surplus decrement would leave -1, and the next request would
    // only bring the count to 0 and show nothing.
    count = isActive ? count + 1 : std::max(0, count - 1);
    // Acts only when the count leaves or reaches zero. With counts of 0, 1, 2, 1, 0 the first step
    // shows the indicator and the last hides it, so overlapping requests share it without a
    // flicker.
    if ((before == 0) == (count == 0)) return;
    if (kind == Loading::Front) {
        // The full-screen indicator is shared: only our own hold goes up or down.
        LoadingHold::Set(_frontLoading.Get(), LoadingHold::Owner::Request, count > 0);
    } else if (engine::SceneObject* indicator = _backLoading.Get()) {
        indicator->SetActive(count > 0);
    }
}

// Can be called again for a request already counted out. OnGameAnswer depends on that, since
// CheckError may have passed the lowering to HandleError just before.
void RequestManager::CountOut(Outstanding& request) {
    if (request.countedOut) return;
    request.countedOut = true;
    SetActiveLoading(request.kind, false);
}

// An exception from the callback ends here, so it cannot break the transport's or the popup's code
// that led to this call.
void RequestManager::Deliver(const std::shared_ptr<Outstanding>& request, const engine::JsonValue& answer) {
    try {
        request->ExecuteCallback(answer);
    } catch (const std::exception& e) {
        engine::Log::Error("The callback of " + request->Type() + " failed: " + e.what());
    } catch (...) {
        engine::Log::Error("The callback of " + request->Type() + " failed");
    }
}

// ---- Game server ----

void RequestManager::SendGame(std::shared_ptr<ConnectionData<>> record, bool isRepeat) {
    const bool needsId = std::find(Const::REQUEST_CHECK_ID.begin(), Const::REQUEST_CHECK_ID.end(), record->req_type) !=
                         Const::REQUEST_CHECK_ID.end();
    // A refused request is answered before SendGame returns, with no popup and no indicator, so
    // its callback must be ready to run while the caller is still sending.
    if (!Const::IsGameServerConfigured() || (needsId && _userId.empty())) {
        engine::Log::Info("Attempt to Request but UserId is Null. Type:" + record->req_type +
                          " Data:" + (record->data ? ForLog(record->data->ToJson()) : std::string("null")));
        ResponseData refused(static_cast<int>(Error::Type::NoConnection));
        auto request = std::make_shared<Outstanding>();
        request->record = std::move(record);
        // This request never raised an indicator, so it must not lower one that belongs to another
        // request.
        request->countedOut = true;
        Deliver(request, refused.data);
        return;
    }

    auto request = std::make_shared<Outstanding>();
    request->record = std::move(record);
    request->isRepeat = isRepeat;
    // The kind also decides about popups: HandleError shows one only for Front, so a request
    // without a callback fails with no more than a log entry.
    request->kind = request->record->HasCallback() ? Loading::Front : Loading::Back;
    SetActiveLoading(request->kind, true);

    const engine::JsonValue inner = request->record->ToJson();
    const std::string plain = engine::ToCompactText(inner);
    std::optional<std::string> cipher = Encryption::EncryptAES(plain, Const::SERVER_KEY_SECRET);
    // The indicator is already up at this point, so a failure has to go through OnFailure, which
    // lowers it and answers the caller.
    if (!cipher) {
        OnFailure(request, std::runtime_error("the request could not be encrypted"));
        return;
    }
    // The game id travels in clear beside the cipher text, in addition to the one inside the
    // encrypted request.
    const std::string envelope = engine::RecordToText(RequestEncryptedData(*cipher));

    engine::HttpRequest http = GetGeneralRequest(Const::URL_REQUEST);
    http.body = envelope;
    http.headers.push_back({"Authorization", GetAuthString(Const::AUTH_USERNAME, Const::AUTH_PASSWORD)});
    // The cipher text tells a reader nothing but could be replayed: only its length is logged.
    engine::Log::Info("[SEND] Raw:" + ForLog(inner) + " \nCypher:(" + std::to_string(envelope.size()) + " bytes)");
    Send(request, std::move(http));
}

void RequestManager::Send(const std::shared_ptr<Outstanding>& request, engine::HttpRequest http) {
    engine::HttpTransport* transport = Transport();
    // Wrapped as an HttpRequestError so that CatchError reports it as NoConnection, like any other
    // failed transport.
    if (!transport) {
        engine::HttpResponse none;
        none.message = "no HTTP client in this run";
        OnFailure(request, HttpRequestError(none));
        return;
    }
    // The answer can arrive after this component is gone. The Ref lets the callback notice that
    // and drop the answer, while the shared pointer keeps the request alive until then.
    engine::Ref<RequestManager> self(this);
    transport->Post(std::move(http), [self, request](const engine::HttpResponse& response) {
        RequestManager* client = self.Get();
        if (!client) return;
        if (request->record) {
            client->OnGameAnswer(request, response);
        } else {
            client->OnContentAnswer(request, response);
        }
    });
}

void RequestManager::OnGameAnswer(const std::shared_ptr<Outstanding>& request, const engine::HttpResponse& http) {
    ResponseData response;
    try {
        ThrowIfFailed(http);
        ResponseEncryptedData body = ResponseEncryptedData::Parse(http.body);
        engine::JsonValue object = engine::JsonValue::object();
        if (!body.data.empty()) {
            std::optional<std::string> plain = Encryption::DecryptAES(body.data, Const::SERVER_KEY_SECRET);
            if (!plain) throw engine::JsonError("the answer's data does not decrypt");
            object = engine::ParseJson(*plain);
            if (!object.is_object() && !object.is_null()) throw engine::JsonError("the answer's data is not an object");
        }
        response = ResponseData(body.error, body.message, std::move(object));
    } catch (const std::exception& e) {
        OnFailure(request, e);
        return;
    }

    CheckError(response, request);
    _alreadyRefreshToken = false;
    CountOut(*request);
    engine::Log::Info("[RETURN] ReqType:" + request->Type() + " Data:" + ForLog(response.data));
    if (IsDelivered(Error::GetScope(response.error))) Deliver(request, response.data);
}

void RequestManager::CheckError(ResponseData& response, const std::shared_ptr<Outstanding>& request) {
    if (response.error == 0) return;
    const Error::Scope scope = Error::GetScope(response.error);
    if (scope != Error::Scope::Expected) {
        engine::Log::Warning(std::string("Unexpected error. Scope:") + ScopeName(scope) +
                             " Error:" + std::to_string(response.error));
        engine::JsonValue answer = response.data;
        engine::Ref<RequestManager> self(this);
        HandleError(static_cast<Error::Type>(response.error), request->kind,
                    [self, request, answer] {
                        if (RequestManager* client = self.Get()) client->Deliver(request, answer);
                    });
        request->countedOut = true;
        return;
    }
    if (request->record && response.error == static_cast<int>(Error::Type::TokenExpired) && !_alreadyRefreshToken &&
        !request->isRepeat && request->Type() != Const::AUTH_REFRESH_TOKEN) {
        RefreshToken(request);
    }
}

void RequestManager::RefreshToken(const std::shared_ptr<Outstanding>& expired) {
    // The repeat carries the type and payload only: the caller has its 3002 already.
    _awaitingRefresh.push_back(std::make_shared<ConnectionData<>>(expired->record->req_type, "", "",
                                                                  expired->record->data));
    // One renewal serves all waiting requests: if three expire together, three repeats are queued
    // but a single renewal request is sent.
    if (_refreshing) return;
    _refreshing = true;

    DataSelf* self = DataSelf::GetInstance();
    // The renewal presents the token stored on the device, not _token. Without a device record it
    // sends an empty one.
    std::string stored = self && self->Device ? self->Device->ServerToken : std::string();
    engine::Ref<RequestManager> client(this);
    Post<TokenReturnData>(Const::AUTH_REFRESH_TOKEN, std::make_shared<TokenRequestData>(stored),
                          [client](const TokenReturnData& answer) {
                              RequestManager* manager = client.Get();
                              if (!manager) return;
                              // The flag and the queue are reset before the error is looked at.
                              // After a failed renewal the waiting repeats are dropped, and a
                              // later expired token can start a new renewal.
                              manager->_refreshing = false;
                              std::vector<std::shared_ptr<ConnectionData<>>> repeats =
                                  std::move(manager->_awaitingRefresh);
                              manager->_awaitingRefresh.clear();
                              if (answer.Error != 0) return;

                              manager->_token = answer.token;
                              DataSelf* data = DataSelf::GetInstance();
                              if (data && data->Device) {
                                  data->Device->ServerToken = answer.token;
                                  if (Manager* hub = Manager::GetInstance(); hub && hub->PlayerPref)
                                      hub->PlayerPref->SaveTable(*data->Device, true);
                              }
                              // Until the next readable game-server answer clears this flag, an
                              // expired token does not start another renewal.
                              manager->_alreadyRefreshToken = true;
                              for (auto& repeat : repeats) {
                                  // Rebuilt with the current user id and the new token, because
                                  // the queued record was made with both empty. The plain
                                  // ConnectionData<> has no callback, so the repeat runs behind
                                  // the back indicator, opens no popup and does not answer the
                                  // caller a second time.
                                  manager->SendGame(std::make_shared<ConnectionData<>>(
                                                        repeat->req_type, manager->_userId, manager->_token, repeat->data),
                                                    true);
                              }
                          });
}

// ---- Content server ----

void RequestManager::SendContent(std::shared_ptr<FormData<>> form, bool quietly) {
    auto request = std::make_shared<Outstanding>();
    request->form = std::move(form);
    request->kind = request->form->HasCallback() && !quietly ? Loading::Front : Loading::Back;
    SetActiveLoading(request->kind, true);

    const std::string text = engine::ToCompactText(request->form->ToJson());
    engine::HttpRequest http = GetGeneralRequest(Const::URL_GET_CONTENT);
    http.body = text;
    http.headers.push_back(
        {"Authorization", GetAuthString(Const::AUTH_CONTENT_USERNAME, Const::AUTH_CONTENT_PASSWORD)});
    engine::Log::Info("[SEND] Raw:" + text);
    Send(request, std::move(http));
}

void RequestManager::OnContentAnswer(const std::shared_ptr<Outstanding>& request, const engine::HttpResponse& http) {
    ResponseData response;
    try {
        ThrowIfFailed(http);
        response = ResponseData::Parse(http.body);
    } catch (const std::exception& e) {
        OnFailure(request, e);
        return;
    }
    CheckError(response, request);
    engine::Log::Info("[RETURN] ReqType:" + request->Type() + " Data:" + ForLog(response.data));
    // Expected errors are the caller's to handle too, so the policy page always opens.
    if (IsDelivered(Error::GetScope(response.error))) {
        CountOut(*request);
        Deliver(request, response.data);
    }
}

// ---- Failures and popups ----

void RequestManager::OnFailure(const std::shared_ptr<Outstanding>& request, const std::exception& exception) {
    const Error::Type error = CatchError(exception);
    // There is no server answer to pass on, so the callback's record is read from an object that
    // holds nothing but "Error".
    ResponseData response(static_cast<int>(error));
    engine::Ref<RequestManager> self(this);
    engine::JsonValue answer = response.data;
    // Set before the call because HandleError lowers the indicator itself on each of its paths.
    request->countedOut = true;
    HandleError(error, request->kind, [self, request, answer] {
        if (RequestManager* client = self.Get()) client->Deliver(request, answer);
    });
}

void RequestManager::HandleError(Error::Type errorType, Loading kind, std::function<void()> callback) {
    const int error = static_cast<int>(errorType);
    const Error::Scope scope = Error::GetScope(error);
    const bool hasPopup =
        scope == Error::Scope::Unexpected || scope == Error::Scope::AuthServer || scope == Error::Scope::Connection;
    // A popup needs a front request and, during login, a scope that has not shown one yet. If two
    // front requests fail in the same scope during login, the first opens the popup and its answer
    // waits for the close, while the second is answered at once.
    if (kind == Loading::Front && hasPopup && (!IsLoginSequence() || !_popupWarningDict[scope])) {
        _popupWarningDict[scope] = true;
        // Lowered before the popup opens: the callback runs only when the player closes it, and
        // the indicator would otherwise stay up all that time.
        SetActiveLoading(Loading::Front, false);
        if (ShowErrorPopup(scope, error, callback)) return;
        // No popup to show it on: the caller still gets its answer.
        if (callback) callback();
        return;
    }
    // Here the callback comes first: if it sends another request of the same kind, the count goes
    // 1, 2, 1 and the indicator stays up without a blink.
    if (callback) callback();
    SetActiveLoading(kind, false);
}

// The callback comes by reference and is moved away only once the popup is there to take it. When
// this returns false it is untouched, and HandleError can still run it.
bool RequestManager::ShowErrorPopup(Error::Scope scope, int error, std::function<void()>& callback) {
    Manager* hub = Manager::GetInstance();
    PopupManager* popups = hub ? hub->Popup.Get() : nullptr;
    if (!popups || !popups->HasInfo()) {
        engine::Log::Warning("An error popup could not be shown: the information popup is not there");
        return false;
    }
    // Another caller's open message stays until its player closes it: ours waits its turn there.
    PopupInfo& info = popups->Info();
    switch (scope) {
        case Error::Scope::Unexpected: {
            info.SetPhraseText("RequestError");
            std::string text = Translate("Popup/RequestError");
            const std::string marker = "{err}";
            // Replaces every marker, so "{err} ({err})" with 9999 becomes "9999 (9999)". The
            // search resumes where the number was put in, and since digits cannot form a new
            // marker the loop ends.
            for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
                text.replace(at, marker.size(), std::to_string(error));
            }
            info.SetCustomInfoText(text);
            break;
        }
        case Error::Scope::AuthServer: info.SetPhraseText("ServerLoginError"); break;
        // HandleError lets only three scopes through to this method, so this branch is the
        // Connection scope.
        default: info.SetPhraseText("NoConnection"); break;
    }
    // From here on the popup holds the callback, and the caller's answer waits until the popup
    // runs it.
    info.SetButtonListener(std::move(callback));
    info.Show();
    return true;
}

}  // namespace Tromlet
