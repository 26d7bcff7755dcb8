/*
 * Checks the step between JSON text and tree: what order and text are kept, which input is
 * refused, and what the error says. ParseJson reports failure by throwing JsonError, while
 * TryParseJson returns nullopt for the same input.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/json/Json.h"

namespace {

using engine::JsonError;
using engine::JsonValue;

TEST(JsonText, TreeKeepsMemberOrderAndText) {
    JsonValue answer = engine::ParseJson(" {\"token\":\"t\",\"Error\":5,\"name\":\"Größe ✓\",\"n\":1.5} \n");
    EXPECT_EQ(answer["Error"], 5);
    EXPECT_EQ(answer["n"].get<double>(), 1.5);
    // Overwriting a member keeps its place between token and name; a new one goes to the end.
    answer["Error"] = 0;
    answer["added"] = nullptr;
    EXPECT_EQ(engine::ToCompactText(answer), R"({"token":"t","Error":0,"name":"Größe ✓","n":1.5,"added":null})");

    JsonValue fresh = JsonValue::object();
    fresh["z"] = "a\"b\n";
    fresh["a"] = 1.0;
    EXPECT_EQ(engine::ToCompactText(fresh), R"({"z":"a\"b\n","a":1.0})");
}

TEST(JsonText, BadTextIsAnErrorWithItsPositionButNotItsContent) {
    struct Case {
        const char* text;
        const char* position;
    };
    // Positions count bytes from 1. The unterminated first text is 20 bytes long, so its error
    // lies just past the end at 21; in the second, the bare word starts at byte 10.
    const Case cases[] = {
        {R"({"token":"secret-abc)", "at byte 21"},
        {R"({"token":secret})", "at byte 10"},
        {"", "at byte 1"},
        {R"({"a":1} x)", "at byte 9"},
        {"{\"a\":\"\xff\"}", "at byte 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            engine::ParseJson(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.position), std::string::npos) << message;
            EXPECT_EQ(message.find("secret"), std::string::npos) << message;
        }
        EXPECT_EQ(engine::TryParseJson(c.text), std::nullopt);
    }
}

TEST(JsonText, NestingBeyondTheLimitIsRefused) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(engine::TryParseJson(nested(engine::MaxJsonDepth)).has_value());
    EXPECT_THROW(engine::ParseJson(nested(engine::MaxJsonDepth + 1)), JsonError);
    // A depth this large must end in an error too, not in an exhausted stack.
    EXPECT_THROW(engine::ParseJson(nested(1000000)), JsonError);
    // Brackets inside strings are text.
    std::string quoted = "[\"" + std::string(1000, '[') + "\\\"\"]";
    // The escaped quote does not end the string, so the real depth is 1.
    EXPECT_TRUE(engine::TryParseJson(quoted).has_value());
}

TEST(JsonText, InvalidUtf8CannotBeWritten) {
    JsonValue value = JsonValue::object();
    // 0xC3 opens a two-byte UTF-8 sequence that never gets its second byte.
    value["name"] = std::string("ok\xc3");
    EXPECT_THROW(engine::ToCompactText(value), JsonError);
}

}  // namespace
