/*
 * Runs a full-screen advertisement over the game as a small state machine, and draws it from flat
 * shapes and cached text. Initialize schedules when placements become ready, and Show picks an
 * item and enters Loading. PollInput must keep being called after that, because its call to Step
 * moves the show through Starting, Showing and Finishing. Step holds the cover back, or keeps it
 * up, until the notification numbered _waitFor has been delivered. The drawing side shares
 * _covering and the phase clock with Step, so Paint draws nothing until the cover is up.
 */
#include "engine/platform/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

constexpr double kHalfTurn = 3.14159265358979323846;
// Above every canvas of the game.
constexpr int kOverlayOrder = std::numeric_limits<int>::max() / 2;

constexpr Color kNavy = Color::FromBytes(13, 27, 61);
constexpr Color kNavyLight = Color::FromBytes(31, 62, 128);
constexpr Color kGold = Color::FromBytes(255, 196, 46);
constexpr Color kGreen = Color::FromBytes(46, 160, 67);
constexpr Color kGreenDark = Color::FromBytes(36, 136, 56);
constexpr Color kWhite = Color::White();
// The remote's focus frame: the same yellow as the game's own selection marker.
constexpr Color kFocus{1.0f, 0.92f, 0.25f, 1.0f};

Vertex V(Vec2 at, Color color) { return Vertex{at, color, {}}; }

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// Mixes alpha along with the colour. t is not clamped, so a caller has to keep it between 0 (gives
// a) and 1 (gives b).
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Builds a fan of separate triangles round c, each repeating the centre, so the default 40
// segments need 120 vertices in one draw call.
void FillCircle(Painter& p, Vec2 c, float r, Color color, int segments = 40) {
    std::vector<Vertex> v;
    v.reserve(segments * 3);
    for (int i = 0; i < segments; ++i) {
        float a0 = float(2 * kHalfTurn * i / segments), a1 = float(2 * kHalfTurn * (i + 1) / segments);
        v.push_back(V(c, color));
        v.push_back(V({c.x + r * std::cos(a0), c.y + r * std::sin(a0)}, color));
        v.push_back(V({c.x + r * std::cos(a1), c.y + r * std::sin(a1)}, color));
    }
    p.DrawTriangles(v);
}

// A rectangle with round corners: plain rectangles for the body (the fast path of a software
// renderer) and a small fan in each corner.
void FillRounded(Painter& p, const RectF& area, float radius, Color color) {
    // Whole pixels, so the body and the corners meet without a seam.
    const RectF r{std::round(area.x), std::round(area.y), std::round(area.width), std::round(area.height)};
    // The radius is limited to half of the shorter side, so callers may pass height / 2 for a pill
    // even when the shape is very narrow. The progress bar relies on this: at 2 pixels wide and 10
    // high, a requested radius of 5 becomes 1.
    radius = std::round(std::min({radius, r.width / 2, r.height / 2}));
    // The body is a full-height middle column and two side strips that stop short of the corners.
    // The pieces adjoin instead of overlapping, since a translucent colour would show darker
    // wherever two of them covered the same pixel.
    p.FillRect({r.x + radius, r.y, r.width - 2 * radius, r.height}, color);
    p.FillRect({r.x, r.y + radius, radius, r.height - 2 * radius}, color);
    p.FillRect({r.x + r.width - radius, r.y + radius, radius, r.height - 2 * radius}, color);
    // Listed in the order of the quarter turns below: corner k sweeps from k * 90 to (k + 1) * 90
    // degrees. With y growing upwards that is top right, top left, bottom left, bottom right.
    // Changing the order would turn the fans inwards.
    const Vec2 corners[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius},
                             {r.x + r.width - radius, r.y + radius}};
    const int perCorner = 8;
    std::vector<Vertex> v;
    v.reserve(4 * perCorner * 3);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < perCorner; ++i) {
            float a0 = float(kHalfTurn / 2 * k + kHalfTurn / 2 * i / perCorner);
            float a1 = float(kHalfTurn / 2 * k + kHalfTurn / 2 * (i + 1) / perCorner);
            v.push_back(V(corners[k], color));
            v.push_back(V({corners[k].x + radius * std::cos(a0), corners[k].y + radius * std::sin(a0)}, color));
            v.push_back(V({corners[k].x + radius * std::cos(a1), corners[k].y + radius * std::sin(a1)}, color));
        }
    p.DrawTriangles(v);
}

// A bar from a to b, thickness wide.
void Bar(Painter& p, Vec2 a, Vec2 b, float thickness, Color color) {
    Vec2 d{b.x - a.x, b.y - a.y};
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0) return;
    // Half the thickness along the normal, added on one side and subtracted on the other. From
    // (0,0) to (10,0) with thickness 4, n is (0,2) and the quad spans y from -2 to 2. The early
    // return above keeps a zero length out of this division.
    Vec2 n{-d.y / len * thickness / 2, d.x / len * thickness / 2};
    p.DrawQuad({V({a.x + n.x, a.y + n.y}, color), V({b.x + n.x, b.y + n.y}, color),
                V({b.x - n.x, b.y - n.y}, color), V({a.x - n.x, a.y - n.y}, color)});
}

void Ring(Painter& p, Vec2 c, float r, float thickness, Color color, int segments = 48) {
    for (int i = 0; i < segments; ++i) {
        float a0 = float(2 * kHalfTurn * i / segments), a1 = float(2 * kHalfTurn * (i + 1) / segments);
        Bar(p, {c.x + r * std::cos(a0), c.y + r * std::sin(a0)}, {c.x + r * std::cos(a1), c.y + r * std::sin(a1)},
            thickness, color);
    }
}

// A band thickness wide along the edge of a rectangle with round corners: one ring of quads
// between the outer and the inner outline, so its pieces neither overlap nor part.
void OutlineRounded(Painter& p, const RectF& r, float radius, float thickness, Color color) {
    radius = std::min({radius, r.width / 2, r.height / 2});
    const float x0 = r.x + radius, x1 = r.x + r.width - radius, y0 = r.y + radius, y1 = r.y + r.height - radius;
    const Vec2 corners[4] = {{x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}};
    const int perCorner = 16;
    std::vector<std::pair<Vec2, Vec2>> path;  // a corner's centre and the way out from it
    // Both ends of each quarter turn are stored (i runs to perCorner inclusive), giving 4 * 17 =
    // 68 entries. The last entry of one corner and the first of the next point the same way from
    // different centres, so the quad between them forms the straight side.
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= perCorner; ++i) {
            float a = float(kHalfTurn / 2 * k + kHalfTurn / 2 * i / perCorner);
            path.push_back({corners[k], {std::cos(a), std::sin(a)}});
        }
    // The band is centred on the rectangle's edge, half outside and half inside. The inner
    // distance stops at 0 because a negative one would carry the inner outline past the corner's
    // centre to its other side.
    const float outer = radius + thickness / 2, inner = std::max(0.0f, radius - thickness / 2);
    auto at = [](const std::pair<Vec2, Vec2>& q, float d) { return Vec2{q.first.x + q.second.x * d, q.first.y + q.second.y * d}; };
    for (size_t j = 0; j < path.size(); ++j) {
        const auto& a = path[j];
        // The index wraps, so the last entry joins the first and closes the outline.
        const auto& b = path[(j + 1) % path.size()];
        p.DrawQuad({V(at(a, outer), color), V(at(b, outer), color), V(at(b, inner), color), V(at(a, inner), color)});
    }
}

// A football: white, with a dark pentagon in the middle and five more round it, turning.
void PaintBall(Painter& p, Vec2 c, float r, float turn, Color patch) {
    FillCircle(p, {c.x + r * 0.08f, c.y - r * 0.1f}, r, WithAlpha(Color::Black(), 0.18f));
    FillCircle(p, c, r, kWhite);
    auto pentagon = [&](Vec2 at, float size, float angle) {
        std::vector<Vertex> v;
        for (int i = 0; i < 5; ++i) {
            float a0 = angle + float(2 * kHalfTurn * i / 5), a1 = angle + float(2 * kHalfTurn * (i + 1) / 5);
            v.push_back(V(at, patch));
            v.push_back(V({at.x + size * std::cos(a0), at.y + size * std::sin(a0)}, patch));
            v.push_back(V({at.x + size * std::cos(a1), at.y + size * std::sin(a1)}, patch));
        }
        p.DrawTriangles(v);
    };
    // The middle patch, seams from its corners, and a patch at the end of each seam.
    const float middle = turn + float(kHalfTurn / 2);
    const Color seam = WithAlpha(patch, 0.55f);
    for (int i = 0; i < 5; ++i) {
        float a = middle + float(2 * kHalfTurn * i / 5);
        Vec2 corner{c.x + r * 0.3f * std::cos(a), c.y + r * 0.3f * std::sin(a)};
        Vec2 outer{c.x + r * 0.7f * std::cos(a), c.y + r * 0.7f * std::sin(a)};
        Bar(p, corner, outer, std::max(1.5f, r * 0.045f), seam);
        // Half a turn is added so that one corner of the patch points back along its seam to the
        // middle. The farthest corners then lie about 0.89 r from the centre, so the patch stays
        // within the disc without clipping.
        pentagon(outer, r * 0.22f, a + float(kHalfTurn));
    }
    pentagon(c, r * 0.3f, middle);
    Ring(p, c, r, std::max(1.5f, r * 0.04f), WithAlpha(kNavy, 0.5f));
}

}  // namespace

// Every listed placement gets an entry that is neither ready nor due, which is how IsReady and
// Show tell a known name from an unknown one. The fallback item keeps the list from being empty,
// because Show takes a remainder by its size.
HouseAds::HouseAds(World& world, HouseAdsOptions options)
    : _world(world), _options(std::move(options)), _self(std::make_shared<HouseAds*>(this)) {
    for (const std::string& id : _options.placements) _placements[id];
    if (_options.items.empty()) _options.items.push_back({HouseAdItem::Kind::Ball, "Golden ball", "New in the Shop", kGold});
}

// The overlay's callback holds a weak reference to _self, so once this is reset a later draw finds
// nothing to lock and does not call Paint.
HouseAds::~HouseAds() { _self.reset(); }

// Readiness, loading and the countdown are all measured on this clock. It has to go on running
// while the world is covered, or ShownSeconds would stand still and the advertisement could never
// be skipped or closed.
double HouseAds::Now() const { return _world.GetTime().UnscaledTime(); }

Vec2 HouseAds::ScreenSize() const {
    Screen s = RenderSystem::ScreenOf(_world);
    return {float(s.width), float(s.height)};
}

// An empty id posts an error and leaves the service uninitialised, so a later call with a proper
// id still works. Once started, further calls change nothing and do not put back the ready times.
void HouseAds::Initialize(const std::string& gameId) {
    if (gameId.empty()) {
        Notified(PostError("The ads service was not started: the game id is empty."));
        return;
    }
    if (_initialized) return;
    _initialized = true;
    Log::Info("Ads service started");
    // This only sets the due time; Step marks the placement ready and posts the notification.
    // Placements in noFill keep the negative readyAt and so never come due.
    for (auto& [id, placement] : _placements)
        if (!_options.noFill.count(id)) placement.readyAt = Now() + _options.readySeconds;
}

void HouseAds::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
    _metaData[{category, key}] = value;
}

// A key that was never set and one set to an empty text give the same answer. The lookup uses
// find, so asking adds no entry.
std::string HouseAds::MetaData(const std::string& category, const std::string& key) const {
    auto it = _metaData.find({category, key});
    return it == _metaData.end() ? std::string() : it->second;
}

bool HouseAds::IsReady(const std::string& placementId) const {
    auto it = _placements.find(placementId);
    return _initialized && it != _placements.end() && it->second.ready;
}

// A refused request leaves the phase and _current alone. While another show is under way it posts
// an error and no finish; a placement that is not ready gets an error and then a Failed finish, so
// a caller waiting for the result is answered.
void HouseAds::Show(const std::string& placementId) {
    if (_phase != Phase::Idle) {
        Notified(PostError("Placement " + placementId + " was not shown: " + _current + " is showing."));
        return;
    }
    if (!IsReady(placementId)) {
        std::string why = !_initialized                  ? "the service is not initialised"
                          : !_placements.count(placementId) ? "there is no such placement"
                                                            : "it is not ready";
        PostError("Placement " + placementId + " was not shown: " + why + ".");
        Notified(PostFinish(placementId, AdsShowResult::Failed));
        return;
    }
    // Cleared at once, so the placement needs a new readyAt, set when the show is over, before it
    // can be shown again.
    _placements[placementId].ready = false;
    _current = placementId;
    // Takes the items in turn across all placements: with three items, shows 0, 1, 2 and 3 use
    // items 0, 1, 2 and 0. The item is copied and stays the same for the whole show.
    _item = _options.items[_shows++ % _options.items.size()];
    _phase = Phase::Loading;
    _phaseStart = Now();
    _pressed = false;
}

// Headless runs wait here, so each notification lands on the same frame in every run.
void HouseAds::Notified(uint64_t number) {
    _waitFor = number;
    if (_options.deliverBeforeGoingOn) WaitForNotifications();
}

// Counts from the moment the cover goes up, because Step restarts _phaseStart there. It goes on
// counting in Finishing, so the picture keeps moving until the cover comes down. A show that
// failed to play never covered and gives 0.
double HouseAds::ShownSeconds() const {
    return (_phase == Phase::Showing || _phase == Phase::Finishing) && _covering ? Now() - _phaseStart : 0;
}

bool HouseAds::MayClose() const { return _phase == Phase::Showing && ShownSeconds() >= _options.lengthSeconds; }

// Skipping and closing never hold at once. With the default times a skippable placement may be
// skipped from 4 seconds up to 12, and from 12 on it may be closed. Other placements can only be
// closed.
bool HouseAds::MaySkip() const {
    return _phase == Phase::Showing && _options.skippable.count(_current) && ShownSeconds() >= _options.skipAfterSeconds &&
           !MayClose();
}

// Both painting and input take the button from here, so it is pressed where it is drawn. Sizes are
// for a screen 540 wide and scale with the width: at 1080, s is 2, and the close button is 128
// pixels square with its left edge at 1080 - 128 - 40 = 912.
std::optional<RectF> HouseAds::EndButtonRect() const {
    if (!MaySkip() && !MayClose()) return std::nullopt;
    Vec2 screen = ScreenSize();
    float s = screen.x / 540.0f;
    float w = (MayClose() ? 64 : 132) * s, h = 64 * s;
    return RectF{screen.x - w - 20 * s, screen.y - h - 20 * s, w, h};
}

// Shares the end button's right margin of 20 and its centre line, 52 below the top (20 + 64 / 2),
// so the control does not jump when the button replaces the countdown.
RectF HouseAds::CountdownRect() const {
    Vec2 screen = ScreenSize();
    float s = screen.x / 540.0f;
    float top = screen.y - 52 * s;
    return RectF{screen.x - 190 * s, top - 26 * s, 170 * s, 52 * s};
}

std::optional<RectF> HouseAds::FocusRect() const {
    if (!_options.remoteFocus || !_covering) return std::nullopt;
    if (auto button = EndButtonRect()) return button;
    if (_phase == Phase::Showing) return CountdownRect();
    return std::nullopt;
}

// The overlay is registered once, on the first call that finds a renderer with a real backend;
// until then each call tries again. Step runs either way, so a show goes through its phases
// without any drawing.
void HouseAds::PollInput(World& world) {
    if (!_overlay)
        if (auto* render = world.GetSystem<RenderSystem>(); render && render->Backend() != RenderBackend::None) {
            std::weak_ptr<HouseAds*> self = _self;
            _overlay = render->AddOverlay(kOverlayOrder, [self](Painter& painter) {
                if (auto s = self.lock()) (*s)->Paint(painter);
            });
        }
    Step();
}

void HouseAds::Step() {
    const double now = Now();
    for (auto& [id, placement] : _placements)
        if (placement.readyAt >= 0 && now >= placement.readyAt) {
            // Back to not due, so the ready notification is posted once and not on each later
            // step.
            placement.readyAt = -1;
            placement.ready = true;
            Notified(PostReady(id));
        }

    switch (_phase) {
        case Phase::Idle: break;
        case Phase::Loading:
            if (now - _phaseStart < _options.loadSeconds) break;
            // A failed show goes straight to Finishing without a cover. _covering is still false
            // there, which is why the code below asks it before calling EndCover.
            if (FailsToPlay(_current)) {
                PostError("Placement " + _current + " failed to play.");
                Notified(PostFinish(_current, AdsShowResult::Failed));
                _phase = Phase::Finishing;
                break;
            }
            Notified(PostStart(_current));
            _phase = Phase::Starting;
            // Delivery is checked right away, so a start already handed on raises the cover in
            // this step. Otherwise the phase stays Starting and later steps check again.
            [[fallthrough]];
        case Phase::Starting:
            // The cover waits for the start to be handed on, so the game's frame that takes it in
            // still runs (and mutes the game) before the game stops.
            if (!Delivered(_waitFor)) break;
            _world.BeginCover();
            _covering = true;
            _phase = Phase::Showing;
            // The clock restarts here, so waiting for delivery takes nothing off the
            // advertisement. If loading ended at 10.4 and the cover went up at 10.5, a skip after
            // 4 seconds is possible from 14.5.
            _phaseStart = now;
            break;
        case Phase::Showing: {
            ReadPlayer();
            // The player may just have ended the show. Asking DecideEnd as well could call End a
            // second time and post two finishes for one show.
            if (_phase != Phase::Showing) break;
            if (auto result = DecideEnd(_current, ShownSeconds())) End(*result);
            break;
        }
        case Phase::Finishing: break;
    }
    // Stands after the switch so that a show ended above can be wrapped up in the same step if its
    // finish has already been delivered. _current is cleared last because the ready time is stored
    // under that name.
    if (_phase == Phase::Finishing && Delivered(_waitFor)) {
        if (_covering) _world.EndCover();
        _covering = false;
        if (!_options.noFill.count(_current)) _placements[_current].readyAt = now + _options.readySeconds;
        _phase = Phase::Idle;
        _current.clear();
    }
}

// Only posts the result and changes the phase. The cover stays up until Step sees that the finish
// has been delivered, and the end button disappears at once because MaySkip and MayClose both need
// Showing.
void HouseAds::End(AdsShowResult result) {
    Log::Info("Advertisement " + _current + " ended: " + AdsShowResultName(result));
    Notified(PostFinish(_current, result));
    _phase = Phase::Finishing;
}

// A press and release both on the end button press it; the back key acts only when it may.
void HouseAds::ReadPlayer() {
    Input* input = _world.GetSystem<Input>();
    if (!input) return;
    // The choice is made at the moment of the press, and a full run comes before a skip. Before
    // either is allowed this does nothing, so an early back key has no effect.
    auto act = [this] {
        if (MayClose()) End(AdsShowResult::Finished);
        else if (MaySkip()) End(AdsShowResult::Skipped);
    };
    // The end control is the only one, so the remote's focus never leaves it: confirm presses it.
    if (input->KeyDown(Key::Escape) || (_options.remoteFocus && input->KeyDown(Key::ControllerButton0))) {
        act();
        return;
    }
    // Read once for this step. While no button is up, inside is false, so a press that begins on
    // the countdown does not count even if the button has appeared under it by the release.
    std::optional<RectF> button = EndButtonRect();
    auto inside = [&](Vec2 at) { return button && button->Contains(at); };
    // Handles down before up, so a click that starts and ends within one frame still counts.
    // _pressed lives across frames: a press on Skip at 11.9 seconds released on the close button
    // at 12.1 ends the show as Finished.
    auto press = [&](bool down, bool up, Vec2 at) {
        if (down) _pressed = inside(at);
        if (up) {
            bool hit = _pressed && inside(at);
            _pressed = false;
            if (hit) act();
        }
    };
    // The phase is checked on each turn because a touch may end the show; a second touch must not
    // end it again.
    for (int i = 0; i < input->TouchCount() && _phase == Phase::Showing; ++i) {
        const Touch& t = input->GetTouch(i);
        press(t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended, t.position);
        if (t.phase == TouchPhase::Canceled) _pressed = false;
    }
    // Where the mouse already arrives as a touch, reading it here too would handle the same click
    // twice.
    if (!input->MouseActsAsTouch() && _phase == Phase::Showing)
        press(input->MouseButtonDown(0), input->MouseButtonUp(0), input->MousePosition());
}

// --- drawing ---------------------------------------------------------------------------------

void HouseAds::PaintFocus(Painter& p, const RectF& control) {
    const float s = p.ScreenSize().x / 540.0f;
    // The band is centred on the frame, so at scale 1 it covers 4.5 to 9.5 pixels outside the
    // control and leaves a gap. The 64 pixel close button gets a frame 78 square with radius 39, a
    // full ring.
    const float gap = 7 * s, thickness = 5 * s;
    RectF frame{control.x - gap, control.y - gap, control.width + 2 * gap, control.height + 2 * gap};
    // Half the height round the corners: a pill round the pills, a ring round the round close button.
    OutlineRounded(p, frame, frame.height / 2, thickness, kFocus);
}

// Rendered text is kept by text and size. Colour is not part of the key because it is applied when
// drawing, so one picture serves several colours. Without a default font a null is stored and that
// text draws nothing.
void HouseAds::PaintText(Painter& painter, const std::string& text, int size, Vec2 center, Color color, bool fromLeft) {
    auto key = std::make_pair(text, size);
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        std::shared_ptr<Picture> picture;
        if (auto font = Font::Default()) picture = std::make_shared<Picture>(font->Render(text, size, true));
        it = _texts.emplace(key, std::move(picture)).first;
    }
    const Picture* picture = it->second.get();
    if (!picture || picture->Width() == 0) return;
    const float left = fromLeft ? center.x : center.x - picture->Width() / 2.0f;
    // Drawn at the picture's own size from a whole pixel, so the letters are not blurred by
    // falling between pixels.
    RectF dst{std::round(left), std::round(center.y - picture->Height() / 2.0f),
              float(picture->Width()), float(picture->Height())};
    painter.DrawPicture(*picture, dst, color);
}

// Everything is placed from area and from t, the seconds shown, with no state kept between frames.
// Some shapes reach past the area, so the caller has to clip to it.
void HouseAds::PaintItem(Painter& p, const HouseAdItem& item, const RectF& area, double t) {
    const Vec2 c{area.x + area.width / 2, area.y + area.height / 2};
    const float bob = float(std::sin(t * 2.4)) * area.height * 0.03f;
    switch (item.kind) {
        case HouseAdItem::Kind::Ball: {
            for (int i = 0; i < 12; ++i) {  // rays turning slowly behind the ball
                float a = static_cast<float>(t * 0.5 + 2 * kHalfTurn * i / 12);
                // The rays are measured by the width. In Paint's art area of 400 by 320 they reach
                // 192 from the centre but only 160 is free above and below, so the clip cuts the
                // steep ones.
                Vec2 tip{c.x + area.width * 0.48f * std::cos(a), c.y + area.width * 0.48f * std::sin(a)};
                Bar(p, c, tip, area.width * 0.05f, WithAlpha(item.color, 0.28f));
            }
            PaintBall(p, {c.x, c.y + bob}, area.height * 0.3f, float(t * 1.6), Mix(item.color, kNavy, 0.25f));
            break;
        }
        case HouseAdItem::Kind::Pitch: {
            RectF pitch{area.x + area.width * 0.12f, area.y + area.height * 0.08f + bob, area.width * 0.76f,
                        area.height * 0.84f};
            FillRounded(p, pitch, 10, Mix(item.color, kGreenDark, 0.3f));
            const int stripes = 6;
            // Every second of the six bands is lightened (0, 2 and 4), and the bare pitch between
            // them makes the darker stripes.
            for (int i = 0; i < stripes; i += 2)
                p.FillRect({pitch.x, pitch.y + pitch.height * i / stripes, pitch.width, pitch.height / stripes},
                           WithAlpha(kWhite, 0.08f));
            const Color line = WithAlpha(kWhite, 0.9f);
            const float w = 3;
            RectF inner{pitch.x + 14, pitch.y + 14, pitch.width - 28, pitch.height - 28};
            Bar(p, {inner.x, inner.y}, {inner.x + inner.width, inner.y}, w, line);
            Bar(p, {inner.x, inner.y + inner.height}, {inner.x + inner.width, inner.y + inner.height}, w, line);
            Bar(p, {inner.x, inner.y}, {inner.x, inner.y + inner.height}, w, line);
            Bar(p, {inner.x + inner.width, inner.y}, {inner.x + inner.width, inner.y + inner.height}, w, line);
            Vec2 mid{inner.x + inner.width / 2, inner.y + inner.height / 2};
            Bar(p, {inner.x, mid.y}, {inner.x + inner.width, mid.y}, w, line);
            Ring(p, mid, inner.width * 0.18f, w, line);
            float box = inner.width * 0.5f;
            Bar(p, {mid.x - box / 2, inner.y + inner.height}, {mid.x - box / 2, inner.y + inner.height - 36}, w, line);
            Bar(p, {mid.x + box / 2, inner.y + inner.height}, {mid.x + box / 2, inner.y + inner.height - 36}, w, line);
            Bar(p, {mid.x - box / 2, inner.y + inner.height - 36}, {mid.x + box / 2, inner.y + inner.height - 36}, w, line);
            // A ball crossing the pitch towards the goal.
            float run = float(std::fmod(t * 0.35, 1.0));
            PaintBall(p, {mid.x + inner.width * 0.2f * float(std::sin(t * 1.3)), inner.y + inner.height * run},
                      inner.width * 0.06f, float(t * 3), kNavy);
            break;
        }
        case HouseAdItem::Kind::Trail: {
            // A ribbon of the trail's colour following a ball that sweeps across the card.
            const int points = 28;
            float head = float(std::fmod(t * 0.5, 1.0));
            std::vector<Vec2> path;
            for (int i = 0; i < points; ++i) {
                // Point 0 is the ball, and later points lie further back, up to 0.55 of a sweep
                // behind. x uses only the fraction of u, so points behind the left end reappear on
                // the right, while y uses u itself.
                float u = head - 0.55f * i / (points - 1);
                float x = area.x + area.width * (0.1f + 0.8f * (u - std::floor(u)));
                float y = c.y + area.height * 0.22f * static_cast<float>(std::sin(u * 2 * kHalfTurn * 1.2 + t));
                path.push_back({x, y});
            }
            // One strip, narrowing and fading towards its tail; cut where the ball wrapped round.
            std::vector<Vertex> strip;
            for (int i = 0; i + 1 < points; ++i) {
                // x normally falls from one point to the next, so a rise marks the wrap, and
                // drawing on would stretch a piece across the whole card. With head at 0.2, u is
                // about 0.017 at point 9 and -0.004 at point 10, so nine pieces are drawn.
                if (path[i + 1].x > path[i].x) break;
                // Gives the two edge points of the ribbon at point k, set across the direction
                // between its neighbours. Pieces that meet at k get the same two points and so
                // join without a gap. The lower limit on len avoids dividing by zero.
                auto edge = [&](int k) {
                    Vec2 d{path[std::max(0, k - 1)].x - path[std::min(points - 1, k + 1)].x,
                           path[std::max(0, k - 1)].y - path[std::min(points - 1, k + 1)].y};
                    float len = std::max(0.001f, std::sqrt(d.x * d.x + d.y * d.y));
                    float half = area.height * 0.08f * (1 - float(k) / points);
                    Color c = WithAlpha(item.color, 0.9f * (1 - float(k) / points));
                    return std::pair{V({path[k].x - d.y / len * half, path[k].y + d.x / len * half}, c),
                                     V({path[k].x + d.y / len * half, path[k].y - d.x / len * half}, c)};
                };
                auto [a0, b0] = edge(i);
                auto [a1, b1] = edge(i + 1);
                strip.insert(strip.end(), {a0, b0, b1, a0, b1, a1});
            }
            p.DrawTriangles(strip);
            PaintBall(p, path[0], area.height * 0.13f, float(t * 4), kNavy);
            break;
        }
    }
}

// Paints from back to front, so the order of the calls decides what covers what. Lengths are for a
// screen 540 wide, scaled by s, and y grows upwards.
void HouseAds::Paint(Painter& p) {
    if (!_covering) return;
    const Vec2 screen = p.ScreenSize();
    const float s = screen.x / 540.0f;
    const double t = ShownSeconds();
    const bool rewarded = !_options.skippable.count(_current);

    // Backdrop: navy fading to a lighter blue at the top, with soft rings drifting up.
    const int bands = 48;
    for (int i = 0; i < bands; ++i)
        p.FillRect({0, screen.y * i / bands, screen.x, screen.y / bands + 1}, Mix(kNavy, kNavyLight, float(i) / (bands - 1)));
    for (int i = 0; i < 7; ++i) {
        float x = screen.x * float(std::fmod(0.13 + i * 0.37, 1.0));
        // The discs rise at one of three speeds, 0.04, 0.08 or 0.12 of the screen height per
        // second, and start again at the bottom. The slowest take 25 seconds to cross.
        float y = screen.y * float(std::fmod(i * 0.29 + t * 0.04 * (1 + i % 3), 1.0));
        FillCircle(p, {x, y}, (18 + 9 * (i % 4)) * s, WithAlpha(kWhite, 0.05f));
    }

    // The top bar: the advertisement badge and the countdown, skip or close control.
    const float top = screen.y - 52 * s;
    FillRounded(p, {20 * s, top - 22 * s, 56 * s, 44 * s}, 10 * s, kGold);
    PaintText(p, "AD", int(22 * s), {48 * s, top}, kNavy);
    PaintText(p, "Kickvane Shop", int(22 * s), {88 * s, top}, kWhite, true);
    const double remaining = std::max(0.0, _options.lengthSeconds - t);
    if (auto button = EndButtonRect()) {
        if (MayClose()) {
            Vec2 c{button->x + button->width / 2, button->y + button->height / 2};
            FillCircle(p, c, button->width / 2, kGold);
            float r = button->width * 0.22f;
            Bar(p, {c.x - r, c.y - r}, {c.x + r, c.y + r}, 6 * s, kNavy);
            Bar(p, {c.x - r, c.y + r}, {c.x + r, c.y - r}, 6 * s, kNavy);
        } else {
            FillRounded(p, *button, button->height / 2, kWhite);
            PaintText(p, "Skip  >", int(24 * s), {button->x + button->width / 2, button->y + button->height / 2}, kNavy);
        }
    } else {
        const bool skipLater = !rewarded && _phase == Phase::Showing;
        double shown = skipLater ? std::max(0.0, _options.skipAfterSeconds - t) : remaining;
        // Rounded up, so 0 appears only when the time has run out. At 1.2 seconds with the default
        // times a skippable placement reads "Skip in 3" (2.8 left) and a rewarded one "Reward in
        // 11" (10.8 left).
        std::string text = (skipLater ? "Skip in " : rewarded ? "Reward in " : "") + std::to_string(int(std::ceil(shown)));
        RectF pill = CountdownRect();
        FillRounded(p, pill, pill.height / 2, WithAlpha(Color::Black(), 0.35f));
        PaintText(p, text, int(22 * s), {pill.x + pill.width / 2, pill.y + pill.height / 2}, kWhite);
    }

    if (auto focus = FocusRect()) PaintFocus(p, *focus);

    // The card, rising gently into place and breathing.
    const float rise = float(std::max(0.0, 1 - t / 0.35));
    const float breathe = float(std::sin(t * 2.0)) * 4 * s;
    RectF card{50 * s, screen.y * 0.5f - 290 * s - rise * 120 * s + breathe, 440 * s, 600 * s};
    FillRounded(p, {card.x + 6 * s, card.y - 10 * s, card.width, card.height}, 28 * s, WithAlpha(Color::Black(), 0.3f));
    FillRounded(p, card, 28 * s, kWhite);
    RectF art{card.x + 20 * s, card.y + card.height - 340 * s, card.width - 40 * s, 320 * s};
    FillRounded(p, art, 20 * s, _item.kind == HouseAdItem::Kind::Pitch ? Mix(kGreen, kNavy, 0.6f) : Mix(kNavyLight, kWhite, 0.78f));
    // Keeps the rays and other overhanging shapes inside the art area. The clip must be popped
    // before the texts below, which lie outside it.
    p.PushClip(art);
    PaintItem(p, _item, art, t);
    p.PopClip();
    const char* kind = _item.kind == HouseAdItem::Kind::Ball    ? "NEW BALL"
                       : _item.kind == HouseAdItem::Kind::Pitch ? "NEW PITCH"
                                                                : "NEW TRAIL";
    PaintText(p, kind, int(20 * s), {card.x + card.width / 2, art.y - 30 * s}, Mix(kGold, kNavy, 0.35f));
    PaintText(p, _item.title, int(38 * s), {card.x + card.width / 2, art.y - 76 * s}, kNavy);
    PaintText(p, _item.caption, int(24 * s), {card.x + card.width / 2, art.y - 120 * s}, Mix(kNavy, kWhite, 0.35f));
    float pulse = 1 + 0.04f * float(std::sin(t * 5));
    // The width swings between 288 and 312 units, with x moved by half the change to stay centred.
    // This is only drawn: ReadPlayer tests the end button alone, so a tap here does nothing.
    RectF cta{card.x + card.width / 2 - 150 * s * pulse, card.y + 34 * s, 300 * s * pulse, 76 * s * pulse};
    FillRounded(p, {cta.x, cta.y - 6 * s, cta.width, cta.height}, cta.height / 2, Mix(kGold, kNavy, 0.3f));
    FillRounded(p, cta, cta.height / 2, kGold);
    PaintText(p, "PLAY NOW", int(30 * s), {cta.x + cta.width / 2, cta.y + cta.height / 2}, kNavy);

    // What the player gets, and how far the advertisement has run.
    PaintText(p, rewarded ? "Watch to the end to get your reward" : "Advertisement", int(22 * s),
              {screen.x / 2, 86 * s}, WithAlpha(kWhite, 0.85f));
    RectF track{40 * s, 40 * s, screen.x - 80 * s, 10 * s};
    FillRounded(p, track, track.height / 2, WithAlpha(kWhite, 0.2f));
    // The lower limit keeps a length of 0 from dividing by zero, and the upper one stops the bar
    // at its full width while the player has yet to close. At 3 of 12 seconds a quarter of the
    // track is filled.
    float done = float(std::min(1.0, t / std::max(0.001, _options.lengthSeconds)));
    if (done > 0) FillRounded(p, {track.x, track.y, track.width * done, track.height}, track.height / 2, kGold);
}

}  // namespace engine
