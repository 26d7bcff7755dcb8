#pragma once
#include <string>
#include <vector>

namespace Tromlet {

// The shared enumerations. A value's name is part of asset addresses and sound names, so each
// enumeration has a Name function giving exactly the declared name.
class Enum {
public:
    enum class AudioSource : int { OneShot = 0, SFX = 1, BGM = 2 };
    enum class Sound : int {
        MainBGM = 0,
        ClickButton = 1,
        CloseButton = 2,
        GoalSound = 3,
        DollarPopup = 4,
        Shoot = 5,
        Dribble = 6,
        HitCrossbar = 7,
        GameOver = 8,
        Play = 9,
        Countdown = 10,
        KeeperSave = 11,  // the keeper stops a shot
    };
    enum class Scene : int { Splash = 0, Game = 1 };
    enum class Font : int { Calibri = 0, Arial = 1, SuperMario256 = 2 };
    enum class Icon : int { TromletCoin = 0 };
    // No event keys or trigger steps are defined yet.
    enum class AnalyticsEvent : int {};
    enum class TutorialTrigger : int {};
    enum class TutorialStatus : int { NotYet = 0, Done = 1 };
    enum class PlayerPref : int { User = 0, Device = 1 };
    enum class SelectDirection : int { Left = 1, Right = 2, Up = 3, Down = 4 };

    // The declared name of the value; a value without a name gives its number as text.
    static std::string Name(AudioSource value);
    static std::string Name(Sound value);
    static std::string Name(Scene value);
    static std::string Name(Font value);
    static std::string Name(Icon value);
    static std::string Name(AnalyticsEvent value);
    static std::string Name(TutorialTrigger value);
    static std::string Name(TutorialStatus value);
    static std::string Name(PlayerPref value);
    static std::string Name(SelectDirection value);

    // Every declared value in declaration order, for tables built over a whole enumeration.
    template <class E>
    static std::vector<E> Values();
};

template <>
std::vector<Enum::AudioSource> Enum::Values<Enum::AudioSource>();
template <>
std::vector<Enum::Sound> Enum::Values<Enum::Sound>();
template <>
std::vector<Enum::Scene> Enum::Values<Enum::Scene>();
template <>
std::vector<Enum::Font> Enum::Values<Enum::Font>();
template <>
std::vector<Enum::Icon> Enum::Values<Enum::Icon>();
template <>
std::vector<Enum::AnalyticsEvent> Enum::Values<Enum::AnalyticsEvent>();
template <>
std::vector<Enum::TutorialTrigger> Enum::Values<Enum::TutorialTrigger>();
template <>
std::vector<Enum::TutorialStatus> Enum::Values<Enum::TutorialStatus>();
template <>
std::vector<Enum::PlayerPref> Enum::Values<Enum::PlayerPref>();
template <>
std::vector<Enum::SelectDirection> Enum::Values<Enum::SelectDirection>();

}  // namespace Tromlet
