/*
 * Builds the shop and the options screen in code as two world templates, then ties their instances
 * to the home and game screens. RegisterScreenTemplates stores the builders; a builder makes its
 * objects, adds the screen's component and fills that component's references to buttons, labels
 * and pages. The shop is drawn in two passes ordered by camera depth: its canvas at depth 3, then
 * the preview stage at depth 4 over the window in the item card. Both builders leave their screen
 * switched off. WireScreens needs the instantiated templates, because it searches them for the
 * ShopUI and OptionUI components.
 */
#include "game/scenes/ScreensScene.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Trail.h"
#include "engine/ui/CameraFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "game/framework/GameScreen.h"
#include "game/scenes/SceneKit.h"
#include "game/screens/ConsentSetting.h"
#include "engine/anim/SkeletalPlayer.h"
#include "game/framework/Theme.h"
#include "game/screens/HomeUI.h"
#include "game/screens/OptionUI.h"
#include "game/screens/PolicyUI.h"
#include "game/screens/ShopUI.h"
#include "game/widgets/RemoteScroll.h"

namespace Tromlet {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Color kNavy = Color::FromBytes(18, 32, 74);
constexpr Color kNavyGlass = Color::FromBytes(18, 32, 74, 225);
constexpr Color kGold = Color::FromBytes(255, 196, 46);
constexpr Color kGreen = Color::FromBytes(40, 170, 80);
constexpr Color kWhite = Color::White();
constexpr Color kDim = Color::FromBytes(6, 12, 30, 170);
constexpr Vec2 kCentre{0.5f, 0.5f}, kTopLeft{0, 1}, kTop{0.5f, 1};

// The preview stage lies this far off the pitch, where the pitch camera never looks, on a layer
// only the preview camera draws.
constexpr Vec3 kStage{1000, 0, 0};
constexpr int kPreviewLayer = 6;

// Turns the preview ball and carries the trails round a circle, so a trail draws its strip.
class PreviewMotion : public engine::Component {
public:
    // A rate of zero leaves the rotation alone, and a radius of zero leaves the position alone, so
    // the same component serves the spinning ball and the circling trails.
    float spinDegreesPerSecond = 0;
    float orbitRadius = 0;
    float orbitTurnsPerSecond = 0;
    // A world position, not an offset from the parent: OnFrame passes it to SetPosition, and the
    // trails set it to kStage.
    Vec3 centre;

protected:
    void OnFrame() override {
        // Unscaled time keeps the preview moving at the same pace whatever the game's time scale
        // is.
        float dt = GetWorld().GetTime().UnscaledDeltaTime();
        // Holds elapsed seconds, not degrees; each motion multiplies it by its own rate. At 60
        // degrees per second, 1.5 seconds give a turn of 90 degrees.
        _angle += dt;
        engine::Transform& t = GetTransform();
        if (spinDegreesPerSecond != 0)
            t.SetRotation(engine::Quat::Euler({0, _angle * spinDegreesPerSecond, 20}));
        if (orbitRadius > 0) {
            // Turns to radians: at 0.6 turns per second, half a second is 0.3 of a turn, about
            // 1.885 radians.
            float a = _angle * orbitTurnsPerSecond * 6.2831853f;
            // The depth axis is squeezed to 0.6, so the path is an ellipse: a radius of 0.75
            // reaches 0.75 along x but 0.45 along z.
            t.SetPosition(centre + Vec3{std::cos(a) * orbitRadius, 0, std::sin(a) * orbitRadius * 0.6f});
        }
    }

private:
    float _angle = 0;
};

// The default colour has zero alpha and then no UiImage is added: the object is a bare layout
// container filling its parent.
SceneObject& Stretched(SceneObject& parent, const std::string& name, Color color = Color::Clear()) {
    SceneObject& object = parent.GetScene().Create(name, &parent);
    object.Add<engine::LayoutRect>().Stretch();
    if (color.a > 0) object.Add<engine::UiImage>().color = color;
    return object;
}

// Places a container by its centre, relative to the parent's centre. Callers take the LayoutRect
// from the result without a null check, so Kit::Rect has to leave one on the object.
SceneObject& Group(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    SceneObject& object = parent.GetScene().Create(name, &parent);
    Kit::Rect(object, kCentre, position, size);
    return object;
}

// --- shop --------------------------------------------------------------------------------------

void BuildPreviewStage(engine::World& world, SceneObject& root, ShopUI& shop, engine::LayoutRect& window) {
    // The ball, the field and the trails share one spot on the stage, and the shop gets a
    // reference to each so that it can swap them. The ball alone starts active. Objects that draw
    // are given kPreviewLayer one by one here; a new one left on another layer would not be seen
    // by the preview camera.
    SceneObject& stage = Kit::Child(root, "PreviewStage");
    stage.GetTransform().SetPosition(kStage);

    SceneObject& ball = Kit::Child(stage, "BallInShop", {0, 1, 0});
    ball.SetLayer(kPreviewLayer);
    ball.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto& mesh = ball.Add<engine::MeshRenderer>();
    mesh.shape = engine::MeshShape::Sphere;
    mesh.material.picture = Kit::OptionalPicture(world, "Ball_0");
    ball.Add<PreviewMotion>().spinDegreesPerSecond = 60;
    shop.BallInShop = &ball;
    shop.BallRender = &mesh;

    SceneObject& field = Kit::Child(stage, "FieldRender");
    field.SetLayer(kPreviewLayer);
    auto& sprite = field.Add<engine::SpriteRenderer>();
    sprite.sprite = Kit::OptionalSprite(world, "Field_0");
    // Without a valid sprite there is no size to divide by, so the scaling and the chalk are
    // skipped. The field object and its renderer still exist for the shop to use.
    if (sprite.sprite.Valid()) {
        Vec2 natural = sprite.sprite.WorldSize();
        // Fits the longer side to 2.3 units and keeps the proportions: a design of 10 by 16 gets s
        // = 0.14375 and shows as about 1.44 by 2.3. The y scale stays 1, so the small lift of the
        // chalk below is not shrunk.
        float s = 2.3f / std::max(natural.x, natural.y);
        field.GetTransform().SetLocalScale({s, 1, s});
        // The pitch's chalk over the design, as a round shows it on either design: the halfway
        // line and the centre circle. The design spans 10 pitch units across.
        float unit = natural.x / 10;
        // The marks are children of the field, so they are sized in the design's natural units and
        // then shrink with it by s. With a design 20 wide, unit is 2 and the centre circle is
        // scaled by 2 before s applies. A mark whose picture is missing is left out without
        // affecting the other.
        auto chalk = [&](const char* name, const char* address, Vec3 scale) {
            engine::Sprite mark = Kit::OptionalSprite(world, address);
            if (!mark.Valid()) return;
            SceneObject& object = Kit::Child(field, name, {0, 0.001f, 0});
            object.SetLayer(kPreviewLayer);
            object.GetTransform().SetLocalScale(scale * unit);
            auto& renderer = object.Add<engine::SpriteRenderer>();
            renderer.sprite = mark;
            // Together with the 0.001 lift this puts the mark above the design, which lies in
            // almost the same plane.
            renderer.sortingOrder = 1;
        };
        chalk("Halfway", "Marking_Line", {8.7f / 0.32f, 1, 1.33f});
        chalk("CentreCircle", "Marking_CentreCircle", {1, 1, 1});
    }
    field.SetActive(false);
    // Set even when the field has no picture, so the shop can count on the renderer being there.
    shop.FieldRender = &sprite;

    SceneObject& trails = Kit::Child(stage, "TrailItem");
    trails.SetActive(false);
    shop.TrailItem = &trails;
    // One colour for each trail skin, matched by index with the pictures Trail_0 to Trail_4. A
    // sixth skin needs an entry here as well as a higher loop bound.
    const Color colours[5] = {kWhite, kGold, Color::FromBytes(80, 170, 255), Color::FromBytes(255, 80, 90),
                              Color::FromBytes(170, 90, 255)};
    for (int k = 0; k < 5; ++k) {
        SceneObject& t = Kit::Child(trails, "TrailSkin_" + std::to_string(k));
        t.SetLayer(kPreviewLayer);
        auto& ribbon = t.Add<engine::Trail>();
        ribbon.time = 0.7f;
        ribbon.width = 0.7f;
        ribbon.endWidth = 0.05f;
        ribbon.color = {colours[k].r, colours[k].g, colours[k].b, 1};
        // The tail keeps the head's red, green and blue and drops only the alpha, so the ribbon
        // fades out without shifting its hue.
        ribbon.endColor = {colours[k].r, colours[k].g, colours[k].b, 0};
        ribbon.picture = Kit::OptionalPicture(world, "Trail_" + std::to_string(k));
        auto& motion = t.Add<PreviewMotion>();
        motion.orbitRadius = 0.75f;
        // One lap takes about 1.67 seconds and the ribbon lives for 0.7 seconds, so the strip
        // covers roughly 42 percent of the path and its head does not run into its tail.
        motion.orbitTurnsPerSecond = 0.6f;
        motion.centre = kStage;
        SceneObject& head = Kit::Child(t, "Ball");
        head.SetLayer(kPreviewLayer);
        head.GetTransform().SetLocalScale({0.45f, 0.45f, 0.45f});
        head.Add<engine::MeshRenderer>().material.picture = Kit::OptionalPicture(world, "Ball_0");
        // The first skin is active inside a parent that is off, so nothing shows yet; once the
        // shop switches TrailItem on, exactly one trail appears.
        t.SetActive(k == 0);
        // Pushed in loop order, which makes the position in TrailSkin equal to the number in the
        // picture's name.
        shop.TrailSkin.push_back(&t);
    }

    SceneObject& rig = Kit::Child(root, "PreviewCamera");
    // Sits 20 units above the stage. The rig hangs from the root rather than the stage, so it is
    // placed in world terms from the same constant.
    rig.GetTransform().SetPosition(kStage + Vec3{0, 20, 0});
    auto& camera = rig.Add<engine::Camera>();
    camera.depth = 4;
    // The shop's canvas is already on the screen when this camera draws at depth 4; clearing the
    // background would wipe out what lies under the window.
    camera.clearBackground = false;
    // The mask is a bit set: layer 6 is bit 6, the value 64, and no other layer is drawn.
    camera.cullingMask = 1u << kPreviewLayer;
    camera.orthographicSize = 1.35f;
    // Ties the camera's picture to the window's rectangle, so the preview follows the card's
    // layout instead of needing a viewport worked out by hand.
    rig.Add<engine::CameraFrame>().frame = &window;
}

void BuildShopScreen(engine::World& world, SceneObject& root) {
    // The shop's canvas draws with its own camera, so the preview camera can draw over it.
    SceneObject& cameraRig = Kit::Child(root, "ShopCamera");
    auto& shopCamera = cameraRig.Add<engine::Camera>();
    shopCamera.depth = 3;
    shopCamera.clearBackground = false;
    // An empty mask: this camera draws no world layers and exists for the canvas attached to it
    // below.
    shopCamera.cullingMask = 0;

    // WireScreens looks this object up by the name "ShopCanvas", so the two strings have to change
    // together.
    SceneObject& canvasObject = root.GetScene().Create("ShopCanvas", &root);
    auto& canvas = canvasObject.Add<engine::Canvas>();
    canvas.SetSortOrder(15);
    canvas.SetWorldCamera(&shopCamera);
    SceneObject& screen = Stretched(canvasObject, "ShopUI");
    auto& shop = screen.Add<ShopUI>();
    // The active tab is bright orange, the others navy: ink on the one, pale grey on the rest.
    shop.White = Theme::kInk;
    shop.Grey = Theme::kTabIdle;
    shop.PriceColor = Theme::kGold;
    shop.TooDearColor = Theme::kTooDear;

    SceneObject& top = Group(screen, "TopBar", {0, 860}, {1080, 160});
    top.Get<engine::LayoutRect>()->SetAnchors(kTop, kTop);
    // Replaces the position given to Group. With the anchor now at the top edge, the bar's centre
    // stays 110 units below that edge however tall the screen is.
    top.Get<engine::LayoutRect>()->SetAnchoredPosition({0, -110});
    shop.HomeButton = &Kit::Button(world, top, "Home", "Button_Home", kNavy, kCentre, {-420, 0}, {150, 150});
    engine::UiImage& wallet = Kit::Image(world, top, "Wallet", "PriceTag", kNavyGlass, kCentre, {250, 0}, {420, 130});
    shop.Salary = &Kit::Display(Kit::Text(wallet.Owner(), "Salary", "0", 64, kGold, kCentre, {50, 0}, {260, 100}));

    engine::UiImage& panel = Kit::Image(world, screen, "Panel", "ShopPanel", kNavyGlass, kCentre, {0, -60}, {960, 1500});
    // The picture is stretched to the full 960 by 1500 box; the positions of the children below
    // rely on that size, not on the picture's own proportions.
    panel.preserveAspect = false;
    SceneObject& p = panel.Owner();
    Kit::Display(Kit::Text(p, "Title", Kit::Phrase("Shop/Title", "SHOP"), 84, kGold, kCentre, {0, 640}, {600, 120}));

    shop.ShopMenuOn = Kit::OptionalSprite(world, "ShopMenuOn");
    shop.ShopMenuOff = Kit::OptionalSprite(world, "ShopMenuOff");
    const char* tabKeys[3] = {"Shop/Ball", "Shop/Field", "Shop/Trail"};
    const char* tabWords[3] = {"BALL", "FIELD", "TRAIL"};
    // Pointers to members let one loop fill three differently named fields. Keys, words, buttons
    // and captions are matched by index, so all four arrays must keep the same order. The tabs
    // land at x = -290, 0 and 290.
    engine::Ref<engine::Button> ShopUI::*tabs[3] = {&ShopUI::BallButton, &ShopUI::FieldButton, &ShopUI::TrailButton};
    engine::Ref<engine::Label> ShopUI::*captions[3] = {&ShopUI::BallText, &ShopUI::FieldText, &ShopUI::TrailText};
    for (int k = 0; k < 3; ++k) {
        engine::Button& tab = Kit::Button(world, p, std::string(tabWords[k]) + "Tab", "ShopMenuOff", kNavy, kCentre,
                                          {-290.0f + 290 * k, 500}, {270, 120});
        if (auto* image = tab.Owner().Get<engine::UiImage>()) image->preserveAspect = false;
        shop.*(tabs[k]) = &tab;
        shop.*(captions[k]) = &Kit::Text(tab.Owner(), "Caption", Kit::Phrase(tabKeys[k], tabWords[k]), 50, kWhite,
                                         kCentre, {}, {250, 100});
    }

    // The item card, and the window in it through which the preview camera shows the item.
    engine::UiImage& card = Kit::Image(world, p, "ItemCard", "ItemCardSelected", kNavy, kCentre, {0, 110}, {620, 620});
    card.preserveAspect = false;
    // Has no picture of its own: only its rectangle matters, as the frame of the preview camera.
    // At 560 inside a card of 620 it leaves 30 units of card showing on each side.
    SceneObject& windowObject = Group(card.Owner(), "PreviewWindow", {0, 0}, {560, 560});
    // The item's name along the top of its card, above the preview.
    shop.ItemNameText = &Kit::Text(card.Owner(), "ItemName", "", 50, kNavy, kCentre, {0, 250}, {540, 70});
    shop.PrevButton = &Kit::Button(world, p, "Prev", "Button_Prev", kNavy, kCentre, {-390, 110}, {130, 130});
    shop.NextButton = &Kit::Button(world, p, "Next", "Button_Next", kNavy, kCentre, {390, 110}, {130, 130});

    // What the selected item costs or asks for.
    SceneObject& dollar = Kit::Image(world, p, "DollarUI", "PriceTag", kNavyGlass, kCentre, {0, -300}, {440, 130}).Owner();
    shop.DollarUI = &dollar;
    shop.Price = &Kit::Display(Kit::Text(dollar, "Price", "0", 64, kGold, kCentre, {50, 0}, {280, 100}));
    shop.Missing = &Kit::Text(p, "Missing", "", 42, kNavy, kCentre, {0, -395}, {760, 56});
    shop.Missing->Owner().SetActive(false);
    shop.Unlock = &Kit::Text(p, "Unlock", Kit::Phrase("Shop/UnlockBy", "UNLOCK BY"), 40, Theme::kGoldDeep, kCentre, {0, -245},
                             {700, 60});
    shop.Quest = &Kit::Text(p, "Quest", "", 56, Theme::kInk, kCentre, {0, -310}, {760, 80});
    // A child of the Quest label, so switching Quest on or off takes the progress count along with
    // it.
    shop.PointToUnlock = &Kit::Text(shop.Quest->Owner(), "PointToUnlock", "0/0", 48, Theme::kGoldDeep, kCentre, {0, -70}, {400, 70});
    // The screen starts in its price state: the price tag and the unlock button show, while the
    // quest lines and the two equip states are off.
    shop.Unlock->Owner().SetActive(false);
    shop.Quest->Owner().SetActive(false);

    // The unlock button's picture carries a padlock on its left; the caption sits right of it.
    shop.UnlockButton = &Kit::Button(world, p, "UnlockButton", "Button_Unlock", Theme::kButtonOrange, kCentre, {0, -520}, {520, 170});
    shop.UnlockCaption = &Kit::Text(shop.UnlockButton->Owner(), "Caption", Kit::Phrase("Shop/Unlock", "UNLOCK"), 52,
                                    Theme::kInk, kCentre, {60, 0}, {340, 140});
    // A locked item wears the padlock on its card's corner; it goes with the unlock button.
    shop.UnlockLock = &Kit::Image(world, shop.UnlockButton->Owner(), "Lock", "Lock", kGold, kCentre, {250, 880}, {120, 120})
                           .Owner();
    // Shares its place with the unlock button and the equipped sign below, so one of the three
    // should be active at a time. Here the unlock button is the one left on.
    shop.EquipButton = &Kit::Button(world, p, "EquipButton", "Button_Equip", Theme::kButtonGreen, kCentre, {0, -520}, {520, 170},
                                    "Shop/Equip", "EQUIP", 60);
    engine::UiImage& equipped = Kit::Image(world, p, "EquipedButton", "", Color::FromBytes(90, 100, 130), kCentre,
                                           {0, -520}, {520, 150});
    Kit::Text(equipped.Owner(), "Caption", Kit::Phrase("Shop/Equipped", "EQUIPPED"), 60, kWhite, kCentre, {}, {480, 130});
    // An image with a caption rather than a button: an item already in use has nothing to press.
    shop.EquipedButton = &equipped.Owner();
    shop.EquipButton->Owner().SetActive(false);
    equipped.Owner().SetActive(false);

    // A purchase bursts a star over the card with the word, for a moment.
    SceneObject& cheer = Group(p, "Celebration", {0, 110}, {700, 700});
    // The player sits on the parent, which stays active, and switches only this child. Were the
    // player on the object it hides, the clip would switch off its own player.
    SceneObject& burst = Kit::Child(cheer, "Burst");
    Kit::Rect(burst, kCentre, {}, {700, 700});
    Kit::Image(world, burst, "Star", "StarBurst", Color::FromBytes(255, 220, 90, 200), kCentre, {}, {700, 700});
    Kit::Display(Kit::Text(burst, "Word", Kit::Phrase("Shop/Unlocked", "UNLOCKED!"), 96, kGold, kCentre, {0, -230}, {700, 120}));
    burst.SetActive(false);
    {
        auto& player = cheer.Add<engine::SkeletalPlayer>();
        auto clip = std::make_shared<engine::AnimationClip>("animtion0", 1.2f);
        // The tracks find their target by the child's name, "Burst". The star appears at 0.3 of
        // its size, overshoots to 1.1 at 0.2 seconds, settles at 1 by 0.35, holds until 1.0 and
        // shrinks to 0.8 as it is hidden at 1.2, the clip's full length.
        clip->AddActive("Burst", {{0, true}, {1.2f, false}});
        clip->AddScale("Burst", {{0, {0.3f, 0.3f, 1}}, {0.2f, {1.1f, 1.1f, 1}}, {0.35f, {1, 1, 1}}, {1.0f, {1, 1, 1}},
                                 {1.2f, {0.8f, 0.8f, 1}}});
        player.AddAnimation(clip);
        shop.Celebration = &player;
    }

    // Comes last because it needs the finished ShopUI to fill and the preview window's rectangle
    // for its camera.
    BuildPreviewStage(world, root, shop, *windowObject.Get<engine::LayoutRect>());
    // Switches off the canvas and what is under it; this is the object that WireScreens gives to
    // the home screen as ShopCanvas.
    canvasObject.SetActive(false);
}

// --- options -----------------------------------------------------------------------------------

engine::Button& OptionButton(engine::World& world, SceneObject& parent, const std::string& name, float y,
                             const std::string& key, const std::string& word) {
    // The options buttons share one size and style and differ by height: callers step y by 180,
    // which leaves 30 units between buttons 150 high.
    engine::Button& button = Kit::Button(world, parent, name, "Button_Option", Theme::kButtonBlue, kCentre, {0, y}, {720, 150}, key,
                                         word, 54);
    if (auto* image = button.Owner().Get<engine::UiImage>()) image->preserveAspect = false;
    return button;
}

void BuildOptionsScreen(engine::World& world, SceneObject& root) {
    // The canvas is on the template's root here, and the screen is a child that can be switched
    // off alone. Sort order 12 puts it below the shop's 15.
    root.Add<engine::Canvas>().SetSortOrder(12);
    SceneObject& screen = Stretched(root, "OptionUI", kDim);
    auto& options = screen.Add<OptionUI>();
    engine::UiImage& panel = Kit::Image(world, screen, "Panel", "OptionsPanel", kNavyGlass, kCentre, {0, 0}, {940, 1500});
    panel.preserveAspect = false;
    SceneObject& p = panel.Owner();
    Kit::Display(Kit::Text(p, "Title", Kit::Phrase("Option/Title", "OPTIONS"), 84, kGold, kCentre, {0, 630}, {600, 120}));
    options.Back = &Kit::Button(world, p, "Back", "Button_Home", kNavy, kTopLeft, {110, -110}, {140, 140});

    // The list, credits, policy and consent pages are siblings that overlap in the panel. The list
    // alone starts active, so a new page has to be switched off here too.
    SceneObject& list = Group(p, "OptionObj", {0, 0}, {900, 1200});
    options.OptionObj = &list;
    // The volume: the icon of its range, and the slider.
    SceneObject& volume = Group(list, "Volume", {0, 400}, {800, 160});
    options.SoundUI1 = &Kit::Image(world, volume, "SoundUI1", "Icon_VolumeOff", kWhite, kCentre, {-330, 0}, {120, 120}).Owner();
    options.SoundUI2 = &Kit::Image(world, volume, "SoundUI2", "Icon_VolumeLow", kWhite, kCentre, {-330, 0}, {120, 120}).Owner();
    options.SoundUI3 = &Kit::Image(world, volume, "SoundUI3", "Icon_VolumeHigh", kWhite, kCentre, {-330, 0}, {120, 120}).Owner();
    // The three icons lie on the same spot, so two are switched off and the high volume icon is
    // the one seen at the start.
    options.SoundUI1->SetActive(false);
    options.SoundUI2->SetActive(false);
    engine::UiImage& track = Kit::Image(world, volume, "SoundBar", "", Color::FromBytes(10, 20, 50), kCentre, {70, 0}, {560, 36});
    // The bar itself has to take touches, since the slider component sits on it.
    track.raycastTarget = true;
    auto& slider = track.Owner().Add<engine::Slider>();
    SceneObject& fillArea = Stretched(track.Owner(), "FillArea");
    engine::UiImage& fill = Kit::Image(world, fillArea, "Fill", "", kGold, kCentre, {}, {0, 0});
    // Drops the zero size given above and fills the area, leaving the slider to set how much of it
    // the fill covers.
    fill.Owner().Get<engine::LayoutRect>()->Stretch();
    SceneObject& handleArea = Stretched(track.Owner(), "HandleArea");
    engine::UiImage& handle = Kit::Image(world, handleArea, "Handle", "Icon_TromletCoin", kWhite, kCentre, {}, {84, 84});
    slider.fillRect = fill.Owner().Get<engine::LayoutRect>();
    slider.handleRect = handle.Owner().Get<engine::LayoutRect>();
    slider.targetGraphic = &handle;
    options.SoundBar = &slider;
    engine::Ref<OptionUI> volumeRef(&options);
    // The new value is ignored because SetVolume takes no argument. The listener holds a Ref and
    // resolves it on each change, so it does nothing if the screen is gone by then.
    slider.onValueChanged.AddListener([volumeRef](float) {
        if (OptionUI* o = volumeRef.Get()) o->SetVolume();
    });

    engine::Button& login = OptionButton(world, list, "Login", 200, "", "");
    options.Login = &login;
    options.LoginObj = &Kit::Text(login.Owner(), "LoginObj", Kit::Phrase("Option/SignIn", "SIGN IN TO PLAY GAMES"), 48,
                                  Theme::TextOn(Theme::kButtonBlue), kCentre, {}, {680, 120}).Owner();
    options.ConnectedObj = &Kit::Text(login.Owner(), "ConnectedObj", Kit::Phrase("Option/Connected", "PLAY GAMES: CONNECTED"),
                                      48, Theme::TextOn(Theme::kButtonBlue), kCentre, {}, {680, 120}).Owner();
    // Both captions lie on top of each other in the same button, so one of them has to be off; the
    // screen starts as signed out.
    options.ConnectedObj->SetActive(false);
    options.Credits = &OptionButton(world, list, "Credits", 20, "Option/Credits", "CREDITS");
    options.PrivacyPolicy = &OptionButton(world, list, "PrivacyPolicy", -160, "Option/PrivacyPolicy", "PRIVACY POLICY");
    engine::Button& consentButton = OptionButton(world, list, "Consent", -340, "Option/Consent", "DATA CONSENT");

    // Credits.
    SceneObject& credits = Group(p, "CreditsObj", {0, 0}, {860, 1100});
    Kit::Display(Kit::Text(credits, "Heading", Kit::Phrase("Option/Credits", "CREDITS"), 72, Theme::kGoldDeep, kCentre, {0, 380}, {700, 110}));
    Kit::Text(credits, "Names", "Game design and code\nThe Kickvane team\n\nArt\nThe Kickvane studio\n\nThank you for playing!",
              48, kNavy, kCentre, {0, -40}, {780, 640});
    credits.SetActive(false);
    options.CreditsObj = &credits;

    // The privacy policy: a scrolling text fetched each time the page opens.
    engine::UiImage& policyPanel = Kit::Image(world, p, "PrivacyPolicyContent", "PolicyPanel", kNavy, kCentre, {0, -40},
                                              {860, 1240});
    policyPanel.preserveAspect = false;
    SceneObject& policyObject = policyPanel.Owner();
    auto& policy = policyObject.Add<PolicyUI>();
    // The component sits on the very page it controls, which starts inactive, so Show has to be
    // called from outside; the Privacy Policy button's listener does that.
    policy.Page = &policyObject;
    Kit::Display(Kit::Text(policyObject, "Heading", Kit::Phrase("Option/PrivacyPolicy", "PRIVACY POLICY"), 44, Theme::kGoldDeep, kCentre,
              {0, 560}, {700, 70}));
    // Inside the white of the panel's picture: the text never runs over its frame.
    SceneObject& viewport = Group(policyObject, "Viewport", {0, -40}, {780, 980});
    viewport.Add<engine::RectMask>();
    SceneObject& content = viewport.GetScene().Create("Content", &viewport);
    auto& contentRect = content.Add<engine::LayoutRect>();
    // Anchored along the viewport's top edge with its pivot there too: when the content grows
    // taller it extends downward and the first line stays in place. A width delta of 0 means
    // exactly the viewport's width, and 980 is the viewport's height.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 980});
    // Leaves a margin of 20 on each side: 740 of 780 across, and 20 + 940 + 20 = 980 down.
    engine::Label& text = Kit::Text(content, "Text", "", 36, kNavy, {0.5f, 1}, {0, -20}, {740, 940});
    text.Owner().Get<engine::LayoutRect>()->SetPivot({0.5f, 1});
    // Fitting is off, so a long policy keeps its size of 36 and is scrolled instead of being
    // shrunk until it fits the box.
    text.SetBestFit(false, 36, 36);
    text.SetWrap(true);
    text.SetAlignment(engine::TextAlignment::UpperLeft);
    auto& scroll = viewport.Add<engine::ScrollView>();
    // Lines wrap at the label's width, so there is nothing to reach sideways.
    scroll.horizontal = false;
    scroll.content = &contentRect;
    scroll.viewport = viewport.Get<engine::LayoutRect>();
    policy.Scroll = &scroll;
    policy.Text = &text;
    auto& textSize = text.Owner().Add<DynamicTextSize>();
    textSize.Text = &text;
    textSize.Rect = text.Owner().Get<engine::LayoutRect>();
    policy.TextSize = &textSize;
    // A remote reads on with Up and Down.
    viewport.Add<RemoteScroll>().Scroll = &scroll;
    policyObject.SetActive(false);
    options.PrivacyPolicyContent = &policyObject;

    // Consent.
    SceneObject& consentPage = Group(p, "ConsentSetting", {0, 0}, {860, 1100});
    auto& consent = consentPage.Add<ConsentSetting>();
    consent.Page = &consentPage;
    Kit::Display(Kit::Text(consentPage, "Heading", Kit::Phrase("Consent/Title", "DATA CONSENT"), 72, Theme::kGoldDeep, kCentre, {0, 380}, {760, 110}));
    Kit::Text(consentPage, "Explain",
              Kit::Phrase("Consent/Explain", "Let the game collect anonymous play data to improve it and show fitting ads."),
              44, kNavy, kCentre, {0, 170}, {760, 260});
    Kit::Text(consentPage, "ToggleCaption", Kit::Phrase("Consent/Allow", "ALLOW"), 56, kNavy, kCentre, {-150, -40}, {360, 110});
    // The switch: one picture for on and one for off, over a button the size of both.
    engine::Button& toggle = Kit::Button(world, consentPage, "ConsentToggle", "", Color::Clear(), kCentre,
                                         {200, -40}, {220, 120});
    // The pictures are children of the button, whose own graphic is transparent, so the tap area
    // stays the same whichever of them shows.
    auto& toggleObject = toggle.Owner().Add<ToggleObject>();
    toggleObject.ActiveObject = &Kit::Image(world, toggle.Owner(), "On", "Toggle_On", kGreen, kCentre, {}, {220, 120}).Owner();
    toggleObject.DisabledObject =
        &Kit::Image(world, toggle.Owner(), "Off", "Toggle_Off", kNavy, kCentre, {}, {220, 120}).Owner();
    // Called on the switch component, not on its object, and only after both pictures are
    // assigned: it sets the switch to off and does not hide it.
    toggleObject.SetActive(false);
    consent.ConsentToggle = &toggleObject;
    consent.DeleteDataButton = &OptionButton(world, consentPage, "DeleteData", -260, "Consent/DeleteData", "DELETE MY DATA");
    consentPage.SetActive(false);
    options.ConsentSetting = &consent;

    // The two controls the screen has no code for: the consent page and the policy text.
    engine::Ref<OptionUI> optionsRef(&options);
    // Goes through the OptionUI rather than the page, because the page is inactive and the list
    // has to make room for it.
    consentButton.onClick.AddListener([optionsRef] {
        if (OptionUI* o = optionsRef.Get()) o->SetActiveConsent(true);
    });
    engine::Ref<PolicyUI> policyRef(&policy);
    // Resolved through a Ref like the other listeners, so a click that comes after the page is
    // destroyed is ignored.
    options.PrivacyPolicy->onClick.AddListener([policyRef] {
        if (PolicyUI* page = policyRef.Get()) page->Show();
    });
    // Only the screen goes off, while the root with the canvas stays on. WireScreens hands this
    // same object to the home screen as OptionUI.
    screen.SetActive(false);
}

}  // namespace

void RegisterScreenTemplates(engine::World& world) {
    // Nothing is built yet: the builder runs when the template is instantiated. It keeps a
    // reference to the world, which must therefore still exist at that time.
    world.RegisterTemplate("ShopScreen", [&world](SceneObject& root) { BuildShopScreen(world, root); });
    world.RegisterTemplate("OptionsScreen", [&world](SceneObject& root) { BuildOptionsScreen(world, root); });
}

void WireScreens(SceneObject& shopRoot, SceneObject& optionsRoot, HomeUI& home, GameScreen* screen) {
    // The true argument takes in inactive objects, which is needed because both builders leave
    // their screens off. The results are dereferenced at once, so each root must be an instance of
    // the matching template.
    ShopUI& shop = *shopRoot.GetInChildren<ShopUI>(true);
    OptionUI& options = *optionsRoot.GetInChildren<OptionUI>(true);
    shop.homeUI = &home;
    options.homeUI = &home;
    home.ShopUI = &shop.Owner();
    home.ShopCanvas = shopRoot.Find("ShopCanvas");
    // Two fields that differ only in the case of their first letter: OptionUI takes the scene
    // object, to be switched on and off, and optionUI takes the component.
    home.OptionUI = &options.Owner();
    home.optionUI = &options;
    // The game screen is optional; with null, the home screen is still fully wired.
    if (screen) screen->optionUI = &options;
}

}  // namespace Tromlet
