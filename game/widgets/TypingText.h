#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace Tromlet {

// Types a text into a label letter by letter. The whole text is always set, the part not yet
// typed made transparent, so the words never move while they appear.
class TypingText : public engine::Component {
public:
    static constexpr const char* HiddenOpen = "<color=#00000000>";
    static constexpr const char* HiddenClose = "</color>";

    float SecondPerLetter = 0.05f;
    engine::Ref<engine::Label> Text;

    // Starts typing; onComplete runs once, when the text is fully shown. A typing still under
    // way is finished first (its text shown, its callback run).
    void Progress(std::string completeText, std::function<void()> onComplete = {});
    // Shows the whole text at once and runs the callback; nothing when no typing is under way.
    // A typing cut off by hiding the label's object is still under way: Finish completes it.
    void Finish();
    bool IsTyping() const { return _typing; }

    // The label's text with the first `shown` letters visible. Letters are whole UTF-8
    // characters, so the hiding tag never splits one.
    static std::string PartlyShown(const std::string& text, size_t shown);
    static size_t LetterCount(const std::string& text);

protected:
    void OnDestroyed() override;

private:
    engine::Routine TypingRoutine();

    engine::RoutineHandle _routine;
    std::string _compeleteText;
    std::function<void()> _onComplete;
    // From Progress to Finish, whether or not the routine still runs.
    bool _typing = false;
};

}  // namespace Tromlet
