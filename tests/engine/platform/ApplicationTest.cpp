/*
 * Tests what the application does with links, quitting and its identity, and how device facts are
 * read from settings. Most link tests replace the opener with one that records the address, so the
 * return value, the recorded list and the captured log can be compared. The ProgramUrlOpener tests
 * start a real program instead, one of them a shell script that writes its arguments to a file.
 * File links need a folder allowed beforehand, while web, mail and market links pass on their
 * scheme and form alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "PlatformTestDir.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Settings.h"

using engine::Application;
using engine::Settings;

namespace {

// An application whose links land in a list instead of a browser.
struct RecordingApplication {
    Application app;
    std::vector<std::string> opened;
    // What the opener answers. It is read at each call, so a test can change it after
    // construction.
    bool opens = true;
    RecordingApplication() {
        // The opener keeps the this pointer, so a copied or moved object would still record into
        // the old one. Build it in place, as the tests do.
        app.SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return opens;
        });
    }
};

}  // namespace

TEST(ApplicationOpenUrl, HandsAcceptedLinksOverWhole) {
    for (const char* url : {"https://www.example.com/privacy?lang=en#top", "http://example.com",
                            "HTTPS://EXAMPLE.COM/", "mailto:someone@example.com?subject=Hi there",
                            "market://details?id=com.tromlet.kickvane",
                            "https://example.com/a b;echo injected&x=`id`$(id)'\"|<>"}) {
        SCOPED_TRACE(url);
        RecordingApplication recording;
        engine::LogCapture log;
        EXPECT_TRUE(recording.app.OpenUrl(url));
        EXPECT_EQ(recording.opened, std::vector<std::string>{url});
        // The address of an accepted link must stay out of the log.
        EXPECT_FALSE(log.Contains("example.com"));
    }
}

TEST(ApplicationOpenUrl, RefusesOtherSchemesAndMalformedLinksWithAWarning) {
    // Near misses sit beside the foreign schemes: a leading space or dash, one slash in place of
    // two, nothing after the scheme, and control characters such as a newline or 0x7f.
    for (const char* url : {"javascript:alert(1)", "JavaScript:alert(1)", "file:///etc/passwd", "data:text/html,hi",
                            "intent://x", "", "example.com", ":https://x", "-https://x", " https://x", "https:",
                            "https:/x", "https://", "mailto:", "market:", "https://x\n--new-window",
                            "https://x\x7f"}) {
        SCOPED_TRACE(url);
        RecordingApplication recording;
        engine::LogCapture log;
        EXPECT_FALSE(recording.app.OpenUrl(url));
        // The opener would have answered true, so the false above comes from the application's own
        // check, made before the handover.
        EXPECT_TRUE(recording.opened.empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
}

TEST(ApplicationOpenUrl, LocalPagesOpenOnlyFromAnAllowedFolder) {
    RecordingApplication recording;
    // Folders are given as plain paths while links carry escapes: "my saves #1" has to match
    // "my%20saves%20%231".
    recording.app.AllowLocalFolder("/home/player/.local/share/kickvane/");
    recording.app.AllowLocalFolder("/home/player/my saves #1/");
    struct Case {
        const char* url;
        // Only a page directly inside an allowed folder opens, so a subfolder, a step up with ".."
        // or a neighbour sharing the prefix, such as kickvane-other, is refused.
        bool opens;
    } cases[] = {
        {"file:///home/player/.local/share/kickvane/personal-data.html", true},
        {"file:///home/player/.local/share/kickvane/../../.ssh/id_rsa", false},
        {"file:///home/player/.local/share/kickvane/sub/page.html", false},
        {"file:///home/player/.local/share/kickvane%2F..%2Fx", false},
        {"file:///home/player/.local/share/kickvane-other/page.html", false},
        {"file:///etc/passwd", false},
        {"file://relative/page.html", false},
        {"file:///home/player/.local/share/kickvane/personal%20data.html", true},
        {"file:///home/player/.local/share/kickvane/..", false},
        {"file:///home/player/.local/share/kickvane/%2E%2E", false},
        {"file:///home/player/.local/share/kickvane/sub%2Fpage.html", false},
        {"file:///home/player/.local/share/kickvane/page%ZZ.html", false},
        {"file:///home/player/.local/share/kickvane/page%0A.html", false},
        {"file:///home/player/.local/share/kickvane/page%2", false},
        // A folder whose name the address escapes opens; escapes never hide a step out.
        {"file:///home/player/my%20saves%20%231/personal-data.html", true},
        {"file:///home/player/my%20saves%20%231/%2E%2E/x.html", false},
        {"file:///home/player/my%20saves%20%231/page%00.html", false},
        {"file:///home/player/my%20saves%20%231/page%2", false},
        {"file:///home/player/my%20saves%20%231/page%zz.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(recording.app.OpenUrl(c.url), c.opens);
    }
    // One application serves all the cases, and three of them expect true, so no refused link
    // reached the opener.
    EXPECT_EQ(recording.opened.size(), 3u);
}

using ApplicationLocalPage = PlatformTestDir;

// The personal data page, written into a data directory whose path a file link must escape.
TEST_F(ApplicationLocalPage, APageInAFolderWithSpacesAndAccentsOpensByItsEscapedLink) {
    std::filesystem::path dataDir = dir / "my player" / "Données kickvane";
    std::filesystem::create_directories(dataDir);
    engine::AnalyticsService analytics(dataDir);
    std::optional<std::string> url = analytics.PersonalDataPageUrl();
    ASSERT_TRUE(url.has_value());
    // The space becomes %20 and the accented letter %C3%A9, its two bytes in UTF-8.
    EXPECT_NE(url->find("my%20player/Donn%C3%A9es%20kickvane/"), std::string::npos) << *url;
    RecordingApplication recording;
    // Passed without a trailing slash, unlike the folders in the test above, and it has to match
    // all the same.
    recording.app.AllowLocalFolder(dataDir.string());
    EXPECT_TRUE(recording.app.OpenUrl(*url));
    EXPECT_EQ(recording.opened, std::vector<std::string>{*url});
}

TEST(ApplicationOpenUrl, AnOpenerThatFailsIsReported) {
    RecordingApplication recording;
    // The link itself is acceptable here, so the false result and the warning come from the
    // opener's answer.
    recording.opens = false;
    engine::LogCapture log;
    EXPECT_FALSE(recording.app.OpenUrl("https://example.com"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

using ProgramUrlOpener = PlatformTestDir;

TEST_F(ProgramUrlOpener, StartsTheProgramWithTheLinkAsItsOnlyArgumentAndNoShell) {
    std::filesystem::path out = dir / "args.txt";
    std::filesystem::path script = dir / "open-url";
    // The script prints its argument count and then each argument on a line of its own. It writes
    // to a temporary name and renames the file at the end, so the waiting loop can't pick up a
    // half-written one.
    Write(script, "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > '" + out.string() + ".tmp' && mv '" +
                      out.string() + ".tmp' '" + out.string() + "'\n");
    ::chmod(script.c_str(), 0700);
    // A shell reading this link would run the touch command and create "pwned", and word splitting
    // at the spaces would raise the argument count above 1.
    std::string url = "https://example.com/a b;touch " + (dir / "pwned").string() + "&x=`id`$(id)'\"";

    Application app;
    app.SetUrlOpener(engine::ProgramUrlOpener(script.string()));
    ASSERT_TRUE(app.OpenUrl(url));

    // The script may still be running when OpenUrl returns, so the test polls for its output and
    // gives up after five seconds rather than hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(out);
    std::string seen{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(seen, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(ProgramUrlOpener, AProgramThatCannotStartIsAFailure) {
    Application app;
    // Nothing exists under this name, so the start itself fails and OpenUrl has to pass that on.
    app.SetUrlOpener(engine::ProgramUrlOpener((dir / "no-such-program").string()));
    engine::LogCapture log;
    EXPECT_FALSE(app.OpenUrl("https://example.com"));
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1);
}

TEST(ApplicationQuit, SetsTheFlagAndCallsTheHandlerOnce) {
    Application app;
    int handled = 0;
    app.SetQuitHandler([&] { ++handled; });
    EXPECT_FALSE(app.QuitRequested());
    app.Quit();
    // The second call must leave the handler alone: its count stays at 1.
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(handled, 1);
}

TEST(ApplicationFacts, PlatformAndPackageIdentifier) {
    EXPECT_EQ(Application().GetPlatform(), engine::Platform::Linux);
    EXPECT_STREQ(Application().GetPlatformName(), "Linux");
    EXPECT_EQ(Application().PackageIdentifier(), "com.tromlet.kickvane");
    // Empty settings give the same identifier as no settings at all; an explicit value replaces
    // it.
    EXPECT_EQ(Application(Settings()).PackageIdentifier(), "com.tromlet.kickvane");
    Settings custom = Settings::Parse(R"({"application": {"packageIdentifier": "com.example.game"}})", "test");
    EXPECT_EQ(Application(custom).PackageIdentifier(), "com.example.game");
}

TEST(DeviceInfo, ReadsTheDeviceFactsFromTheSettings) {
    struct Case {
        const char* text;
        bool isTv;
        bool hasPlayServices;
    };
    // Either device.isTv or the top-level tvMode is enough to make the device a TV. With empty
    // settings it is no TV but has Play services.
    for (Case c : {Case{"{}", false, true}, Case{R"({"device": {"isTv": true}})", true, true},
                   Case{R"({"tvMode": true})", true, true},
                   Case{R"({"device": {"isTv": false, "hasPlayServices": false}, "tvMode": false})", false, false}}) {
        SCOPED_TRACE(c.text);
        engine::DeviceInfo device(Settings::Parse(c.text, "test"));
        EXPECT_EQ(device.IsTv(), c.isTv);
        EXPECT_EQ(device.HasPlayServices(), c.hasPlayServices);
    }
}
