/*
 * Checks that analytics stay silent until the player agrees, and how an event's parameters are
 * built and written. Each test drives the static AnalyticsData calls, which find the
 * AnalyticsService in the current world, and then reads the service's events file back as one JSON
 * value per line. SetConsent is the switch for all of it: Send leaves no event in the file before
 * consent or after its withdrawal.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataTestDir.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/platform/AnalyticsService.h"
#include "game/data/AnalyticsData.h"

namespace {

using engine::AnalyticsService;
using Tromlet::AnalyticsData;
using Tromlet::Enum;

class AnalyticsDataTest : public DataTestDir {
protected:
    void SetUp() override {
        DataTestDir::SetUp();
        world = std::make_unique<engine::World>();
        service = &world->AddSystem<AnalyticsService>(dir);
        AnalyticsData::OnApplicationStart();
    }
    void TearDown() override {
        // The world, and the service in it, goes before the base class deletes the directory they
        // were given.
        world.reset();
        DataTestDir::TearDown();
    }

    // Keeps only the lines whose kind is "event". A file that does not exist gives an empty list,
    // because the first getline already fails.
    std::vector<std::string> RecordedEvents() const {
        std::vector<std::string> names;
        std::ifstream in(service->EventsFile());
        for (std::string line; std::getline(in, line);) {
            engine::JsonValue entry = engine::ParseJson(line);
            if (entry["kind"] == "event") names.push_back(entry["name"]);
        }
        return names;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Frame(0.016f);
    }

    std::unique_ptr<engine::World> world;
    AnalyticsService* service = nullptr;
};

TEST_F(AnalyticsDataTest, NothingIsCollectedBeforeConsent) {
    Frames(5);
    AnalyticsData::Send("Play", "Round", 1);
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_FALSE(std::filesystem::exists(service->EventsFile()));

    AnalyticsData::SetConsent(false);
    Frames(2);
    AnalyticsData::Send("Play", "Round", 2);
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_FALSE(std::filesystem::exists(service->EventsFile()));

    AnalyticsData::SetConsent(true);
    EXPECT_TRUE(service->IsInitialized());
    AnalyticsData::Send("Play", "Round", 3);
    // Exactly one name: the two earlier calls were dropped, not queued for the moment consent
    // arrives.
    EXPECT_EQ(RecordedEvents(), std::vector<std::string>{"Play"});
}

TEST_F(AnalyticsDataTest, WithdrawnConsentSwitchesAllThreeCollectionsOff) {
    AnalyticsData::SetConsent(true);
    EXPECT_TRUE(service->CollectionEnabled() && service->DeviceStatsEnabled() && service->PerformanceReportingEnabled());
    AnalyticsData::SetConsent(false);
    EXPECT_FALSE(service->CollectionEnabled());
    EXPECT_FALSE(service->DeviceStatsEnabled());
    EXPECT_FALSE(service->PerformanceReportingEnabled());
    // Send has no result to test, so the empty event list below is its proof; ReportPerformance
    // answers false itself.
    AnalyticsData::Send("After", "x", 1);
    EXPECT_FALSE(service->ReportPerformance("frame", 1));
    EXPECT_TRUE(RecordedEvents().empty());
}

TEST_F(AnalyticsDataTest, EventsJoinKeysIntoParameterNamesOncePerName) {
    AnalyticsData event(static_cast<Enum::AnalyticsEvent>(7));
    EXPECT_EQ(event.EventKey(), "7");
    // Keys are joined with a colon, so Shop and Ball become "Shop:Ball"; without a value the
    // parameter counts as 1.
    event.Set({"Shop", "Ball"}, 250).Set({"Goal"});
    using Parameters = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(event.Parameters(), (Parameters{{"Shop:Ball", 250.0f}, {"Goal", 1.0f}}));
    EXPECT_THROW(event.Set({"Shop", "Ball"}, 3), std::invalid_argument);
    EXPECT_THROW(event.Set(std::vector<std::string>{"Goal"}), std::invalid_argument);
    // The refused calls left the list as it was, with the first values still in place.
    EXPECT_EQ(event.Parameters().size(), 2u);

    AnalyticsData::SetConsent(true);
    event.Send();
    std::ifstream in(service->EventsFile());
    // Other kinds of line may come before the event, so the last line is the one to look at.
    std::string line, last;
    while (std::getline(in, line)) last = line;
    engine::JsonValue sent = engine::ParseJson(last);
    EXPECT_EQ(sent["name"], "7");
    EXPECT_EQ(sent["parameters"]["Shop:Ball"], 250.0);
    EXPECT_EQ(sent["parameters"]["Goal"], 1.0);
}

TEST(AnalyticsDataWithoutServiceTest, ConsentWithoutAServiceIsReported) {
    engine::World world;
    engine::LogCapture log;
    AnalyticsData::SetConsent(true);
    EXPECT_TRUE(log.Contains("No analytics service is running"));
}

}  // namespace
