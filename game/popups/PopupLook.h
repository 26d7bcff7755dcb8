#pragma once
#include "engine/core/Math.h"
#include "game/framework/Theme.h"

namespace Tromlet::PopupLook {

// The popups are drawn in units of a 720-wide design and scaled up to the 1080-wide portrait
// reference, so the sizes the game passes in (a 567 by 490 question) read well on a phone.
constexpr float WINDOW_SCALE = 1.5f;

constexpr engine::Color OVERLAY{0.0f, 0.0f, 0.0f, 0.65f};
// The card: a light body under a navy title band, edged in gold.
constexpr engine::Color PANEL = Theme::kPanelBody;
constexpr engine::Color PANEL_HEADER = Theme::kPanelHeader;
constexpr engine::Color PANEL_EDGE{0.95f, 0.78f, 0.20f, 1.0f};
// The share of the card's height its title band takes, as the card picture paints it.
constexpr float HEADER_SHARE = 0.21f;
constexpr engine::Color TITLE = Theme::kPopupTitle;
constexpr engine::Color BODY = Theme::kInk;
// What stands out on the light body: a money amount, a link.
constexpr engine::Color EMPHASIS = Theme::kGoldDeep;
constexpr engine::Color LINK = Theme::kNeutral;
constexpr engine::Color BUTTON_TEXT = Theme::kWhite;
// Green confirms, red declines, blue picks one of equals, in every question.
constexpr engine::Color CONFIRM = Theme::kConfirm;
constexpr engine::Color REJECT = Theme::kDecline;
constexpr engine::Color NEUTRAL = Theme::kNeutral;
constexpr engine::Color MARKER{1.0f, 0.92f, 0.25f, 1.0f};
// The remote's selection frame: how far out it stands from the control (so it reads against a
// button of its own colour too) and how thick it is, in canvas units.
constexpr float MARKER_GAP = 18;
constexpr float MARKER_EDGE = 10;

constexpr float OPEN_SECONDS = 0.25f;
constexpr float CLOSE_SECONDS = 0.2f;

}  // namespace Tromlet::PopupLook
