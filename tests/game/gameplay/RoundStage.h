#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/GamesService.h"
#include "engine/platform/ScriptedAds.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/data/DataSelf.h"
#include "game/data/PlayerPrefManager.h"
#include "game/data/UserData.h"
#include "game/framework/Const.h"
#include "game/framework/GPGSIds.h"
#include "game/framework/Manager.h"
#include "game/gameplay/CameraMotor.h"
#include "game/gameplay/CrossBar.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"
#include "game/scenes/RoundScene.h"
#include "game/screens/HomeUI.h"
#include "game/screens/TutorialUI.h"
#include "game/services/AdsManager.h"
#include "tests/game/framework/HubTestWorld.h"

// The games service as the round reports to it: every score and achievement, in order.
class RecordingGames : public engine::GamesService {
public:
    struct Report {
        std::string id;
        long long value;
    };
    std::vector<Report> scores, achievements;
    std::vector<std::string> shown;
    bool signedIn = false;

    void Initialize() override {}
    void SignIn(bool, SignInCallback callback) override {
        if (callback) callback(engine::SignInStatus::Success);
    }
    bool IsSignedIn() const override { return signedIn; }
    std::string GetEmail() const override { return {}; }
    std::string GetIdToken() const override { return {}; }
    void ReportScore(long long score, const std::string& id, ReportCallback) override { scores.push_back({id, score}); }
    void ReportProgress(const std::string& id, double progress, ReportCallback) override {
        achievements.push_back({id, static_cast<long long>(progress)});
    }
    void ShowLeaderboard(const std::string& id) override { shown.push_back(id); }
    void ShowAchievements() override { shown.push_back("achievements page"); }
};

// The round's scene (pitch, ball, goal, camera, screens) built from its templates in a world with
// the hub and a player record who has done the tutorial, 50 frames a second so every frame runs
// one physics step. The round is at home until Play.
class RoundStage : public HubTestWorld {
protected:
    static constexpr float kFrame = 0.02f;
    engine::ScriptedAds* ads = nullptr;

    void SetUp() override {
        HubTestWorld::SetUp();
        world->AddSystem<engine::RenderSystem>();
        auto source = std::make_unique<engine::ScriptedInputSource>();
        touches = source.get();
        world->AddSystem<engine::Input>().AddSource(std::move(source));
        games = &world->AddSystemAs<engine::GamesService, RecordingGames>();
        Tromlet::GPGSIds::leaderboard_high_score = "board";
        Tromlet::GPGSIds::achievement_master_dribbler = "dribbler";
        Tromlet::GPGSIds::achievement_crossbar_challenge = "crossbar";
        Tromlet::GPGSIds::achievement_top_scorer = "scorer";
        // The headless ads service, quick to fill and to play: every advertisement is watched to
        // its end, so a due interstitial closes by itself a moment after the settlement.
        Tromlet::Const::ADS_GAME_ID = "1000001";
        engine::HouseAdsOptions adOptions;
        adOptions.readySeconds = 0.02;
        adOptions.loadSeconds = 0.02;
        adOptions.lengthSeconds = 0.2;
        AdOptions(adOptions);
        ads = &world->AddSystemAs<engine::AdsService, engine::ScriptedAds>(
            *world, adOptions, engine::ScriptedAd{engine::AdsOutcome::Finished, 0.2});
        hub = Tromlet::Manager::GetInstance();
        hub->Ads->Initialize();
        for (int i = 0; i < 20 && !ads->IsReady(Tromlet::Const::ADS_INTERSTITIAL); ++i) world->Frame(kFrame);
        data = Tromlet::DataSelf::GetInstance();
        data->User = Tromlet::UserData{};
        data->User->TutorialStatus = 1;
        BeforeBuild();
        Tromlet::RegisterRoundTemplates(*world);
        Tromlet::BuildRound(world->ActiveScene(), nullptr);
        home = world->FindFirst<Tromlet::HomeUI>(true);
        tap = world->FindFirst<Tromlet::TapArea>(true);
        effect = world->FindFirst<Tromlet::GoalEffect>(true);
        timer = world->FindFirst<Tromlet::Timer>(true);
        result = world->FindFirst<Tromlet::ExtraTimeandSalary>(true);
        motor = world->FindFirst<Tromlet::CameraMotor>(true);
        tutorial = world->FindFirst<Tromlet::TutorialUI>(true);
        rate = world->FindFirst<::RateUsPopup>(true);
        Run(1);
        home->HomeUIOn();
        Run(1);
    }

    void TearDown() override {
        Tromlet::Const::ADS_GAME_ID.clear();
        HubTestWorld::TearDown();
    }

    // Runs just before the round's scene is built: a place to add the assets a test needs.
    virtual void BeforeBuild() {}
    // A place to change the headless ads service's timing before it is made.
    virtual void AdOptions(engine::HouseAdsOptions&) {}

    Tromlet::UserData& User() { return *data->User; }
    engine::SceneObject& BallObject() { return *tap->Ball; }
    engine::RigidBody& BallBody() { return *BallObject().Get<engine::RigidBody>(); }
    engine::Vec3 BallAt() { return BallObject().GetTransform().Position(); }
    engine::Vec3 GateAt() { return effect->GoalGate->GetTransform().Position(); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    void RunSeconds(double seconds) { Run(static_cast<int>(seconds / kFrame + 0.5)); }
    double Now() const { return world->GetTime().UnscaledTime(); }

    // Where a world point shows on the screen.
    engine::Vec2 ScreenOf(engine::Vec3 point) {
        engine::Vec3 s = engine::Camera::Main(*world)->WorldToScreen(point);
        return {s.x, s.y};
    }
    // A touch just behind the ball, on the side away from where it should go.
    engine::Vec2 Behind(engine::Vec3 towards, float by = 0.55f) {
        engine::Vec3 b = BallAt();
        engine::Vec3 d = engine::Vec3{towards.x - b.x, 0, towards.z - b.z}.Normalized();
        return ScreenOf(b - d * by);
    }

    void Play() {
        home->PlayClicked();
        Run(2);
    }
    // The keeper's x from the goal's centre.
    float KeeperX() {
        return effect->GoalGate->Find("KeeperSwing/Body")->GetTransform().Position().x - GateAt().x;
    }
    // Puts the ball a little way in front of the goal mouth and shoots it in through the input,
    // past the keeper: once he has swung well over to one side, into the gap on the other.
    void ShootIn() {
        for (int i = 0; i < 150 && std::fabs(KeeperX()) < 0.6f; ++i) Run(1);
        float side = KeeperX() > 0 ? -1.08f : 1.08f;
        engine::Vec3 g = GateAt();
        BallBody().Teleport({g.x + side, BallAt().y, g.z - 2.0f});
        BallBody().Stop();
        Run(2);
        touches->DoubleTap(Now() + 0.01, Behind(g + engine::Vec3{side, 0, 1}));
        RunSeconds(0.6);
    }
    // The stored player record, as a restart would read it.
    std::optional<Tromlet::UserData> Stored() { return hub->PlayerPref->LoadTable<Tromlet::UserData>(); }

    engine::ScriptedInputSource* touches = nullptr;
    RecordingGames* games = nullptr;
    Tromlet::Manager* hub = nullptr;
    Tromlet::DataSelf* data = nullptr;
    Tromlet::HomeUI* home = nullptr;
    Tromlet::TapArea* tap = nullptr;
    Tromlet::GoalEffect* effect = nullptr;
    Tromlet::Timer* timer = nullptr;
    Tromlet::ExtraTimeandSalary* result = nullptr;
    Tromlet::CameraMotor* motor = nullptr;
    Tromlet::TutorialUI* tutorial = nullptr;
    ::RateUsPopup* rate = nullptr;
};
