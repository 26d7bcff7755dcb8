#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogMask.h"

namespace {

TEST(LogMask, SecretsAndAddressesReadHidden) {
    struct Case {
        const char* line;
        const char* shown;
    };
    const Case cases[] = {
        {"signed in as ana.lee+kv@mail.example.org", "signed in as (hidden)"},
        {R"x([SEND] {"req_type":"auth.login","token":"abc123","id_token":"eyJh"})x",
         R"x([SEND] {"req_type":"auth.login","token":"(hidden)","id_token":"(hidden)"})x"},
        {R"x({"UserId": "u-42", "goal": 3})x", R"x({"UserId": "(hidden)", "goal": 3})x"},
        {"password=hunter2&user=x", R"x(password="(hidden)"&user=x)x"},
        {"Authorization: Basic dXNlcjpwYXNz", R"x(Authorization: "(hidden)")x"},
        {"header Bearer abc.def.ghi", "header Bearer (hidden)"},
        {"got eyJhbGciOiJIUzI1.eyJzdWIiOiIxMjM0.SflKxwRJSMeKKF2QT4", "got (hidden)"},
        // Ordinary lines stay as they are.
        {"tap 1 at (270, 480)", "tap 1 at (270, 480)"},
        {"back key: quitting", "back key: quitting"},
        {"The scene Game was loaded in 0.25 s", "The scene Game was loaded in 0.25 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::HideSecrets(c.line), c.shown) << c.line;
}

}  // namespace
