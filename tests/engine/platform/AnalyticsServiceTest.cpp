/*
 * Drives the analytics service and judges it by the files it leaves: the events file is parsed as
 * one JSON entry per line, and the data page is read back as raw text. In the first test a World
 * starts the service through its frames, while the other two build it alone and call Initialize
 * themselves. Entries are checked by index, so the order in which a test sets switches and sends
 * events matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlatformTestDir.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/platform/AnalyticsService.h"

namespace {

using engine::AnalyticsService;

class AnalyticsServiceTest : public PlatformTestDir {
protected:
    // Reads the file afresh on each call. A missing file gives an empty list, since getline fails
    // at once.
    std::vector<engine::JsonValue> Recorded() const {
        std::vector<engine::JsonValue> entries;
        std::ifstream in(dir / AnalyticsService::EventsFileName);
        for (std::string line; std::getline(in, line);) entries.push_back(engine::ParseJson(line));
        return entries;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(AnalyticsServiceTest, StartsOnItsOwnAfterTheFirstFrameUnlessHeld) {
    engine::World world;
    auto& service = world.AddSystem<AnalyticsService>(dir);
    // Refused, because no frame has run yet; the count of two below shows that it left nothing in
    // the file.
    EXPECT_FALSE(service.CustomEvent("early", {}));
    world.Frame(0.016f);
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_TRUE(service.CustomEvent("Shop", {{"Shop:Ball", 2.5f}}));

    std::vector<engine::JsonValue> entries = Recorded();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["kind"], "deviceStats");
    EXPECT_EQ(entries[0]["platform"], "Linux");
    EXPECT_FALSE(entries[0].contains("host"));
    EXPECT_EQ(entries[1]["kind"], "event");
    EXPECT_EQ(entries[1]["name"], "Shop");
    EXPECT_EQ(entries[1]["parameters"]["Shop:Ball"], 2.5);

    engine::World heldWorld;
    auto& held = heldWorld.AddSystem<AnalyticsService>(dir / "held");
    // Must come before the first frame, since that frame is what starts the service.
    held.SetInitializeOnStartup(false);
    for (int i = 0; i < 3; ++i) heldWorld.Frame(0.016f);
    EXPECT_FALSE(held.IsInitialized());
    EXPECT_FALSE(std::filesystem::exists(dir / "held"));
}

TEST_F(AnalyticsServiceTest, EachSwitchGatesItsOwnKindOfData) {
    AnalyticsService service(dir);
    service.SetDeviceStatsEnabled(false);
    service.Initialize();
    // Stops custom events only: the performance report just after it still gets through.
    service.SetCollectionEnabled(false);
    EXPECT_FALSE(service.CustomEvent("e", {}));
    EXPECT_TRUE(service.ReportPerformance("frame", 0.016));
    service.SetPerformanceReportingEnabled(false);
    EXPECT_FALSE(service.ReportPerformance("frame", 0.016));
    service.SetDeviceStatsEnabled(true);  // recorded once, when first allowed
    service.SetDeviceStatsEnabled(true);

    std::vector<engine::JsonValue> entries = Recorded();
    // The two refused calls and the second enabling of device stats add nothing.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["kind"], "performance");
    EXPECT_EQ(entries[1]["kind"], "deviceStats");
}

TEST_F(AnalyticsServiceTest, DataPageListsEverythingCollectedAsEscapedText) {
    AnalyticsService service(dir / "data dir");
    service.SetDeviceStatsEnabled(false);
    service.Initialize();
    service.CustomEvent("<script>alert(1)</script>", {{"a&b", 1}});
    service.CustomEvent("Second", {});

    std::optional<std::string> url = service.PersonalDataPageUrl();
    ASSERT_TRUE(url);
    // The space in the folder name becomes %20 in the link.
    EXPECT_EQ(*url, "file://" + (dir / "data%20dir" / AnalyticsService::DataPageFileName).string());
    std::string page = Read(service.DataPageFile());
    // Device stats were switched off before Initialize and would have made a third entry.
    EXPECT_NE(page.find("2 entries"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("a&amp;b"), std::string::npos);
    EXPECT_NE(page.find("Second"), std::string::npos);

    // A regular file stands where a parent folder is needed, so the page can't be written and no
    // link comes back. The temporary stream closes at the end of this statement, before the
    // service is built.
    std::ofstream(dir / "a file") << "in the way";
    AnalyticsService nowhere(dir / "a file" / "folder");
    EXPECT_EQ(nowhere.PersonalDataPageUrl(), std::nullopt);
}

}  // namespace
