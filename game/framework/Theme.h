#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

// The game's colours, each with one meaning, and the pairs of text and what lies behind it that
// the screens use. Every pair must read: at least 4.5:1, or 3:1 for a large title.
namespace Tromlet::Theme {

using engine::Color;

// Surfaces, as the generated pictures paint them.
constexpr Color kNavy = Color::FromBytes(18, 32, 74);
constexpr Color kPanelHeader = Color::FromBytes(67, 87, 133);   // the top band of the card pictures
constexpr Color kPanelBody = Color::FromBytes(235, 242, 251);   // their light body
constexpr Color kItemCard = Color::FromBytes(255, 253, 246);    // the shop's item card
constexpr Color kPriceTag = Color::FromBytes(46, 66, 114);      // the coin-and-pill tag
constexpr Color kTimerPanel = Color::FromBytes(41, 61, 109);
constexpr Color kTabOff = Color::FromBytes(33, 52, 98);
constexpr Color kTabOn = Color::FromBytes(235, 157, 70);
// The glossy buttons' faces: green goes ahead, orange buys or offers, grey puts off.
constexpr Color kButtonGreen = Color::FromBytes(72, 186, 77);
constexpr Color kButtonOrange = Color::FromBytes(243, 150, 46);
constexpr Color kButtonGrey = Color::FromBytes(135, 146, 165);
constexpr Color kButtonBlue = Color::FromBytes(74, 156, 240);  // the options screen's wide buttons
// The flat popup buttons: green confirms, red declines, blue picks one of equals.
constexpr Color kConfirm = Color::FromBytes(30, 130, 60);
constexpr Color kDecline = Color::FromBytes(180, 45, 40);
constexpr Color kNeutral = Color::FromBytes(30, 100, 190);

// Text.
constexpr Color kWhite = Color::White();
constexpr Color kInk = kNavy;                                   // text on light surfaces and bright buttons
constexpr Color kGold = Color::FromBytes(255, 196, 46);         // titles and money on dark surfaces
constexpr Color kGoldDeep = Color::FromBytes(150, 90, 0);       // money and headings on light surfaces
constexpr Color kAlert = Color::FromBytes(200, 40, 60);         // a moment on a light surface (NEW BEST!)
constexpr Color kCountdown = Color::FromBytes(190, 60, 20);     // the offer's seconds
constexpr Color kTooDear = Color::FromBytes(255, 160, 150);     // a price the player cannot pay yet
constexpr Color kTabIdle = Color::FromBytes(175, 185, 205);     // an inactive tab's caption
constexpr Color kPopupTitle{0.98f, 0.84f, 0.30f, 1.0f};

// WCAG relative luminance of an opaque colour, and the contrast ratio of two.
inline float Luminance(Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
inline float Contrast(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// White or ink, whichever reads better on a surface.
inline Color TextOn(Color surface) { return Contrast(kWhite, surface) >= Contrast(kInk, surface) ? kWhite : kInk; }

struct TextPair {
    const char* name;
    Color text;
    Color background;
    bool largeTitle;  // a title at 3:1
};

// Every text colour the screens put on each surface.
inline constexpr TextPair kTextPairs[] = {
    {"home statistics", kWhite, kNavy, false},
    {"home money", kGold, kNavy, false},
    {"round clock", kWhite, kTimerPanel, false},
    {"round money", kGold, kPriceTag, false},
    {"card title", kGold, kPanelHeader, true},
    {"card text", kInk, kPanelBody, false},
    {"card money", kGoldDeep, kPanelBody, false},
    {"card heading", kGoldDeep, kPanelBody, false},
    {"new best", kAlert, kPanelBody, false},
    {"offer seconds", kCountdown, kPanelBody, false},
    {"item name", kInk, kItemCard, false},
    {"price", kGold, kPriceTag, false},
    {"price too dear", kTooDear, kPriceTag, false},
    {"active tab", kInk, kTabOn, false},
    {"idle tab", kTabIdle, kTabOff, false},
    {"green button", kInk, kButtonGreen, false},
    {"orange button", kInk, kButtonOrange, false},
    {"grey button", kInk, kButtonGrey, false},
    {"blue button", kInk, kButtonBlue, false},
    {"popup title", kPopupTitle, kPanelHeader, true},
    {"popup text", kInk, kPanelBody, false},
    {"popup link", kNeutral, kPanelBody, false},
    {"popup confirm", kWhite, kConfirm, false},
    {"popup decline", kWhite, kDecline, false},
    {"popup choice", kWhite, kNeutral, false},
};

}  // namespace Tromlet::Theme
