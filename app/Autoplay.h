#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/ScriptPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/RandomSource.h"
#include "engine/core/System.h"

namespace engine {
class ScriptedInputSource;
class SceneObject;
class World;
}  // namespace engine

namespace kickvane {

// How well the bot plays: how wide its shots stray across the goal's mouth, how far its thumb lands
// from where it meant to touch, and how long it looks before each touch.
struct AutoplaySkill {
    // 1 aims anywhere across the mouth and a little past the posts; less aims closer to its middle.
    float shotSpread = 1.0f;
    // World units a touch may land off its mark, in any direction.
    float touchError = 0.0f;
    // Seconds between one touch and the next.
    double thinkSeconds = 0.35;
    // How far across (world units) the ball may lie from the goal's centre line for a shot:
    // a strong player shoots at an angle instead of dribbling the ball in line first.
    float shootsWithin = 0.45f;

    // "weak", "normal" (the default) or "strong"; none for another name.
    static std::optional<AutoplaySkill> Named(const std::string& name);
};

// A player for soak runs, tests and balancing. It plays through the real input path: it taps the
// screen where a player would (behind the ball, away from where it should roll) and double-taps
// to shoot once the ball is lined up with the goal. It answers what stands between it and a
// round as a player would (popups confirmed, the first-round pages paged through, the offers and
// the rate-us prompt declined), starts the next round from the result screen, and prints one
// line per round. It shoots at the wider gap the keeper leaves, as a player watching him would.
// With a round limit it quits after that many rounds.
class Autoplay : public engine::System {
public:
    // The bot's own choices come from its own random source, seeded with seed: they leave the
    // game's randomness alone, so a recorded session replays without the bot.
    Autoplay(engine::ScriptedInputSource& source, ScreenPointOf screenPointOf, std::ostream& out,
             std::optional<int64_t> rounds, uint64_t seed, AutoplaySkill skill = {});
    // The bot's seed for a game seeded with gameSeed: its own, and still the same for the same game.
    static uint64_t SeedFor(uint64_t gameSeed) { return gameSeed ^ UINT64_C(0x9E3779B97F4A7C15); }

    void PollInput(engine::World& world) override;

    int64_t RoundsPlayed() const { return _rounds; }

private:
    // Goals of each kind this round, in the order of the kinds.
    using Counters = std::array<int, 5>;
    bool Click(engine::SceneObject* object, double now);
    bool AnswerPopup(double now);
    bool CloseAdvertisement(engine::World& world, double now);
    void Poll(engine::World& world);
    void PlayBall(engine::World& world, double now);
    // Notes where the keeper stands (x from the goal's centre) and how fast he moves.
    void WatchKeeper(engine::World& world);
    // His x this many seconds from now, at his present speed.
    float KeeperAhead(float seconds) const;
    void RoundStarted(engine::World& world);
    void RoundSettled(engine::World& world);
    // Notes the kind of every goal scored since the last look.
    void CountGoals(engine::World& world);

    engine::ScriptedInputSource* _source;
    ScreenPointOf _screenPointOf;
    std::ostream* _out;
    std::optional<int64_t> _limit;
    int64_t _rounds = 0;
    double _nextAction = 0;
    bool _inRound = false;
    bool _reported = false;
    double _roundStart = 0;
    Counters _kinds{};
    int _goalsSeen = 0;
    // The ball's place at the last kick, to tell a tap that was not seen from one that was.
    engine::Vec3 _kickedFrom;
    int _misses = 0;
    engine::RandomSource _random;
    AutoplaySkill _skill;
    int _shots = 0;
    // The session's saves and shots wide when the round started.
    int _savesAtStart = 0;
    int _wideAtStart = 0;
    float _keeperX = 0;
    float _keeperSpeed = 0;
    double _keeperSeenAt = -1;
};

}  // namespace kickvane
