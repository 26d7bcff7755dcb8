#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonRecord.h"

// The records of the two server protocols: what the game sends to the game server (an envelope
// around an encrypted inner request) and to the content server (a plain form), and the answer
// records every request callback receives. Member names are the wire's keys, in wire order.
namespace Tromlet {

// ---- Request payloads ----

// A payload of a game-server request: the inner request's "data" object.
class IRequestData {
public:
    virtual ~IRequestData() = default;
    // The payload's JSON object, members without a value left out.
    virtual engine::JsonValue ToJson() const = 0;
};

// The empty base of the simple payloads.
class RequestData : public IRequestData {
public:
    engine::JsonValue ToJson() const override { return engine::JsonValue::object(); }
};

class TokenRequestData : public RequestData {
public:
    TokenRequestData() = default;
    explicit TokenRequestData(std::string value) : token(std::move(value)) {}
    std::string token;
    engine::JsonValue ToJson() const override;
};
KV_JSON_RECORD(TokenRequestData, token)

class UserRequestData : public IRequestData {
public:
    std::string UserId;
    std::optional<int32_t> TutorialStatus;
    std::optional<int64_t> LastPlaySeconds;
    engine::JsonValue ToJson() const override;
};
KV_JSON_RECORD(UserRequestData, UserId, TutorialStatus, LastPlaySeconds)

// Builds a UserRequestData from the live player record; each setter returns the setting.
class UserRequestSetting {
public:
    UserRequestSetting& SetDoneTutorial();
    UserRequestSetting& SetLastPlaySeconds();
    UserRequestData Build() const { return _data; }

private:
    UserRequestData _data;
};

// ---- Answer records ----

class IReturnData {
public:
    virtual ~IReturnData() = default;
};

// The base of every answer record: the error code, 0 for success.
class ReturnData : public IReturnData {
public:
    int Error = 0;
};
KV_JSON_RECORD(ReturnData, Error)

class TokenReturnData : public ReturnData {
public:
    std::string token;
};
KV_JSON_RECORD(TokenReturnData, Error, token)

class UserReturnData : public ReturnData {
public:
    std::string UserId;
    int32_t TutorialStatus = 0;
    int64_t LastPlaySeconds = 0;
};
KV_JSON_RECORD(UserReturnData, Error, UserId, TutorialStatus, LastPlaySeconds)

class TimeReturnData : public ReturnData {
public:
    // Unix milliseconds; none when the answer carried no time.
    std::optional<int64_t> timestamp;
    std::string date_time;
};
KV_JSON_RECORD(TimeReturnData, Error, timestamp, date_time)

class PolicyReturnData : public ReturnData {
public:
    std::string id;
    std::string app_id;
    std::string doc_type;
    std::string content;
};
KV_JSON_RECORD(PolicyReturnData, Error, id, app_id, doc_type, content)

// The answer record T read from an answer object by member names. An answer that is not an
// object, or has a member of the wrong type, gives a record holding only Error 9999: a caller
// never receives a half-read record as a success.
template <class T>
T ToReturnRecord(const engine::JsonValue& data) {
    T record{};
    if (data.is_object()) {
        try {
            engine::FromJson(data, record);
            return record;
        } catch (const engine::JsonError& e) {
            engine::Log::Warning(std::string("An answer could not be read: ") + e.what());
        }
    }
    T failed{};
    failed.Error = 9999;
    return failed;
}

// ---- Game server ----

template <class T = void>
class ConnectionData;

// The inner request of the game server, before encryption.
template <>
class ConnectionData<void> {
public:
    // game_id is taken from Const::GAME_ID.
    ConnectionData(std::string type, std::string userId, std::string token, std::shared_ptr<const IRequestData> data);
    virtual ~ConnectionData() = default;

    std::string req_type;
    std::string user_id;
    std::string token;
    std::string game_id;
    // Left out of the text when there is none.
    std::shared_ptr<const IRequestData> data;

    // The compact JSON text, members without a value left out.
    engine::JsonValue ToJson() const;

    // Runs the caller's callback once with the record read from the answer object; later calls
    // do nothing. The base holds no callback.
    virtual void ExecuteCallback(const engine::JsonValue&) {}
    virtual bool HasCallback() const { return false; }
};

// A caller's callback for the record of type T read from an answer object: runs once, later
// calls do nothing.
template <class T>
class OnceRecordCallback {
public:
    using Callback = std::function<void(const T&)>;
    explicit OnceRecordCallback(Callback callback) : _callback(std::move(callback)) {}

    void Run(const engine::JsonValue& answer) {
        if (!_callback) return;
        // Read first: the record is complete before the callback is let go.
        T record = ToReturnRecord<T>(answer);
        Callback run = std::move(_callback);
        _callback = nullptr;
        run(record);
    }
    bool Pending() const { return static_cast<bool>(_callback); }

private:
    Callback _callback;
};

template <class T>
class ConnectionData : public ConnectionData<> {
public:
    using Callback = std::function<void(const T&)>;
    ConnectionData(std::string type, std::string userId, std::string token, std::shared_ptr<const IRequestData> data,
                   Callback callback)
        : ConnectionData<>(std::move(type), std::move(userId), std::move(token), std::move(data)),
          _callback(std::move(callback)) {}

    void ExecuteCallback(const engine::JsonValue& answer) override { _callback.Run(answer); }
    bool HasCallback() const override { return _callback.Pending(); }

private:
    OnceRecordCallback<T> _callback;
};

// The game server's request body: the game id and the encrypted inner request.
class RequestEncryptedData {
public:
    RequestEncryptedData();
    explicit RequestEncryptedData(std::string cipherText);
    std::string game_id;
    std::string data;
};
KV_JSON_RECORD(RequestEncryptedData, game_id, data)

// The game server's answer body: an error code, a message and the encrypted answer object.
class ResponseEncryptedData {
public:
    int error = 0;
    std::string message;
    std::string data;

    // Throws engine::JsonError when the text is not an object with an integer "error", or
    // "message" or "data" are there with another type than text.
    static ResponseEncryptedData Parse(const std::string& text);
};

// ---- Content server ----

template <class T = void>
class FormData;

// The content server's request body.
template <>
class FormData<void> {
public:
    // name is always "Apk"; app_id is the maker's web domain from the settings.
    explicit FormData(std::string reqType);
    virtual ~FormData() = default;

    std::string req_type;
    std::string name;
    std::string app_id;

    engine::JsonValue ToJson() const;

    virtual void ExecuteCallback(const engine::JsonValue&) {}
    virtual bool HasCallback() const { return false; }
};

template <class T>
class FormData : public FormData<> {
public:
    using Callback = std::function<void(const T&)>;
    FormData(std::string type, Callback callback) : FormData<>(std::move(type)), _callback(std::move(callback)) {}

    void ExecuteCallback(const engine::JsonValue& answer) override { _callback.Run(answer); }
    bool HasCallback() const override { return _callback.Pending(); }

private:
    OnceRecordCallback<T> _callback;
};

// ---- Answers inside the client ----

// Every answer, whatever its source, as the client hands it on: data is always an object whose
// "Error" is the answer's error code.
class ResponseData {
public:
    ResponseData();
    // A failure with no answer object: data holds only "Error".
    explicit ResponseData(int errorCode);
    // A null data becomes an empty object; its "Error" is then set to errorCode, replacing any
    // "Error" the server put there.
    ResponseData(int errorCode, std::string text, engine::JsonValue object);

    int error = 0;
    std::string message;
    engine::JsonValue data;

    // The content server's plain answer. Throws engine::JsonError when "error" is missing or not
    // an integer, or "data" is there and neither an object nor null.
    static ResponseData Parse(const std::string& text);
};

}  // namespace Tromlet
