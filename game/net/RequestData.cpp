/*
 * Turns requests into the JSON objects that are sent, and answer text into records. On the way
 * out, a payload is filled from the live player record where needed and becomes the "data" of an
 * inner request that carries the type, user id and token. On the way back, both Parse functions
 * insist on an object with an integer "error" and throw JsonError otherwise, so a malformed answer
 * reaches the client as a failure. ResponseData then repeats the error code inside its data, where
 * the callbacks' answer records read it.
 */
#include "game/net/RequestData.h"

#include "game/data/DataSelf.h"
#include "game/framework/Const.h"

namespace Tromlet {

engine::JsonValue TokenRequestData::ToJson() const { return engine::ToJson(*this, false); }
engine::JsonValue UserRequestData::ToJson() const { return engine::ToJson(*this, false); }

// Copies whatever status the player record holds at this moment. Without a player record the
// member stays unset.
UserRequestSetting& UserRequestSetting::SetDoneTutorial() {
    DataSelf* self = DataSelf::GetInstance();
    if (self && self->User) _data.TutorialStatus = self->User->TutorialStatus;
    return *this;
}

UserRequestSetting& UserRequestSetting::SetLastPlaySeconds() {
    DataSelf* self = DataSelf::GetInstance();
    if (self && self->User) _data.LastPlaySeconds = self->User->LastPlaySeconds;
    return *this;
}

// The payload is shared, not copied: the repeat after a token renewal builds a second
// ConnectionData around the same object.
ConnectionData<void>::ConnectionData(std::string type, std::string userId, std::string sessionToken,
                                     std::shared_ptr<const IRequestData> payload)
    : req_type(std::move(type)),
      user_id(std::move(userId)),
      token(std::move(sessionToken)),
      game_id(Const::GAME_ID),
      data(std::move(payload)) {}

engine::JsonValue ConnectionData<void>::ToJson() const {
    engine::JsonValue json = engine::JsonValue::object();
    json["req_type"] = req_type;
    json["user_id"] = user_id;
    json["token"] = token;
    json["game_id"] = game_id;
    if (data) json["data"] = data->ToJson();
    return json;
}

RequestEncryptedData::RequestEncryptedData() : game_id(Const::GAME_ID) {}
RequestEncryptedData::RequestEncryptedData(std::string cipherText)
    : game_id(Const::GAME_ID), data(std::move(cipherText)) {}

namespace {

// The answer's "error": an integer, or the whole answer counts as unreadable.
int ReadErrorCode(const engine::JsonValue& json) {
    auto found = json.find("error");
    if (found == json.end() || !found->is_number_integer()) {
        throw engine::JsonError("the answer has no integer \"error\"");
    }
    const int64_t code = found->get<int64_t>();
    // A value such as 3000000000 passes the integer test but does not fit an int; narrowing it
    // would turn it into a different code.
    if (!std::in_range<int>(code)) throw engine::JsonError("the answer's \"error\" is out of range");
    return static_cast<int>(code);
}

// A missing or null member reads as empty text. OnGameAnswer relies on this: empty data means that
// there is no answer object to decrypt.
std::string ReadText(const engine::JsonValue& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return {};
    if (!found->is_string()) throw engine::JsonError(std::string("the answer's \"") + key + "\" is not text");
    return found->get<std::string>();
}

}  // namespace

ResponseEncryptedData ResponseEncryptedData::Parse(const std::string& text) {
    engine::JsonValue json = engine::ParseJson(text);
    if (!json.is_object()) throw engine::JsonError("the answer is not a JSON object");
    ResponseEncryptedData answer;
    answer.error = ReadErrorCode(json);
    answer.message = ReadText(json, "message");
    answer.data = ReadText(json, "data");
    return answer;
}

FormData<void>::FormData(std::string reqType) : req_type(std::move(reqType)), name("Apk"), app_id(Const::APP_ID) {}

engine::JsonValue FormData<void>::ToJson() const {
    engine::JsonValue json = engine::JsonValue::object();
    json["req_type"] = req_type;
    json["name"] = name;
    json["app_id"] = app_id;
    return json;
}

ResponseData::ResponseData() : data(engine::JsonValue::object()) {}

ResponseData::ResponseData(int errorCode) : error(errorCode), data(engine::JsonValue::object()) {
    data["Error"] = errorCode;
}

ResponseData::ResponseData(int errorCode, std::string text, engine::JsonValue object)
    : error(errorCode), message(std::move(text)), data(std::move(object)) {
    if (data.is_null()) data = engine::JsonValue::object();
    // Written last so that it wins: an object with "Error" 0 and an errorCode of 3002 ends with
    // "Error" 3002. Setting a key needs an object, so callers check the type before they get here.
    data["Error"] = errorCode;
}

ResponseData ResponseData::Parse(const std::string& text) {
    engine::JsonValue json = engine::ParseJson(text);
    if (!json.is_object()) throw engine::JsonError("the answer is not a JSON object");
    const int code = ReadErrorCode(json);
    engine::JsonValue object = engine::JsonValue::object();
    // A missing or null "data" keeps the empty object made above, so an answer with only an error
    // code is still readable.
    if (auto found = json.find("data"); found != json.end() && !found->is_null()) {
        if (!found->is_object()) throw engine::JsonError("the answer's \"data\" is not an object");
        object = *found;
    }
    return ResponseData(code, ReadText(json, "message"), std::move(object));
}

}  // namespace Tromlet
