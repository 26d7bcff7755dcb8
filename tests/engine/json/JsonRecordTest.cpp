/*
 * Checks that plain structs survive the trip to JSON and back, and pins the exact text they
 * produce. The sample namespace declares structs and registers them with KV_JSON_RECORD, whose
 * argument list sets which members are written and in what order. The tests then go through
 * RecordToText and RecordFromText for whole texts, or through ToJson and FromJson where a tree or
 * an already filled record is involved. Many expected texts are compared byte for byte, so a
 * changed member name, default or list order changes the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace sample {

// The defaults are part of what is tested: a default Settings has to give the stored save text
// exactly, and Language has to stay 10 when the text says null.
struct Settings {
    float BGM = 1;
    float SFX = 1;
    int Language = 10;
    std::string ServerToken;
    std::optional<bool> IsConsentData;
    bool operator==(const Settings&) const = default;
};
KV_JSON_RECORD(Settings, BGM, SFX, Language, ServerToken, IsConsentData)

enum class Mood { Calm = 0, Eager = 3, Angry = -2 };

struct Inner {
    int count = 0;
    std::optional<std::string> label;
    bool operator==(const Inner&) const = default;
};
KV_JSON_RECORD(Inner, count, label)

struct Everything {
    // A member added here also belongs in the KV_JSON_RECORD list; left out of it, a non-default
    // value would be lost in the text and fail the round trip.
    bool flag = false;
    int small = 0;
    std::int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    std::optional<int> maybeNumber;
    std::optional<std::string> maybeText;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::optional<std::vector<bool>> maybeSwitches;
    Inner inner;
    std::vector<Inner> inners;
    std::optional<Inner> maybeInner;
    Mood mood = Mood::Calm;
    engine::JsonValue extra;
    bool operator==(const Everything&) const = default;
};
KV_JSON_RECORD(Everything, flag, small, big, ratio, precise, text, maybeNumber, maybeText, numbers, switches,
               maybeSwitches, inner, inners, maybeInner, mood, extra)

// Written in the listed order, which is neither the declaration order nor alphabetical.
struct Listed {
    int alpha = 1;
    int zulu = 2;
    int mike = 3;
};
KV_JSON_RECORD(Listed, zulu, alpha, mike)

struct Request {
    std::string req_type;
    std::string user_id;
    std::string token;
    std::optional<engine::JsonValue> data;
    std::optional<Inner> detail;
    std::vector<std::optional<int>> slots;
};
KV_JSON_RECORD(Request, req_type, user_id, token, data, detail, slots)

struct Base {
    int Error = 0;
};
KV_JSON_RECORD(Base, Error)

struct Derived : Base {
    std::string token;
};
// Error is inherited from Base, and naming it here puts it into Derived's own text ahead of token.
KV_JSON_RECORD(Derived, Error, token)

struct Empty {};
KV_JSON_RECORD(Empty)

}  // namespace sample

namespace {

using engine::JsonError;
using engine::JsonValue;
using engine::RecordFromText;
using engine::RecordToText;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, which ParseJson then rejects with a JsonError.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

TEST(JsonRecord, DefaultSettingsGiveTheStoredSaveText) {
    JsonValue vectors = engine::ParseJson(ReadFile(std::string(KV_TESTDATA_DIR) + "/crypto-vectors.json"));
    // The plain entry is JSON text held inside a JSON string, so get undoes the escaping and
    // leaves the bytes to compare with.
    std::string expected = vectors["local_save"]["cases"][1]["plain"].get<std::string>();

    EXPECT_EQ(RecordToText(sample::Settings{}), expected);
    EXPECT_EQ(RecordFromText<sample::Settings>(expected), sample::Settings{});
}

TEST(JsonRecord, RoundTripsEveryMemberKind) {
    sample::Everything full;
    full.flag = true;
    full.small = std::numeric_limits<int>::min();
    full.big = std::numeric_limits<std::int64_t>::max();
    full.ratio = 0.7f;
    full.precise = 1.0 / 3.0;
    // Mixes characters that need escaping, a control character and multi-byte UTF-8, which must
    // come through unchanged.
    full.text = "quote \" backslash \\ newline \n tab \t Größe ✓ \x01";
    full.maybeNumber = -5;
    // An empty string in an optional is a value, so it must not come back as nullopt; the empty
    // maybeSwitches below tests the same for an array.
    full.maybeText = "";
    full.numbers = {3, -1, 0};
    full.switches = {true, false, true};
    full.maybeSwitches = std::vector<bool>{};
    full.inner = {4, "four"};
    full.inners = {{1, std::nullopt}, {2, "two"}};
    full.maybeInner = sample::Inner{9, std::nullopt};
    full.mood = sample::Mood::Angry;
    // The null under "c" lies inside a raw tree, not in a record member, so it has to survive even
    // when null members are left out. "b" before "a" also shows up any sorting of keys.
    full.extra = JsonValue::parse(R"({"b":[1,{"c":null}],"a":"x"})");

    sample::Everything negative;
    negative.big = std::numeric_limits<std::int64_t>::min();
    negative.ratio = -1.5e-7f;
    negative.precise = -1e300;
    negative.mood = sample::Mood::Eager;

    for (const sample::Everything& original : {sample::Everything{}, full, negative}) {
        // Leaving nulls out loses nothing here, because the optionals start as nullopt and a
        // missing member keeps its default.
        for (bool includeNulls : {true, false}) {
            std::string text = RecordToText(original, includeNulls);
            SCOPED_TRACE(text);
            sample::Everything back = RecordFromText<sample::Everything>(text);
            EXPECT_EQ(back, original);
            // Writing the copy again must give the same text, which catches differences that ==
            // does not see.
            EXPECT_EQ(RecordToText(back, includeNulls), text);
        }
    }
}

TEST(JsonRecord, WritesMembersInListedOrderAndNumbersTheirShortestWay) {
    EXPECT_EQ(RecordToText(sample::Listed{}), R"({"zulu":2,"alpha":1,"mike":3})");

    sample::Settings settings;
    // 0.7f widened to double is about 0.699999988, so getting 0.7 shows that the shortest text for
    // a float is used. 0.0f keeps its fraction, which marks it as a floating-point number.
    settings.BGM = 0.7f;
    settings.SFX = 0.0f;
    settings.Language = -1;
    settings.IsConsentData = false;
    EXPECT_EQ(RecordToText(settings),
              R"({"BGM":0.7,"SFX":0.0,"Language":-1,"ServerToken":"","IsConsentData":false})");

    sample::Everything e;
    e.mood = sample::Mood::Eager;
    JsonValue json = engine::ToJson(e);
    EXPECT_EQ(json["mood"], 3);
    // Checks the kind apart from the value: the enum is written as its integer 3, not as 3.0 or a
    // name.
    EXPECT_TRUE(json["mood"].is_number_integer());
    EXPECT_EQ(RecordToText(sample::Empty{}), "{}");
    EXPECT_EQ(RecordToText(sample::Derived{{7}, "t"}), R"({"Error":7,"token":"t"})");
}

TEST(JsonRecord, NullMembersAreWrittenOrLeftOut) {
    sample::Request request{"user.get_profile", "", "", std::nullopt, sample::Inner{1, std::nullopt},
                            {std::nullopt, 2}};
    // The flag reaches nested records: label appears as null inside detail here and disappears in
    // the next check.
    EXPECT_EQ(RecordToText(request, true),
              R"({"req_type":"user.get_profile","user_id":"","token":"","data":null,)"
              R"("detail":{"count":1,"label":null},"slots":[null,2]})");
    // Empty strings are values, not nulls; null array elements stay so the others keep their places.
    EXPECT_EQ(RecordToText(request, false),
              R"({"req_type":"user.get_profile","user_id":"","token":"","detail":{"count":1},"slots":[null,2]})");

    request.data = JsonValue::parse(R"({"token":"abc"})");
    request.detail.reset();
    EXPECT_EQ(RecordToText(request, false),
              R"({"req_type":"user.get_profile","user_id":"","token":"","data":{"token":"abc"},"slots":[null,2]})");

    // At the top level there is no member to leave out, so an empty optional becomes the text null
    // and reads back as empty.
    EXPECT_EQ(RecordToText(std::optional<sample::Inner>{}), "null");
    EXPECT_EQ(RecordFromText<std::optional<sample::Inner>>("null"), std::nullopt);
}

TEST(JsonRecord, ReadingKeepsWhatTheTextLeavesOutAndIgnoresTheRest) {
    sample::Settings settings = RecordFromText<sample::Settings>(
        R"({"SFX":0.25,"Unknown":{"deep":[1,2]},"Language":null,"ServerToken":null,"IsConsentData":true})");
    EXPECT_EQ(settings.BGM, 1.0f);  // missing
    EXPECT_EQ(settings.SFX, 0.25f);
    EXPECT_EQ(settings.Language, 10);  // null keeps the default
    EXPECT_EQ(settings.ServerToken, "");
    EXPECT_EQ(settings.IsConsentData, true);

    // Reading into an existing record updates only the members present, nested records too.
    sample::Everything e;
    e.small = 5;
    e.inner = {3, "three"};
    e.maybeInner = sample::Inner{8, "eight"};
    e.maybeNumber = 4;
    // Null clears an optional but leaves a plain member alone. maybeInner already holds {8,
    // "eight"}, so its count stays 8 and just the label is cleared; inner takes count 6 and keeps
    // "three".
    engine::FromJson(JsonValue::parse(R"({"inner":{"count":6},"maybeInner":{"label":null},"maybeNumber":null})"), e);
    EXPECT_EQ(e.small, 5);
    EXPECT_EQ(e.inner, (sample::Inner{6, "three"}));
    EXPECT_EQ(e.maybeInner, (sample::Inner{8, std::nullopt}));
    EXPECT_EQ(e.maybeNumber, std::nullopt);

    // Whole numbers written with a fraction of zero are still integers.
    EXPECT_EQ(RecordFromText<sample::Settings>(R"({"Language":12.0})").Language, 12);
    // The value needs more than 32 bits, so a detour through int would spoil it.
    EXPECT_EQ(RecordFromText<sample::Everything>(R"({"big":1735000000000})").big, 1735000000000);
}

TEST(JsonRecord, WrongTypesAreErrorsNamingTheMember) {
    struct Case {
        const char* text;
        const char* member;
    };
    // Besides plain type mismatches, this covers values that do not fit: 3000000000 exceeds the
    // int maximum 2147483647, and 1e300 is a valid double but too large for a float. The expected
    // path grows with nesting, so a bad label in the second element of inners is reported as
    // inners[1].label.
    const Case cases[] = {
        {R"({"small":"10"})", R"(member "small")"},
        {R"({"small":1.5})", R"(member "small")"},
        {R"({"small":3000000000})", R"(member "small")"},
        {R"({"big":1e30})", R"(member "big")"},
        {R"({"flag":1})", R"(member "flag")"},
        {R"({"text":5})", R"(member "text")"},
        {R"({"ratio":"0.5"})", R"(member "ratio")"},
        {R"({"ratio":1e300})", R"(member "ratio")"},
        {R"({"numbers":{"0":1}})", R"(member "numbers")"},
        {R"({"numbers":[1,true]})", R"(member "numbers[1]")"},
        {R"({"inner":{"count":"x"}})", R"(member "inner.count")"},
        {R"({"inners":[{},{"label":7}]})", R"(member "inners[1].label")"},
        {R"({"maybeSwitches":[true,"no"]})", R"(member "maybeSwitches[1]")"},
        {R"({"inner":[]})", R"(member "inner")"},
        {R"([1])", "JSON value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sample::Everything e;
        // Non-default values make a partial read visible. With [1,true] the first element is good
        // and the second fails, yet numbers must still be {9} afterwards.
        e.small = 42;
        e.numbers = {9};
        try {
            engine::FromJson(engine::ParseJson(c.text), e);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.member), std::string::npos) << error.what();
        }
        // A failed read changes nothing.
        EXPECT_EQ(e.small, 42);
        EXPECT_EQ(e.numbers, std::vector<int>{9});
    }
}

}  // namespace
