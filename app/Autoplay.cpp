#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/HouseAds.h"
#include "engine/platform/ScriptedAds.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/framework/ScreenBase.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/GateShuttle.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/GoalKinds.h"
#include "game/gameplay/ShotOutcome.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"
#include "game/popups/PopupBase.h"
#include "game/scenes/RoundScene.h"
#include "game/screens/HomeUI.h"
#include "game/screens/TutorialUI.h"

namespace kickvane {

namespace {

// A player's pace: a look at the pitch, then a touch.
constexpr double kThinkSeconds = 0.35;
// Behind the ball by this much (world units): well inside the kick's reach of 0.8 + the ball.
constexpr float kTapBehind = 0.55f;

bool Shown(const engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }

// Whether a touch at the screen point lands on a button or another control of the interface.
bool OnAControl(const engine::EventSystem* events, engine::Vec2 at) {
    if (!events) return false;
    auto hit = events->Raycast(at);
    return hit && hit->object && hit->object->GetInParent<engine::Selectable>() != nullptr;
}

template <class T>
T* Find(engine::World& world) {
    return world.FindFirst<T>(true);
}

}  // namespace

Autoplay::Autoplay(engine::ScriptedInputSource& source, ScreenPointOf screenPointOf, std::ostream& out,
                   std::optional<int64_t> rounds, uint64_t seed, AutoplaySkill skill)
    : _source(&source),
      _screenPointOf(std::move(screenPointOf)),
      _out(&out),
      _limit(rounds),
      _random(seed),
      _skill(skill) {}

std::optional<AutoplaySkill> AutoplaySkill::Named(const std::string& name) {
    if (name == "normal") return AutoplaySkill{};
    if (name == "weak") return AutoplaySkill{1.4f, 0.12f, 0.6, 0.45f};
    if (name == "strong") return AutoplaySkill{0.55f, 0.0f, 0.25, 1.2f};
    return std::nullopt;
}

bool Autoplay::Click(engine::SceneObject* object, double now) {
    if (!Shown(object) || !_screenPointOf) return false;
    std::optional<engine::Vec2> point = _screenPointOf(*object);
    if (!point) return false;
    _source->Tap(now, *point);
    _nextAction = now + kThinkSeconds;
    return true;
}

// The topmost popup: confirm it (consent given, information read).
bool Autoplay::AnswerPopup(double now) {
    if (Tromlet::PopupBase::PopupStack.empty() || Tromlet::PopupBase::AlredyTriggerClose) return false;
    Tromlet::PopupBase* popup = Tromlet::PopupBase::PopupStack.back().Get();
    if (!popup) return false;
    engine::Button* chosen = nullptr;
    for (engine::Button* button : popup->Owner().GetAllInChildren<engine::Button>()) {
        const std::string& name = button->Owner().Name();
        bool confirms = name.find("Yes") != std::string::npos || name.find("Ok") != std::string::npos ||
                        name.find("Accept") != std::string::npos || name.find("Agree") != std::string::npos ||
                        name.find("Confirm") != std::string::npos || name.find("Local") != std::string::npos;
        if (!chosen || confirms) chosen = button;
        if (confirms) break;
    }
    // A popup's opening animation has its buttons off the screen for a moment; try again soon.
    if (!chosen || !Click(&chosen->Owner(), now)) _nextAction = now + 0.1;
    return true;
}

void Autoplay::CountGoals(engine::World& world) {
    auto* effect = Find<Tromlet::GoalEffect>(world);
    if (!effect) return;
    // A goal is scored at most once a frame (the gate moves away a second later).
    if (effect->TotalGoal > _goalsSeen) _kinds[static_cast<size_t>(effect->LastKind)] += 1;
    _goalsSeen = effect->TotalGoal;
}

void Autoplay::RoundStarted(engine::World& world) {
    _inRound = true;
    _reported = false;
    _roundStart = world.GetTime().GameTime();
    _kinds = {};
    _goalsSeen = 0;
    _misses = 0;
    _shots = 0;
    auto* outcome = Find<Tromlet::ShotOutcome>(world);
    _savesAtStart = outcome ? outcome->Saves : 0;
    _wideAtStart = outcome ? outcome->Misses : 0;
}

void Autoplay::RoundSettled(engine::World& world) {
    _reported = true;
    ++_rounds;
    auto* effect = Find<Tromlet::GoalEffect>(world);
    std::ostringstream line;
    double seconds = world.GetTime().GameTime() - _roundStart;
    line << "round " << _rounds << ": goals " << (effect ? effect->TotalGoal : 0) << " (";
    for (size_t k = 0; k < _kinds.size(); ++k)
        line << (k ? ", " : "") << Tromlet::GoalKindName(static_cast<Tromlet::GoalKind>(k)) << " " << _kinds[k];
    const int goals = effect ? effect->TotalGoal : 0;
    auto* shuttle = Find<Tromlet::GateShuttle>(world);
    auto* outcome = Find<Tromlet::ShotOutcome>(world);
    line << "), dollars " << (effect ? effect->Dollar : 0);
    line << ", saves " << (outcome ? outcome->Saves - _savesAtStart : 0);
    line << ", misses " << (outcome ? outcome->Misses - _wideAtStart : 0) << ", seconds " << std::fixed;
    line.precision(2);
    line << seconds << ", shots " << _shots << ", shuttle from ";
    if (shuttle && goals >= shuttle->FromGoal)
        line << shuttle->FromGoal;
    else
        line << "-";
    *_out << line.str() << std::endl;
    if (_limit && _rounds >= *_limit) world.Quit();
}

void Autoplay::WatchKeeper(engine::World& world) {
    auto* effect = Find<Tromlet::GoalEffect>(world);
    engine::SceneObject* body = effect && effect->GoalGate ? effect->GoalGate->Find("KeeperSwing/Body") : nullptr;
    if (!body) return;
    float x = body->GetTransform().Position().x - effect->GoalGate->GetTransform().Position().x;
    double now = world.GetTime().GameTime();
    if (now <= _keeperSeenAt) return;
    if (_keeperSeenAt >= 0) _keeperSpeed = static_cast<float>((x - _keeperX) / (now - _keeperSeenAt));
    _keeperX = x;
    _keeperSeenAt = now;
}

float Autoplay::KeeperAhead(float seconds) const {
    // He swings no farther than about a metre either way.
    return std::clamp(_keeperX + _keeperSpeed * seconds, -1.0f, 1.0f);
}

void Autoplay::PollInput(engine::World& world) {
    // Watch the keeper every frame, so his speed is known when a shot is lined up.
    WatchKeeper(world);
    Poll(world);
}

void Autoplay::PlayBall(engine::World& world, double now) {
    auto* tap = Find<Tromlet::TapArea>(world);
    auto* effect = Find<Tromlet::GoalEffect>(world);
    engine::Camera* camera = engine::Camera::Main(world);
    if (!tap || !tap->Enabled() || !tap->Ball || !effect || !effect->GoalGate || !camera) return;
    engine::SceneObject& ball = *tap->Ball;
    auto* body = ball.Get<engine::RigidBody>();
    // Let a rolling ball settle before the next touch.
    if (body && body->Velocity().Length() > 0.4f) return;
    engine::Vec3 b = ball.GetTransform().Position();
    engine::Vec3 g = effect->GoalGate->GetTransform().Position();
    if ((b - _kickedFrom).Length() < 0.05f) ++_misses;

    engine::Vec3 aim;
    bool shoot = std::fabs(b.x - g.x) < _skill.shootsWithin && g.z - b.z > 0.8f;
    if (shoot) {
        // Aimed like a player's thumb: somewhere in the wider of the two gaps the keeper leaves
        // between himself and the posts, now and then onto a post or his gloves.
        const float post = Tromlet::Pitch::kMouthHalfWidth - 0.5f;
        // Where he will be when the ball arrives, judged from how he moved since the last look:
        // the second tap lands a moment from now, and a shot covers about 30 units a second.
        float keeper = KeeperAhead(0.15f + (g.z - b.z) / 30.0f);
        const float clear = 0.9f;  // his half width and the ball's radius, a little less
        float low = keeper > 0 ? -post : keeper + clear, high = keeper > 0 ? keeper - clear : post;
        // A strong player keeps to the middle of the gap; a weak one strays past its edges.
        const float middle = (low + high) / 2, half = std::fabs(high - low) / 2 * _skill.shotSpread;
        float across = _random.Range(middle - half, middle + half);
        aim = engine::Vec3{g.x + across - b.x, 0, g.z + 0.4f - b.z}.Normalized();
    } else {
        // Roll towards the line of the goal's centre, a little up the pitch.
        engine::Vec3 target{g.x, b.y, std::min(b.z + 1.2f, g.z - 1.5f)};
        if (target.z <= b.z) target.z = b.z - 0.6f;  // past the goal's line: come back first
        aim = (target - b).Normalized();
    }
    if (aim.SqrLength() == 0) aim = {0, 0, 1};
    // A thumb on one of the round's buttons (pause) presses it too: a player keeps off them and,
    // with the ball under the heads-up display, touches closer to the ball or waits.
    auto* events = world.GetSystem<engine::EventSystem>();
    std::optional<engine::Vec2> found;
    for (float behind : {kTapBehind, kTapBehind * 0.6f}) {
        engine::Vec3 screen = camera->WorldToScreen(b - aim * behind);
        engine::Vec2 at{screen.x, screen.y};
        if (!OnAControl(events, at)) {
            found = at;
            break;
        }
    }
    if (!found) {
        _nextAction = now + kThinkSeconds;
        return;
    }
    engine::Vec2 point = *found;
    if (_skill.touchError > 0) {
        // A thumb lands near its mark, not on it.
        engine::Vec3 off{_random.Range(-1.0f, 1.0f), 0, _random.Range(-1.0f, 1.0f)};
        engine::Vec3 screen = camera->WorldToScreen(b - aim * kTapBehind + off * _skill.touchError);
        if (!OnAControl(events, {screen.x, screen.y})) point = {screen.x, screen.y};
    }
    if (shoot) {
        ++_shots;
        _source->DoubleTap(now, point);
    } else {
        _source->Tap(now, point);
    }
    _kickedFrom = b;
    // A shot's flight and a dribble's roll both settle within this.
    _nextAction = now + (shoot ? 0.6 : _skill.thinkSeconds);
}

// The desktop's house advertisement covers the game until the player closes it: the bot closes
// (or skips) it as soon as it may, and does nothing else meanwhile. The headless twin's ends by
// itself and is left to do so.
bool Autoplay::CloseAdvertisement(engine::World& world, double now) {
    auto* house = dynamic_cast<engine::HouseAds*>(world.GetSystem<engine::AdsService>());
    if (!house || dynamic_cast<engine::ScriptedAds*>(house) || !house->Covering()) return false;
    if (std::optional<engine::RectF> button = house->EndButtonRect()) {
        _source->Tap(now, {button->x + button->width / 2, button->y + button->height / 2});
        _nextAction = now + kThinkSeconds;
    }
    return true;
}

void Autoplay::Poll(engine::World& world) {
    double now = world.GetTime().UnscaledTime();
    if (_inRound) CountGoals(world);
    if (now < _nextAction) return;
    if (CloseAdvertisement(world, now)) return;
    auto* screen = Tromlet::ScreenBase::GetInstance();
    auto* home = Find<Tromlet::HomeUI>(world);
    if (!screen || !screen->IsInitialize || !home) {
        AnswerPopup(now);
        return;
    }
    if (AnswerPopup(now)) return;
    auto* result = Find<Tromlet::ExtraTimeandSalary>(world);
    auto* tutorial = Find<Tromlet::TutorialUI>(world);
    auto* rate = Find<::RateUsPopup>(world);

    if (!home->GameStart) {
        _inRound = false;
        if (_limit && _rounds >= *_limit) return;
        Click(home->Play ? &home->Play->Owner() : nullptr, now);
        return;
    }
    bool running = !(result && result->Settled());
    if (running && !_inRound) RoundStarted(world);
    if (!running) _inRound = false;
    if (tutorial && tutorial->InTutorialCheck) {
        engine::SceneObject* close = tutorial->CloseButton ? &tutorial->CloseButton->Owner() : nullptr;
        engine::SceneObject* next = tutorial->NextButton ? &tutorial->NextButton->Owner() : nullptr;
        if (!Click(Shown(close) ? close : next, now)) _nextAction = now + 0.1;
        return;
    }
    if (result && result->Settled()) {
        if (!_reported) {
            _inRound = false;
            RoundSettled(world);
            _nextAction = now + kThinkSeconds;
            return;
        }
        if (rate && rate->No && Shown(&rate->No->Owner())) {
            Click(&rate->No->Owner(), now);
            return;
        }
        if (_limit && _rounds >= *_limit) return;
        if (result->Retry) Click(&result->Retry->Owner(), now);
        return;
    }
    // The extra-time offer is declined by letting it run out.
    if (result && result->OfferOpen()) return;
    // A round paused all the same (the back key, a stray touch) is resumed.
    auto* timer = Find<Tromlet::Timer>(world);
    if (timer && timer->isPaused) {
        if (!Click(timer->Resume ? &timer->Resume->Owner() : nullptr, now)) _nextAction = now + 0.1;
        return;
    }
    PlayBall(world, now);
}

}  // namespace kickvane
