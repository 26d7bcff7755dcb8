/*
 * Ties the shared enumerations to their names through one table of value and name pairs per
 * enumeration. Name searches the table and Values lists its first column, so both answer from the
 * same rows. A value added to the header needs a row here too: without one, Name gives its number
 * and Values leaves it out.
 */
#include "game/framework/Enum.h"

#include <utility>

namespace Tromlet {
namespace {

// Row order matters: Values returns the entries in the order they are written.
template <class E>
using NameTable = std::vector<std::pair<E, const char*>>;

// A linear search that returns the first match, so a value listed twice would give the name in its
// earlier row.
template <class E>
std::string NameIn(const NameTable<E>& table, E value) {
    for (const auto& [entry, name] : table) {
        if (entry == value) return name;
    }
    // For example, a Sound made from 12 matches no row, since the last is KeeperSave at 11, and
    // gives "12".
    return std::to_string(static_cast<int>(value));
}

template <class E>
std::vector<E> ValuesIn(const NameTable<E>& table) {
    std::vector<E> values;
    for (const auto& entry : table) values.push_back(entry.first);
    return values;
}

using A = Enum::AudioSource;
// The tables are filled while the program's static objects are set up, so Name and Values are
// meant for calls made after that.
const NameTable<A> kAudioSources{{A::OneShot, "OneShot"}, {A::SFX, "SFX"}, {A::BGM, "BGM"}};

using S = Enum::Sound;
const NameTable<S> kSounds{
    {S::MainBGM, "MainBGM"},         {S::ClickButton, "ClickButton"}, {S::CloseButton, "CloseButton"},
    {S::GoalSound, "GoalSound"},     {S::DollarPopup, "DollarPopup"}, {S::Shoot, "Shoot"},
    {S::Dribble, "Dribble"},         {S::HitCrossbar, "HitCrossbar"}, {S::GameOver, "GameOver"},
    {S::Play, "Play"},               {S::Countdown, "Countdown"},
    {S::KeeperSave, "KeeperSave"},
};

const NameTable<Enum::Scene> kScenes{{Enum::Scene::Splash, "Splash"}, {Enum::Scene::Game, "Game"}};

using F = Enum::Font;
const NameTable<F> kFonts{{F::Calibri, "Calibri"}, {F::Arial, "Arial"}, {F::SuperMario256, "SuperMario256"}};

const NameTable<Enum::Icon> kIcons{{Enum::Icon::TromletCoin, "TromletCoin"}};
// With no rows, Name answers the number for whatever it is given and Values answers an empty
// vector.
const NameTable<Enum::AnalyticsEvent> kAnalyticsEvents{};
const NameTable<Enum::TutorialTrigger> kTutorialTriggers{};

using T = Enum::TutorialStatus;
const NameTable<T> kTutorialStatuses{{T::NotYet, "NotYet"}, {T::Done, "Done"}};

using P = Enum::PlayerPref;
const NameTable<P> kPlayerPrefs{{P::User, "User"}, {P::Device, "Device"}};

using D = Enum::SelectDirection;
// The numbering starts at 1, so a zero value matches no row and gives "0".
const NameTable<D> kSelectDirections{{D::Left, "Left"}, {D::Right, "Right"}, {D::Up, "Up"}, {D::Down, "Down"}};

}  // namespace

// The argument's type picks the overload, and with it the table.
std::string Enum::Name(AudioSource value) { return NameIn(kAudioSources, value); }
std::string Enum::Name(Sound value) { return NameIn(kSounds, value); }
std::string Enum::Name(Scene value) { return NameIn(kScenes, value); }
std::string Enum::Name(Font value) { return NameIn(kFonts, value); }
std::string Enum::Name(Icon value) { return NameIn(kIcons, value); }
std::string Enum::Name(AnalyticsEvent value) { return NameIn(kAnalyticsEvents, value); }
std::string Enum::Name(TutorialTrigger value) { return NameIn(kTutorialTriggers, value); }
std::string Enum::Name(TutorialStatus value) { return NameIn(kTutorialStatuses, value); }
std::string Enum::Name(PlayerPref value) { return NameIn(kPlayerPrefs, value); }
std::string Enum::Name(SelectDirection value) { return NameIn(kSelectDirections, value); }

// Values has no general body, so each enumeration needs its own specialization; a call for a type
// without one does not link.
template <>
std::vector<Enum::AudioSource> Enum::Values<Enum::AudioSource>() { return ValuesIn(kAudioSources); }
template <>
std::vector<Enum::Sound> Enum::Values<Enum::Sound>() { return ValuesIn(kSounds); }
template <>
std::vector<Enum::Scene> Enum::Values<Enum::Scene>() { return ValuesIn(kScenes); }
template <>
std::vector<Enum::Font> Enum::Values<Enum::Font>() { return ValuesIn(kFonts); }
template <>
std::vector<Enum::Icon> Enum::Values<Enum::Icon>() { return ValuesIn(kIcons); }
template <>
std::vector<Enum::AnalyticsEvent> Enum::Values<Enum::AnalyticsEvent>() { return ValuesIn(kAnalyticsEvents); }
template <>
std::vector<Enum::TutorialTrigger> Enum::Values<Enum::TutorialTrigger>() { return ValuesIn(kTutorialTriggers); }
template <>
std::vector<Enum::TutorialStatus> Enum::Values<Enum::TutorialStatus>() { return ValuesIn(kTutorialStatuses); }
template <>
std::vector<Enum::PlayerPref> Enum::Values<Enum::PlayerPref>() { return ValuesIn(kPlayerPrefs); }
template <>
std::vector<Enum::SelectDirection> Enum::Values<Enum::SelectDirection>() { return ValuesIn(kSelectDirections); }

}  // namespace Tromlet
