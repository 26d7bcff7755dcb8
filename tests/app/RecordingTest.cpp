/*
 * Checks the text form of a recording: that it reads back unchanged, that secrets stay out of its
 * settings, and that malformed text is refused with the line at fault. The first test sends a
 * Recording through RecordingText and ParseRecording. The second works on settings JSON alone,
 * where the list of paths filled by SettingsWithoutSecrets is what SettingsWithSecrets needs
 * later. The name "r.kvrec" serves as the prefix of error messages, as the text itself is passed
 * in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Recording.h"
#include "engine/json/Json.h"

namespace {

using kickvane::ParseRecording;
using kickvane::Recording;
using kickvane::RecordingError;
using kickvane::RecordingText;
using engine::InputEvent;
using engine::InputEventType;

// Compares with plain equality and no tolerance, so a time that lost its last digit in the text
// counts as different.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.type == b.type && a.time == b.time && a.pointer == b.pointer && a.position.x == b.position.x &&
           a.position.y == b.position.y && a.button == b.button && a.key == b.key;
}

// Every kind of event, with times and places that take all their digits, comes back bit for bit:
// a replay that is off by the last bit of a time can count a tap as a double tap.
TEST(Recording, TextReadsBackExactly) {
    Recording r;
    r.build = "0.1.0 test";
    // The largest unsigned 64-bit value: a reader that went through a double would round it up,
    // and a signed one could not hold it.
    r.seed = 18446744073709551615ull;
    r.window = true;
    r.tv = true;
    r.clockMilliseconds = 1798928936991;
    r.settingsJson = R"({"a":{"b":"x y"}})";
    r.secrets = {"gameSecret", "server.serverKey"};
    // Bytes that would break a format of lines and words if written raw: a zero, a newline, a
    // space and one outside ASCII. The length is passed with sizeof because a string built from
    // the bare pointer would end at the leading zero.
    const char binary[] = {'\0', '\x01', 'b', 'i', 'n', '\n', ' ', '\xff'};
    r.files = {{"prefs.dat", std::string(binary, sizeof binary)}, {"empty.json", ""}};
    const double t = 12.016666666666667;
    r.frames.push_back({1.0f / 60, {}});
    r.frames.push_back({1.0f / 60, {}});
    // Events are compared by position, so they must keep the order given here even where time
    // steps back: the move is at t + 1e-9 and the finger up after it at t. The sum 0.1 + 0.2 is
    // not the double 0.3 and needs 17 digits to survive.
    r.frames.push_back({0.0167364f,
                        {InputEvent::Finger(InputEventType::FingerDown, t, 7, {270.28912f, 530.0301f}),
                         InputEvent::Finger(InputEventType::FingerMove, t + 1e-9, 7, {1, 2}),
                         InputEvent::Finger(InputEventType::FingerUp, t, 7, {1, 2}),
                         InputEvent::Finger(InputEventType::FingerCancel, t, 8, {0, 0}),
                         InputEvent::Mouse(InputEventType::MouseMove, 0.1 + 0.2, {3.25f, 4}),
                         InputEvent::Mouse(InputEventType::MouseButtonDown, t, {3, 4}, 2),
                         InputEvent::Mouse(InputEventType::MouseButtonUp, t, {3, 4}, 0),
                         InputEvent::KeyEvent(InputEventType::KeyDown, t, engine::Key::ControllerButton0),
                         InputEvent::KeyEvent(InputEventType::KeyUp, t, engine::Key::F11),
                         InputEvent::Window(InputEventType::WindowResize, t, {640, 1136}),
                         InputEvent::Window(InputEventType::FocusChange, t, {}, 1)}});
    // The same step as the first two frames, but it comes after a frame with input, so it cannot
    // be counted on their line without changing the order.
    r.frames.push_back({1.0f / 60, {}});
    r.end = kickvane::RecordingEnd{4, {{"User", "00ff"}, {"games-service.json", "none"}}, 15, "abcd"};

    const std::string text = RecordingText(r);
    // Reading back cannot show this, since two separate lines would give the same frames.
    EXPECT_NE(text.find("f 0.016666668 x2\n"), std::string::npos) << "equal frames without input share a line";
    Recording back = ParseRecording(text, "r.kvrec");

    EXPECT_EQ(back.build, r.build);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_TRUE(back.window);
    EXPECT_TRUE(back.tv);
    // Never set above, so it must come back off although the flags beside it are on.
    EXPECT_FALSE(back.devPanel);
    EXPECT_EQ(back.clockMilliseconds, r.clockMilliseconds);
    EXPECT_EQ(back.settingsJson, r.settingsJson);
    EXPECT_EQ(back.secrets, r.secrets);
    ASSERT_EQ(back.files.size(), 2u);
    EXPECT_EQ(back.files[0].bytes, r.files[0].bytes);
    EXPECT_EQ(back.files[1].bytes, "");
    ASSERT_EQ(back.frames.size(), r.frames.size());
    // A line with x2 has to unfold into two frames again, or every later index would be off by
    // one.
    for (size_t i = 0; i < r.frames.size(); ++i) {
        EXPECT_EQ(back.frames[i].deltaTime, r.frames[i].deltaTime);
        ASSERT_EQ(back.frames[i].events.size(), r.frames[i].events.size());
        for (size_t e = 0; e < r.frames[i].events.size(); ++e)
            EXPECT_TRUE(SameEvent(back.frames[i].events[e], r.frames[i].events[e])) << "frame " << i << " event " << e;
    }
    ASSERT_TRUE(back.end);
    EXPECT_EQ(back.end->frames, 4);
    EXPECT_EQ(back.end->digests, r.end->digests);
    EXPECT_EQ(back.end->logLines, 15u);
}

TEST(Recording, SecretsAreLeftOutAndTakenFromTheReplayingPlayersSettings) {
    const std::string settings =
        R"({"gameSecret":"pass","server":{"gameHost":"h","serverKey":"00","gamePassword":"pw","gameUsername":"u"},)"
        R"("gamesService":{"idTokenKey":"k","account":"a@b"},"tvMode":true})";
    // Filled by the call with the dotted path of each value taken out, such as "server.serverKey".
    // The paths hold no secret, so they can be stored with the recording.
    std::vector<std::string> secrets;
    std::string kept = kickvane::SettingsWithoutSecrets(settings, secrets);
    EXPECT_EQ(secrets, (std::vector<std::string>{"gameSecret", "server.serverKey", "server.gamePassword",
                                                 "gamesService.idTokenKey"}));
    // The short values are searched with their quotes, as a bare k could also match a key name
    // such as idTokenKey.
    for (const char* secret : {"pass", "\"00\"", "pw", "\"k\""}) EXPECT_EQ(kept.find(secret), std::string::npos) << secret;
    // The user name and the account are not treated as secrets and stay in the text.
    EXPECT_NE(kept.find("\"gameUsername\":\"u\""), std::string::npos);
    EXPECT_NE(kept.find("a@b"), std::string::npos);

    // Has two of the four secrets, and a tvMode that contradicts the recorded one to show which
    // side wins.
    const std::string own = R"({"gameSecret":"mine","server":{"serverKey":"11"},"tvMode":false})";
    engine::JsonValue merged = engine::ParseJson(kickvane::SettingsWithSecrets(kept, secrets, own));
    EXPECT_EQ(merged["gameSecret"], "mine");
    EXPECT_EQ(merged["server"]["serverKey"], "11");
    EXPECT_EQ(merged["server"]["gameHost"], "h");
    EXPECT_FALSE(merged["server"].contains("gamePassword")) << "a secret the player does not have stays out";
    EXPECT_EQ(merged["tvMode"], true) << "only secrets come from the player's own settings";
}

TEST(Recording, BadTextIsRefusedWithItsLine) {
    const std::string head = "kickvane-recording 1\nsettings {}\n";
    struct Case {
        std::string text;
        std::string fragment;
    };
    // Empty text has no line to blame and reports 0. The end line counts frames and not lines: "f
    // 0.02 x2" makes two, so "end 3" is refused. A row whose fragment has no number leaves the
    // reported line unchecked.
    const Case cases[] = {
        {"", "r.kvrec:0: not a kickvane recording"},
        {"kickvane-recording 2\n", "r.kvrec:1: format version 2 is not 1"},
        {"something else\n", "r.kvrec:1: not a kickvane recording"},
        {head, "has no frames line"},
        {"kickvane-recording 1\nframes\n", "has no settings line"},
        {"kickvane-recording 1\nsettings {oops\n", "r.kvrec:2: the settings are not JSON"},
        {head + "file ../prefs.dat AAAA\nframes\n", "r.kvrec:3: a file name without folders"},
        {head + "file prefs.dat %%%%\nframes\n", "r.kvrec:3: the file prefs.dat is not Base64"},
        {head + "screen 0 960\nframes\n", "r.kvrec:3: a screen of 1 to 16384"},
        {head + "mode tablet\nframes\n", "r.kvrec:3: mode is window or headless"},
        {head + "colour blue\nframes\n", "r.kvrec:3: unknown line 'colour'"},
        {head + "frames\ne d 1 2 3 4\n", "r.kvrec:4: an event before the first frame"},
        {head + "frames\nf 0.02\ne z 1\n", "r.kvrec:5: unknown event code 'z'"},
        {head + "frames\nf 0.02\ne d 1 2 3\n", "r.kvrec:5: expected: e <d|m|u|c>"},
        {head + "frames\nf 0.02\ne K F13 1\n", "r.kvrec:5: unknown key 'F13'"},
        {head + "frames\nf 0.02\ne M x 3 4\n", "r.kvrec:5: bad x 'x'"},
        {head + "frames\nf -0.5\n", "r.kvrec:4: a time step from 0 to 1 s"},
        {head + "frames\nf 0.02 x0\n", "r.kvrec:4: a count from 1 on"},
        {head + "frames\nf 0.02 x2\nend 3\n", "r.kvrec:5: the end line counts 3 frames; the file holds 2"},
        {head + "frames\nf 0.02\nend 1\nf 0.02\n", "r.kvrec:6: unexpected 'f' after the end line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseRecording(c.text, "r.kvrec");
            ADD_FAILURE() << "accepted";
        } catch (const RecordingError& e) {
            // The fragment holds the file name and line along with the reason, so a right
            // complaint about the wrong line fails too.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
