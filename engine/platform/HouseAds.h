#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/AdsService.h"
#include "engine/render/RectF.h"

namespace engine {

class Painter;
class Picture;
class World;

// One of the game's own shop items that a house advertisement shows off.
struct HouseAdItem {
    enum class Kind { Ball, Pitch, Trail };
    Kind kind = Kind::Ball;
    std::string title;    // "Ball skin 4"
    std::string caption;  // "600 $ in the Shop"
    Color color{1.0f, 0.78f, 0.2f};  // the item's main colour
};

struct HouseAdsOptions {
    // The placements the service knows.
    std::vector<std::string> placements{"video", "rewardedVideo"};
    // Placements that may be skipped, once skipAfterSeconds have passed.
    std::set<std::string> skippable{"video"};
    // Placements that never fill: they never become ready (for trying the failure paths).
    std::set<std::string> noFill;
    // Seconds from initialising, and from the end of a show, until a placement is ready.
    double readySeconds = 0.6;
    // Seconds from the request to show until the advertisement covers the game.
    double loadSeconds = 0.4;
    // Length of an advertisement, and when a skippable one may be skipped, in seconds.
    double lengthSeconds = 12;
    double skipAfterSeconds = 4;
    // Shown in turn, one per advertisement; a ball of the game's gold when empty.
    std::vector<HouseAdItem> items;
    // Played with a remote (a TV): the control that ends the advertisement wears a focus frame
    // from the start, and the confirm key presses it once it may be pressed.
    bool remoteFocus = false;
    // Each step of the service waits until its notification has been delivered, so a headless
    // run sees them at the same frame every time. They still come from the service's thread.
    bool deliverBeforeGoingOn = false;
};

// The desktop ads service: a full-screen house advertisement for the game's own shop items,
// drawn by the engine over the game with a countdown. While it covers the game the world's
// frames do not advance (World::BeginCover) and the input is its own: the skip button (after a
// few seconds, skippable placements only) and the close button (once it has run its length) are
// pressed by tap or click, and the back key closes it only when it may be skipped or closed.
//
// Order of a show, each step on a later frame than the one before: the request; after
// loadSeconds the start notification; once that has been delivered the cover goes up (so the
// game's frame that hands the start on to its main thread still runs); when the player closes it
// the finish notification; once that has been delivered the cover comes down, and the game's next
// frame sees the finish's jobs. The placement is ready again readySeconds later.
class HouseAds : public AdsService {
public:
    HouseAds(World& world, HouseAdsOptions options = {});
    ~HouseAds() override;

    void Initialize(const std::string& gameId) override;
    bool IsInitialized() const override { return _initialized; }
    void SetMetaData(const std::string& category, const std::string& key, const std::string& value) override;
    std::string MetaData(const std::string& category, const std::string& key) const override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    bool IsShowing() const override { return _phase != Phase::Idle; }

    void PollInput(World& world) override;

    const HouseAdsOptions& Options() const { return _options; }
    // The placement under way; empty when none.
    const std::string& Current() const { return _current; }
    // Whether the advertisement under way covers the game now.
    bool Covering() const { return _covering; }
    // Seconds the advertisement under way has shown; 0 before it covers the game.
    double ShownSeconds() const;
    bool MaySkip() const;
    bool MayClose() const;
    // Where the button that ends the advertisement is (skip or close), in screen pixels; none
    // while neither may be pressed.
    std::optional<RectF> EndButtonRect() const;
    // Where the remote's focus frame is drawn: round the end button, or round the countdown that
    // stands in its place until it may be pressed; none without remoteFocus or while not covering.
    std::optional<RectF> FocusRect() const;

protected:
    // The headless twin ends an advertisement by itself; nullopt leaves it to the player.
    virtual std::optional<AdsShowResult> DecideEnd(const std::string&, double) { return std::nullopt; }
    // Whether the advertisement fails instead of starting, once loaded.
    virtual bool FailsToPlay(const std::string&) { return false; }
    double Now() const;

private:
    enum class Phase { Idle, Loading, Starting, Showing, Finishing };
    struct Placement {
        bool ready = false;
        double readyAt = -1;  // when it becomes ready; negative: not due
    };

    void Step();
    void ReadPlayer();
    void End(AdsShowResult result);
    void Notified(uint64_t number);
    Vec2 ScreenSize() const;
    void Paint(Painter& painter);
    void PaintItem(Painter& painter, const HouseAdItem& item, const RectF& area, double t);
    // centre is the middle of the text, or with fromLeft the middle of its left edge.
    RectF CountdownRect() const;
    void PaintFocus(Painter& painter, const RectF& control);
    void PaintText(Painter& painter, const std::string& text, int size, Vec2 centre, Color color, bool fromLeft = false);

    World& _world;
    HouseAdsOptions _options;
    bool _initialized = false;
    std::map<std::string, Placement> _placements;
    std::map<std::pair<std::string, std::string>, std::string> _metaData;

    Phase _phase = Phase::Idle;
    std::string _current;
    double _phaseStart = 0;
    uint64_t _waitFor = 0;
    bool _covering = false;
    size_t _shows = 0;
    HouseAdItem _item;
    bool _pressed = false;  // a press began on the end button

    std::shared_ptr<HouseAds*> _self;  // the overlay's way back; empty once destroyed
    int _overlay = 0;
    std::map<std::pair<std::string, int>, std::shared_ptr<Picture>> _texts;
};

}  // namespace engine
