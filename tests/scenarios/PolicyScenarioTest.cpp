// The privacy policy as a player meets it, headless against the reference server on loopback:
// the options screen's policy page, and the policy popup that the consent question links to,
// each drawn offscreen at 540 x 960.
#ifdef KV_SERVER_BINARY

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessGame.h"
#include "LoginSteps.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/json/Json.h"
#include "engine/net/HttpSystem.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/LayoutRect.h"
#include "game/data/DataSelf.h"
#include "game/data/DeviceData.h"
#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/net/RequestManager.h"
#include "game/popups/PopupConsent.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupPolicy.h"
#include "game/popups/Translate.h"
#include "game/screens/HomeUI.h"
#include "game/screens/OptionUI.h"
#include "game/screens/PolicyUI.h"
#include "game/services/PolicyText.h"
#include "game/widgets/MenuSelector.h"
#include "tests/server/ServerHarness.h"

namespace {

namespace fs = std::filesystem;
using Tromlet::PopupBase;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Long enough to scroll on a phone; paragraphs parted by blank lines, as the page shows them.
std::string PolicyText() {
    std::string text = "Kickvane privacy policy";
    const char* topics[] = {"your game progress", "your games account", "play statistics", "advertisements",
                            "your consent",       "deleting your data", "children",        "changes to this policy"};
    for (const char* topic : topics)
        text += std::string("\n\nAbout ") + topic +
                ": we keep only what the game needs to bring your progress to your other devices, and we never "
                "sell it. You can change your mind at any time in Options.";
    return text;
}

// Where two frames differ, as a screen rectangle (origin bottom-left), or nothing.
std::optional<engine::RectF> Difference(const engine::Picture& a, const engine::Picture& b) {
    int left = a.Width(), right = -1, top = a.Height(), bottom = -1;
    for (int row = 0; row < a.Height(); ++row)
        for (int column = 0; column < a.Width(); ++column)
            if (!(a.PixelAt(column, row) == b.PixelAt(column, row))) {
                left = std::min(left, column), right = std::max(right, column);
                top = std::min(top, row), bottom = std::max(bottom, row);
            }
    if (right < 0) return std::nullopt;
    return engine::RectF(float(left), float(a.Height() - 1 - bottom), float(right - left + 1),
                         float(bottom - top + 1));
}

// The change lies within the view the text scrolls in: the text neither overflows its panel nor
// moves anything else on the screen. It runs on past the view's top and bottom (it scrolls), but
// its lines wrap clear of the view's sides, where a cut would show.
void ExpectInside(const std::optional<engine::RectF>& changed, const engine::RectF& view, const char* what) {
    ASSERT_TRUE(changed.has_value()) << what << ": the text draws nothing";
    constexpr float kEdge = 2;
    EXPECT_GE(changed->x, view.x + kEdge) << what << ": cut at the left";
    EXPECT_LE(changed->XMax(), view.XMax() - kEdge) << what << ": cut at the right";
    EXPECT_GE(changed->y, view.y - kEdge) << what;
    EXPECT_LE(changed->YMax(), view.YMax() + kEdge) << what;
    // Wrapped lines fill the width of the view, not a narrow strip of it.
    EXPECT_GT(changed->width, view.width * 0.6f) << what;
    EXPECT_GT(changed->height, view.height * 0.5f) << what;
}

class PolicyScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtest::WriteSettings(serverDir.Path(), secrets);
        std::ofstream(serverDir.Path() / "policy.txt") << PolicyText();
        server = std::make_unique<kvtest::ServerProcess>(serverDir.Path());
        ASSERT_TRUE(server->Start()) << server->Failure();
        // What the reference server serves, asked the way the game asks.
        kvtest::TestClient client(server->Scheme(), server->Port(), secrets);
        kvtest::Answer answer = client.Content(Tromlet::Const::TROMLET_POLICY);
        ASSERT_EQ(answer.error, 0) << answer.body;
        served = answer.data["content"].get<std::string>();
        ASSERT_EQ(served, PolicyText());
    }
    void TearDown() override {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        engine::Log::SetConsole(true);
        Tromlet::Const::LoadSettings(scenario::DefaultSettings());
        if (server) server->Stop();
    }

    // The game on a fresh device, its content server the reference server (and its game server
    // too when asked), up to the game scene.
    void StartGame(bool tv, bool withGameServer = false) {
        std::ifstream defaults(fs::path(KV_ASSET_DIR) / "settings.default.json");
        engine::JsonValue json = engine::ParseJson(std::string(std::istreambuf_iterator<char>(defaults), {}));
        json["server"]["contentHost"] = "http://127.0.0.1:" + std::to_string(server->Port());
        json["server"]["contentUsername"] = secrets.contentUsername;
        json["server"]["contentPassword"] = secrets.contentPassword;
        json["server"]["appId"] = "example.com";
        if (withGameServer) {
            json["server"]["gameHost"] = json["server"]["contentHost"];
            json["server"]["gameUsername"] = secrets.gameUsername;
            json["server"]["gamePassword"] = secrets.gamePassword;
            json["server"]["serverKey"] = secrets.serverKey;
            json["server"]["gameId"] = secrets.gameId;
            json["gamesService"]["idTokenKey"] = secrets.idTokenKey;
            json["gamesService"]["account"] = "policy.reader@example.com";
        }
        fs::path file = serverDir.Path() / "game-settings.json";
        std::ofstream(file) << json.dump(2);
        engine::Settings settings = engine::Settings::LoadFile(file);
        settings.SetBool("tvMode", tv);

        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        world = std::make_unique<engine::World>();
        auto keys = std::make_unique<engine::ScriptedInputSource>();
        script = keys.get();
        auto& input = world->AddSystem<engine::Input>();
        input.AddSource(std::move(keys));
        input.SetReturnActsAsButton0(true);
        render = &world->AddSystem<engine::RenderSystem>(
            engine::RenderOptions{engine::RenderBackend::Offscreen, kWidth, kHeight});
        // Only the frames looked at are drawn.
        render->SetDrawOnRequest(true);
        scenario::AddSilentGameSystems(*world, device.Path());
        world->AddSystem<engine::HttpSystem>();
        scenario::AddHeadlessGamesService(*world, device.Path(), settings);
        Tromlet::RegisterGame(*world, settings);
        scenario::RunToGameScene(*world, [this] { Frame(); });
        ASSERT_EQ(world->ActiveScene().BuildIndex(), 1);
    }
    // A frame, with a moment for the server's answer to arrive.
    void Frame() {
        world->Workers().WaitIdle();
        world->Frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    void Press(engine::Key key) {
        script->PressKey(world->GetTime().UnscaledTime() + 0.001, key);
        Run(4);
    }
    // The screen as it is now: drawn by a frame that moves nothing on, so that two shots differ
    // only by what the test changed between them. Kept in the build folder for a person to see.
    std::shared_ptr<engine::Picture> Shoot(const std::string& name) {
        render->RequestDraw();
        world->Frame(0);
        EXPECT_TRUE(render->Screenshot(std::string(KV_BINARY_DIR) + "/policy-" + name + ".png"));
        return render->CaptureFrame();
    }
    Tromlet::PopupConsent* OpenConsent() {
        auto* consent = world->FindFirst<Tromlet::PopupConsent>();
        return consent && consent->IsPopupActive() && !PopupBase::AlredyTriggerClose ? consent : nullptr;
    }

    kvtest::TestSecrets secrets;
    kvtest::TempDir serverDir;
    kvtest::TempDir device;
    std::unique_ptr<kvtest::ServerProcess> server;
    std::string served;
    std::unique_ptr<engine::World> world;
    engine::ScriptedInputSource* script = nullptr;
    engine::RenderSystem* render = nullptr;
};

TEST_F(PolicyScenarioTest, ThePolicyPageOfTheOptionsShowsTheServedTextInItsScrollingView) {
    StartGame(false);
    ASSERT_TRUE(scenario::FinishLogin(*world, [this] { Frame(); }));
    auto* home = world->FindFirst<Tromlet::HomeUI>(true);
    auto* options = world->FindFirst<Tromlet::OptionUI>(true);
    auto* policy = world->FindFirst<Tromlet::PolicyUI>(true);
    ASSERT_TRUE(home && options && policy);
    home->Setting->Press();
    Run(5);
    options->PrivacyPolicy->Press();
    ASSERT_TRUE(RunUntil([&] { return !policy->Text->Text().empty(); }));
    Run(30);
    EXPECT_TRUE(policy->Page->ActiveInHierarchy());
    EXPECT_TRUE(PopupBase::PopupStack.empty()) << "no error popup";
    EXPECT_EQ(policy->Text->Text(), served);
    EXPECT_GT(policy->Scroll->content->Height(), policy->Scroll->viewport->Height()) << "long enough to scroll";
    EXPECT_NEAR(policy->Scroll->VerticalNormalizedPosition(), 1, 1e-3f);

    // Once the server stops answering, the page keeps the text it was served, with no popup.
    server->Stop();
    options->BackClicked();
    Run(5);
    options->PrivacyPolicy->Press();
    Run(120);
    EXPECT_TRUE(policy->Page->ActiveInHierarchy());
    EXPECT_EQ(policy->Text->Text(), served);
    EXPECT_TRUE(PopupBase::PopupStack.empty()) << "no error popup";

    const engine::RectF view = policy->Scroll->viewport->ScreenRect();
    auto top = Shoot("page");
    policy->Scroll->SetVerticalNormalizedPosition(0);
    auto end = Shoot("page-end");
    policy->Text->SetText("");
    auto empty = Shoot("page-empty");
    ExpectInside(Difference(*top, *empty), view, "the served text");
    ExpectInside(Difference(*top, *end), view, "the text scrolled to its end");
}

TEST_F(PolicyScenarioTest, TheConsentQuestionOpensThePolicyPopupOverItAndIsAnsweredAfter) {
    StartGame(false);
    ASSERT_TRUE(RunUntil([&] { return OpenConsent() != nullptr; }));
    Tromlet::PopupConsent& consent = *OpenConsent();
    Tromlet::PopupPolicy& popup = Tromlet::Manager::GetInstance()->Popup->Policy();
    auto question = Shoot("consent");
    consent.PolicyButton->Press();
    ASSERT_TRUE(RunUntil([&] { return popup.IsPopupActive() && !PopupBase::AlredyTriggerClose; }));
    EXPECT_EQ(popup.TextSize->Text->Text(), served);
    ASSERT_EQ(PopupBase::PopupStack.size(), 2u);
    EXPECT_EQ(PopupBase::PopupStack.back().Get(), &popup);
    EXPECT_EQ(PopupBase::PopupStack.front().Get(), &consent);

    const engine::RectF view = popup.Scroll->viewport->ScreenRect();
    auto shown = Shoot("popup");
    popup.Scroll->SetVerticalNormalizedPosition(0);
    auto end = Shoot("popup-end");
    popup.Scroll->ScrollToTop();
    popup.TextSize->SetText("");
    auto empty = Shoot("popup-empty");
    ExpectInside(Difference(*shown, *empty), view, "the served text");
    ExpectInside(Difference(*shown, *end), view, "the text scrolled to its end");
    EXPECT_TRUE(Difference(*question, *shown).has_value());

    // Closed, the question is on top again and still waits for its answer.
    popup.CloseButton->Press();
    ASSERT_TRUE(RunUntil([&] { return OpenConsent() != nullptr && PopupBase::PopupStack.size() == 1; }, 120));
    EXPECT_FALSE(popup.IsPopupActive());
    std::vector<std::string> seen;
    ASSERT_TRUE(scenario::FinishLogin(*world, [this] { Frame(); }, 1200, &seen));
    EXPECT_EQ(seen, std::vector<std::string>{"Consent"});
}

// Offline at the first start: the login has told the player once that the server cannot be
// reached. The consent question's link still opens the policy: the copy shipped with the game,
// headed by a line that says so, with no second error popup.
TEST_F(PolicyScenarioTest, OfflineAtTheFirstStartTheLinkShowsTheShippedPolicy) {
    server->Stop();
    StartGame(false, true);
    std::vector<std::string> titles;
    for (int i = 0; i < 2400 && !OpenConsent(); ++i) {
        auto* info = world->FindFirst<Tromlet::PopupInfo>();
        if (info && info->IsPopupActive() && !PopupBase::AlredyTriggerClose) {
            titles.push_back(info->TitleText->Text());
            info->CloseButton->Press();
        }
        Frame();
    }
    ASSERT_NE(OpenConsent(), nullptr);
    ASSERT_EQ(titles, std::vector<std::string>{Tromlet::Translate("PopupTitle/NoConnection")});

    Tromlet::PopupPolicy& popup = Tromlet::Manager::GetInstance()->Popup->Policy();
    OpenConsent()->PolicyButton->Press();
    ASSERT_TRUE(RunUntil([&] { return popup.IsPopupActive() && !PopupBase::AlredyTriggerClose; }, 600));
    Run(30);
    EXPECT_EQ(PopupBase::PopupStack.back().Get(), &popup);
    EXPECT_FALSE(world->FindFirst<Tromlet::PopupInfo>()->IsPopupActive());
    std::ifstream serverCopy(fs::path(KV_ASSET_DIR) / "../tools/server/PrivacyPolicy.txt");
    const std::string shipped(std::istreambuf_iterator<char>(serverCopy), {});
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(popup.TextSize->Text->Text(),
              Tromlet::ReflowPolicyText(Tromlet::Translate("Policy/ShippedCopy") + "\n\n" + shipped));
    Shoot("offline-shipped");
    popup.CloseButton->Press();
    ASSERT_TRUE(RunUntil([&] { return OpenConsent() != nullptr && PopupBase::PopupStack.size() == 1; }, 120));
}

// On a TV: Up from the answers to the link, confirm opens the policy with its Close selected,
// Down reads on, confirm closes it, and Down and confirm agree to the question. Down reads on in
// the options screen's policy page too.
TEST_F(PolicyScenarioTest, OnATvTheRemoteReadsThePolicyFromTheConsentQuestion) {
    StartGame(true);
    ASSERT_TRUE(RunUntil([&] { return OpenConsent() != nullptr; }));
    Tromlet::PopupConsent& consent = *OpenConsent();
    Tromlet::PopupPolicy& popup = Tromlet::Manager::GetInstance()->Popup->Policy();
    auto* link = consent.PolicyButton->Owner().Get<Tromlet::MenuSelector>();
    ASSERT_NE(link, nullptr);
    Run(20);
    Press(engine::Key::Up);
    ASSERT_TRUE(link->IsSelectActive());
    Press(engine::Key::Return);
    ASSERT_TRUE(RunUntil([&] { return popup.IsPopupActive() && !PopupBase::AlredyTriggerClose; }));
    Run(10);
    EXPECT_EQ(popup.TextSize->Text->Text(), served);
    auto* close = popup.CloseButton->Owner().Get<Tromlet::MenuSelector>();
    ASSERT_TRUE(close && close->IsSelectActive());
    Shoot("popup-tv");
    Press(engine::Key::Down);
    EXPECT_LT(popup.Scroll->VerticalNormalizedPosition(), 1);
    Press(engine::Key::Return);
    ASSERT_TRUE(RunUntil([&] { return PopupBase::PopupStack.size() == 1 && !PopupBase::AlredyTriggerClose; }, 120));
    EXPECT_FALSE(popup.IsPopupActive());
    EXPECT_TRUE(consent.IsPopupActive()) << "the confirm that closed the policy answered nothing";
    EXPECT_TRUE(link->IsSelectActive());
    Press(engine::Key::Down);
    Press(engine::Key::Return);
    ASSERT_TRUE(RunUntil([&] { return PopupBase::PopupStack.empty() && !PopupBase::AlredyTriggerClose; }, 120));
    EXPECT_EQ(Tromlet::DataSelf::GetInstance()->Device->IsConsentData, true);

    // The options screen's policy page reads on the same way.
    auto* home = world->FindFirst<Tromlet::HomeUI>(true);
    auto* options = world->FindFirst<Tromlet::OptionUI>(true);
    auto* policy = world->FindFirst<Tromlet::PolicyUI>(true);
    ASSERT_TRUE(home && options && policy);
    home->Setting->Press();
    Run(5);
    options->PrivacyPolicy->Press();
    ASSERT_TRUE(RunUntil([&] { return policy->Text->Text() == served && PopupBase::PopupStack.empty(); }));
    Run(5);
    ASSERT_NEAR(policy->Scroll->VerticalNormalizedPosition(), 1, 1e-3f);
    Press(engine::Key::Down);
    EXPECT_LT(policy->Scroll->VerticalNormalizedPosition(), 1);
    EXPECT_TRUE(policy->Page->ActiveInHierarchy()) << "the key scrolled and left the page open";
}

}  // namespace

#endif
