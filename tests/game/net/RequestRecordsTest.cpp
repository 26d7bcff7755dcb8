/*
 * Checks the records that requests are written from and answers are read into, with no manager and
 * no network involved. Outgoing records are compared as complete JSON text, so key order and
 * left-out members count as much as values. On the way in, a body is parsed into an error code and
 * data, the code is written into the data as its "Error" member, and a callback record turns that
 * data into a typed answer. The records take the game and app ids from Const, so the fixture has
 * to set them first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/Bytes.h"
#include "engine/json/Json.h"
#include "game/data/Encryption.h"
#include "game/framework/Const.h"
#include "game/framework/HelperHex.h"
#include "game/net/RequestData.h"

namespace {

using namespace Tromlet;

class RequestRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Const::GAME_ID = "kv-game";
        Const::APP_ID = "example.com";
    }
    void TearDown() override {
        // Const is shared by the whole test program, so the ids are cleared again and no other
        // test comes to depend on them.
        Const::GAME_ID.clear();
        Const::APP_ID.clear();
    }
};

// Compact text has no spaces or line breaks, which is why the expected strings have none either.
std::string Text(const engine::JsonValue& json) { return engine::ToCompactText(json); }

TEST_F(RequestRecordsTest, EveryRequestIsWrittenWithItsKeysInOrderAndNoDataKeyWithoutPayload) {
    auto token = [](std::string value) { return std::make_shared<TokenRequestData>(std::move(value)); };
    struct Case {
        std::string type;
        std::shared_ptr<const IRequestData> data;
        std::string expected;
    };
    // The members that all six requests share, in their fixed place between the request type and
    // the optional payload.
    const std::string head = R"("user_id":"player@example.com","token":"tok-1","game_id":"kv-game")";
    const std::vector<Case> cases = {
        {"auth.login", token("id-token"), R"({"req_type":"auth.login",)" + head + R"(,"data":{"token":"id-token"}})"},
        {"auth.refresh_token", token("old"), R"({"req_type":"auth.refresh_token",)" + head + R"(,"data":{"token":"old"}})"},
        {"user.get_profile", nullptr, R"({"req_type":"user.get_profile",)" + head + "}"},
        {"user.create_profile", nullptr, R"({"req_type":"user.create_profile",)" + head + "}"},
        {"user.finish_tutorial", nullptr, R"({"req_type":"user.finish_tutorial",)" + head + "}"},
        {"utility.get_time", nullptr, R"({"req_type":"utility.get_time",)" + head + "}"},
    };
    for (const Case& c : cases) {
        ConnectionData<> record(c.type, "player@example.com", "tok-1", c.data);
        EXPECT_EQ(Text(record.ToJson()), c.expected) << c.type;
    }
    // An empty token is written, present and empty.
    EXPECT_EQ(Text(ConnectionData<>("utility.get_time", "", "", nullptr).ToJson()),
              R"({"req_type":"utility.get_time","user_id":"","token":"","game_id":"kv-game"})");
}

TEST_F(RequestRecordsTest, PayloadsFormAndEnvelopeLeaveOutOnlyWhatHasNoValue) {
    UserRequestData user;
    user.UserId = "u1";
    EXPECT_EQ(Text(user.ToJson()), R"({"UserId":"u1"})");
    // Too large for 32 bits, so the member must be held and written as a 64-bit number.
    user.LastPlaySeconds = 1700000000123;
    EXPECT_EQ(Text(user.ToJson()), R"({"UserId":"u1","LastPlaySeconds":1700000000123})");
    // Zero is a value and is written; leaving out is for members that were not set. Although set
    // last, it appears before LastPlaySeconds, because the record fixes the order and not the
    // assignments.
    user.TutorialStatus = 0;
    EXPECT_EQ(Text(user.ToJson()), R"({"UserId":"u1","TutorialStatus":0,"LastPlaySeconds":1700000000123})");

    EXPECT_EQ(Text(FormData<>("get_privacy").ToJson()), R"({"req_type":"get_privacy","name":"Apk","app_id":"example.com"})");
    EXPECT_EQ(engine::RecordToText(RequestEncryptedData("ab:cd")), R"({"game_id":"kv-game","data":"ab:cd"})");
    // Unlike an absent payload, an empty cipher text keeps its key in the envelope.
    EXPECT_EQ(engine::RecordToText(RequestEncryptedData()), R"({"game_id":"kv-game","data":""})");
}

TEST_F(RequestRecordsTest, TheInnerRequestAndItsEnvelopeMatchTheKnownAnswerVectors) {
    std::ifstream in(std::string(KV_TESTDATA_DIR) + "/crypto-vectors.json");
    auto vectors = nlohmann::json::parse(in)["envelope"];
    const std::string key = vectors["hex_key"];
    // The second vector is read by its index below, so a shorter file has to stop the test here.
    ASSERT_GE(vectors["cases"].size(), 2u);
    for (auto& c : vectors["cases"]) {
        // The IV is passed in from the vector. With key, IV and plain text all fixed, the cipher
        // text is fixed too and can be compared exactly.
        EXPECT_EQ(Encryption::EncryptAESWith(c["plain"].get<std::string>(), key, Helper::FromHexString(c["iv"].get<std::string>())),
                  c["text"].get<std::string>());
    }
    // The second vector is the time request of a player the game does not know yet.
    Const::GAME_ID.clear();
    // User id, token and game id are all empty here, and each is still written as an empty string;
    // leaving one out would change the plain text and miss the vector.
    EXPECT_EQ(Text(ConnectionData<>("utility.get_time", "", "", nullptr).ToJson()),
              vectors["cases"][1]["plain"].get<std::string>());
}

TEST_F(RequestRecordsTest, AnAnswerObjectAlwaysCarriesTheEnvelopesError) {
    struct Case {
        int error;
        engine::JsonValue data;
        std::string expected;
    };
    // Null data becomes an object, so the code always has a place to go. A new "Error" is added at
    // the end, as after "token"; one that the server sent is overwritten where it stands, so the 0
    // before "UserId" turns into 2001.
    const std::vector<Case> cases = {
        {9001, nullptr, R"({"Error":9001})"},
        {0, engine::JsonValue::object(), R"({"Error":0})"},
        {0, engine::ParseJson(R"({"token":"t"})"), R"({"token":"t","Error":0})"},
        // The server's own "Error" member gives way to the envelope's code.
        {2001, engine::ParseJson(R"({"Error":0,"UserId":"u"})"), R"({"Error":2001,"UserId":"u"})"},
    };
    // The message "m" does not show up in any expected text: it is not copied into the data that
    // callers receive.
    for (const Case& c : cases) EXPECT_EQ(Text(ResponseData(c.error, "m", c.data).data), c.expected);
    EXPECT_EQ(Text(ResponseData(9999).data), R"({"Error":9999})");
}

TEST_F(RequestRecordsTest, AnswerBodiesWithoutAnIntegerErrorOrWithWronglyTypedMembersAreRefused) {
    auto ok = ResponseEncryptedData::Parse(R"({"error":3002,"message":"expired","data":""})");
    EXPECT_EQ(ok.error, 3002);
    EXPECT_EQ(ok.message, "expired");
    // Just the error code is required; a missing message or data member is accepted, and missing
    // data reads as empty text.
    EXPECT_EQ(ResponseEncryptedData::Parse(R"({"error":0})").data, "");

    // The code must be a whole number that fits: "0" is text, 1.5 has a fraction, and 99999999999
    // lies beyond the 32-bit limit of 2147483647. Taking a cut-off value instead could turn a
    // failure into another code.
    for (const char* bad : {R"({"message":"x"})", R"({"error":"0"})", R"({"error":1.5})", R"({"error":0,"data":{}})",
                            R"([0])", "not json", R"({"error":99999999999})"}) {
        EXPECT_THROW(ResponseEncryptedData::Parse(bad), engine::JsonError) << bad;
    }
    // The plain form expects data as an object where the encrypted form expects text. So {} is
    // refused above and "text" is refused below, while null counts as no data.
    EXPECT_EQ(Text(ResponseData::Parse(R"({"error":0,"message":"","data":{"content":"c"}})").data),
              R"({"content":"c","Error":0})");
    EXPECT_EQ(Text(ResponseData::Parse(R"({"error":2001,"data":null})").data), R"({"Error":2001})");
    EXPECT_THROW(ResponseData::Parse(R"({"error":0,"data":"text"})"), engine::JsonError);
}

TEST_F(RequestRecordsTest, ACallbackRunsOnceWithTheRecordOrWithErrorNineNineNineNine) {
    std::vector<UserReturnData> seen;
    ConnectionData<UserReturnData> record("user.get_profile", "", "", nullptr,
                                          [&](const UserReturnData& answer) { seen.push_back(answer); });
    EXPECT_TRUE(record.HasCallback());
    record.ExecuteCallback(engine::ParseJson(R"({"UserId":"u","TutorialStatus":1,"LastPlaySeconds":5,"Error":0})"));
    // The first call has used up the callback, so this second answer is dropped without an error
    // and the list stays at one record.
    record.ExecuteCallback(engine::ParseJson(R"({"Error":0})"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].UserId, "u");
    EXPECT_EQ(seen[0].TutorialStatus, 1);
    EXPECT_EQ(seen[0].LastPlaySeconds, 5);
    EXPECT_FALSE(record.HasCallback());

    // A member of the wrong type or an answer that is no object is never half a success.
    for (const char* bad : {R"({"TutorialStatus":"done","Error":0})", "[1]", "null"}) {
        // All three texts are valid JSON but do not fit the record. The first even says "Error":0,
        // yet the caller gets 9999, so a half-read answer cannot pass for a success.
        std::vector<int> errors;
        FormData<UserReturnData> form("get_privacy", [&](const UserReturnData& a) { errors.push_back(a.Error); });
        form.ExecuteCallback(engine::ParseJson(bad));
        EXPECT_EQ(errors, std::vector<int>{9999}) << bad;
    }

    std::optional<int64_t> stamp;
    ConnectionData<TimeReturnData> time("utility.get_time", "", "", nullptr,
                                        [&](const TimeReturnData& a) { stamp = a.timestamp; });
    time.ExecuteCallback(engine::ParseJson(R"({"Error":0,"date_time":"2026-01-01T00:00:00Z"})"));
    // The answer has a date_time but no timestamp. The member is optional and stays without a
    // value, so a caller can tell a missing time from a time of 0.
    EXPECT_FALSE(stamp.has_value());
}

}  // namespace
