/*
 * Draws the popups offscreen over a flat green pitch and checks the result by single pixels and by
 * the rectangles the layout reports. A test makes a popup from its template, fills it and shows
 * it; Shoot then waits for the transition, writes a PNG and returns the frame. At reads one pixel
 * of that frame at a layout position, and ExpectColour compares it with a colour, mostly from
 * PopupLook. This works only while layout units and frame pixels agree, so the fixture sets up the
 * canvas for the size of the frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiImage.h"
#include "game/data/DataStatic.h"
#include "game/popups/PopupConflict.h"
#include "game/popups/PopupConsent.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupNotification.h"
#include "game/popups/PopupPhrase.h"
#include "game/popups/PopupSelection.h"
#include "game/popups/PopupTemplates.h"
#include "tests/game/popups/PopupTestWorld.h"

namespace {

using namespace Tromlet;

// The same value paints the pitch and yields the expected dimmed colour, so changing it here keeps
// both in step.
const engine::Color kPitch{0.20f, 0.70f, 0.30f, 1};

// Each popup drawn offscreen over a green pitch, on the default portrait screen; the frames are
// kept as PNG files in the build folder for a person to look at.
struct PopupScreenshotTest : popup_test::PopupWorld {
    engine::RenderSystem& render =
        world.AddSystem<engine::RenderSystem>(engine::RenderOptions{engine::RenderBackend::Offscreen, 540, 960});

    PopupScreenshotTest() {
        // Drops the fixed 1080 by 1920 size that the base fixture gave the popup canvas. Screen
        // rectangles are used directly as pixel positions, so they must come out in the 540 by 960
        // units of the frame.
        canvas.Get<engine::Canvas>()->SetScreenSize(std::nullopt);
        engine::SceneObject& screen = world.CreateObject("Screen");
        screen.Add<engine::Canvas>();
        engine::SceneObject& pitch = world.CreateObject("Pitch", &screen);
        pitch.Add<engine::LayoutRect>().Stretch();
        pitch.Add<engine::UiImage>().color = kPitch;
        // The real phrase table, not a made-up one: the caption test below looks its keys up in
        // it.
        UseGamePhrases();
        RegisterPopupTemplates(world);
    }

    // Settling first matters, as a popup caught halfway through its transition would have neither
    // its final place nor its final colours. No frame runs between the PNG and the capture, so
    // both show the same state. The name becomes part of the file name and must differ between
    // tests, or one picture overwrites another.
    std::shared_ptr<engine::Picture> Shoot(const std::string& name) {
        Settle();
        std::string file = std::string(KV_BINARY_DIR) + "/popup-" + name + ".png";
        EXPECT_TRUE(render.Screenshot(file)) << file;
        return render.CaptureFrame();
    }
    // A point of the screen, origin bottom-left as the layout reports it.
    static engine::Rgba8 At(const engine::Picture& frame, engine::Vec2 p) {
        // Picture rows count from the top while the layout counts from the bottom, so the row is
        // flipped: in a frame 960 high, y = 8 reads row 951. A y equal to the height would give
        // row -1, so points must lie inside the frame.
        return frame.PixelAt(int(p.x), frame.Height() - 1 - int(p.y));
    }
    static void ExpectColour(engine::Rgba8 pixel, engine::Color want, const char* what) {
        engine::Rgba8 w = engine::Rgba8::From(want);
        // Six steps of an 8-bit channel leave room for rounding in the blend. Alpha is not
        // compared.
        EXPECT_NEAR(pixel.r, w.r, 6) << what;
        EXPECT_NEAR(pixel.g, w.g, 6) << what;
        EXPECT_NEAR(pixel.b, w.b, 6) << what;
    }
    // Inside the element, just in from its left edge, clear of its caption.
    static engine::Vec2 LeftInside(const engine::SceneObject& object) {
        engine::RectF r = object.Get<engine::LayoutRect>()->ScreenRect();
        return {r.x + 6, r.y + r.height * 0.5f};
    }
    void ExpectDimmedPitchAndPanel(const engine::Picture& frame, const PopupBase& popup) {
        // A black layer of opacity a leaves 1 - a of what is behind it: with a = 0.5 the green
        // channel would fall from 0.70 to 0.35. The formula has no term for the layer's own
        // colour, so it holds only for a black overlay.
        engine::Color dimmed{kPitch.r * (1 - PopupLook::OVERLAY.a), kPitch.g * (1 - PopupLook::OVERLAY.a),
                             kPitch.b * (1 - PopupLook::OVERLAY.a)};
        ExpectColour(At(frame, {8, 8}), dimmed, "the pitch behind the dimming layer");
        engine::RectF panel = popup.Owner().Find("Content/Window/Panel")->Get<engine::LayoutRect>()->ScreenRect();
        EXPECT_GT(panel.width, 300) << "the window is scaled up for the phone";
        ExpectColour(At(frame, {panel.x + 10, panel.y + panel.height * 0.5f}), PopupLook::PANEL, "the panel");
    }
};

TEST_F(PopupScreenshotTest, Info) {
    auto& info = Make<PopupInfo>("PopupInfo");
    info.SetDefault();
    info.SetPhraseText("NoConnection").Show();
    auto frame = Shoot("Info");
    ExpectDimmedPitchAndPanel(*frame, info);
    ExpectColour(At(*frame, LeftInside(info.CloseButton->Owner())), PopupLook::NEUTRAL, "the OK button");
}

TEST_F(PopupScreenshotTest, SelectionReversed) {
    auto& selection = Make<PopupSelection>("PopupSelection");
    selection.SetDefault();
    selection.SetPhraseText("ExitGame").SetQuestionSize(30).SetReverse(true).Show();
    auto frame = Shoot("Selection");
    ExpectDimmedPitchAndPanel(*frame, selection);
    // Both points sit the same 6 units inside their buttons, so comparing their x compares the
    // left edges.
    engine::Vec2 confirm = LeftInside(selection.ConfirmButton->Owner());
    engine::Vec2 reject = LeftInside(selection.RejectButton->Owner());
    EXPECT_LT(confirm.x, reject.x) << "reversed: yes on the left";
    ExpectColour(At(*frame, confirm), PopupLook::CONFIRM, "the yes button");
    ExpectColour(At(*frame, reject), PopupLook::REJECT, "the no button");
}

TEST_F(PopupScreenshotTest, SelectionOnATvMarksThePreselectedButton) {
    UseGameScreen(true);
    auto& selection = Make<PopupSelection>("PopupSelection");
    selection.SetDefault();
    selection.SetPhraseText("ExitGame").Show();
    auto frame = Shoot("SelectionTv");
    // Read after Shoot, so the rectangles include the growth of the selected button.
    engine::RectF confirm = selection.ConfirmButton->Get<engine::LayoutRect>()->ScreenRect();
    engine::RectF reject = selection.RejectButton->Get<engine::LayoutRect>()->ScreenRect();
    // Going out from the left edge of each button: first a gap, then the marker's bar; or only the panel.
    auto markerOut = [&](const engine::RectF& button) {
        engine::Rgba8 w = engine::Rgba8::From(PopupLook::MARKER);
        // Walks outwards pixel by pixel at half height and returns the distance of the first
        // marker-coloured one. If the bar starts 5 pixels out, the result is 5; 0 means that none
        // was found within 16.
        for (int d = 1; d <= 16; ++d) {
            engine::Rgba8 p = At(*frame, {button.x - d, button.y + button.height * 0.5f});
            if (std::abs(p.r - w.r) <= 6 && std::abs(p.g - w.g) <= 6 && std::abs(p.b - w.b) <= 6) return d;
        }
        return 0;
    };
    // More than 2 rejects both a missing marker, which gives 0, and a bar that touches the button.
    EXPECT_GT(markerOut(confirm), 2) << "the marker stands off the selected button";
    EXPECT_EQ(markerOut(reject), 0) << "a marker on the other button";
    ExpectColour(At(*frame, {reject.x - 6, reject.y + reject.height * 0.5f}), PopupLook::PANEL, "no marker");
    // Measured against the other button: if that one is 200 wide, the selected one must be over
    // 230.
    EXPECT_GT(confirm.width, reject.width * 1.15f) << "the selected button has grown";
}

TEST_F(PopupScreenshotTest, Notification) {
    DataStatic& data = world.CreateObject("DataStatic").Add<DataStatic>();
    auto coin = PictureAsset::ReadFile(std::string(KV_ASSET_DIR) + "/pictures/Icon_TromletCoin.png");
    ASSERT_NE(coin, nullptr);
    // SetIcon gets only the enum value, so the picture is put in the table under that key
    // beforehand.
    data.IconSpriteData[Enum::Icon::TromletCoin] = coin;
    auto& notification = Make<PopupNotification>("PopupNotification");
    notification.SetDefault();
    notification.SetRewardText("+ $500").SetIcon(Enum::Icon::TromletCoin).Show();
    auto frame = Shoot("Notification");
    ExpectDimmedPitchAndPanel(*frame, notification);
    engine::RectF icon = notification.Icon->Rect().ScreenRect();
    engine::Rgba8 middle = At(*frame, icon.Center());
    engine::Rgba8 panel = engine::Rgba8::From(PopupLook::PANEL);
    // One differing channel is enough; the coin's own colours are not checked.
    EXPECT_FALSE(middle.r == panel.r && middle.g == panel.g && middle.b == panel.b) << "the coin shows";
}

TEST_F(PopupScreenshotTest, Conflict) {
    auto& conflict = Make<PopupConflict>("PopupConflict");
    conflict.SetDefault();
    conflict.SetCoinText("1,250 dollars", "4,800 dollars").Show();
    auto frame = Shoot("Conflict");
    ExpectDimmedPitchAndPanel(*frame, conflict);
    ExpectColour(At(*frame, LeftInside(conflict.ButtonLocal->Owner())), PopupLook::NEUTRAL, "the local button");
    ExpectColour(At(*frame, LeftInside(conflict.ButtonServer->Owner())), PopupLook::NEUTRAL, "the server button");
}

TEST_F(PopupScreenshotTest, Consent) {
    auto& consent = Make<PopupConsent>("PopupConsent");
    consent.SetDefault();
    consent.Show([](bool) {});
    auto frame = Shoot("Consent");
    ExpectDimmedPitchAndPanel(*frame, consent);
    ExpectColour(At(*frame, LeftInside(*consent.Owner().Find("Content/Window/Panel/AgreeButton"))), PopupLook::CONFIRM,
                 "the agree button");
}

TEST_F(PopupScreenshotTest, EveryCaptionOfThePopupsIsInTheEnglishTable) {
    engine::Localization& english = *world.FindFirst<engine::Localization>(true);
    for (const char* address : {"PopupInfo", "PopupSelection", "PopupNotification", "PopupConflict", "PopupConsent"}) {
        engine::SceneObject& popup = world.Instantiate(address, &canvas);
        // The popups are never shown here, so inactive children are searched too.
        for (PopupPhrase* phrase : popup.GetAllInChildren<PopupPhrase>(true))
            EXPECT_TRUE(english.Has(phrase->Key)) << address << ": " << phrase->Key;
    }
    for (const char* key : {"Popup/Ok", "Popup/Yes", "Popup/No", "Popup/YouGet", "Consent/AskConsent"})
        EXPECT_TRUE(english.Has(key)) << key;
}

TEST_F(PopupScreenshotTest, AClosedPopupLeavesThePitchAsItWas) {
    auto& info = Make<PopupInfo>("PopupInfo");
    info.SetDefault();
    info.Show();
    // Lets the popup open fully, so that the close starts from a finished state; Shoot then waits
    // for the close to end.
    Settle();
    info.Close();
    auto frame = Shoot("Closed");
    // The tolerance still catches leftover dimming: green is about 178 of 255, and a layer at 5%
    // would take off about 9.
    ExpectColour(At(*frame, {8, 8}), kPitch, "the corner");
    ExpectColour(At(*frame, {270, 480}), kPitch, "the middle");
}

}  // namespace
