/*
 * Progress first sets the text wholly hidden, TypingRoutine then moves the start of the hiding tag
 * along letter by letter, and Finish ends the typing for the routine and for outside callers
 * alike. Finish clears _typing before it runs the callback, so a callback that calls Progress does
 * not enter Finish again for the old text.
 */
#include "game/widgets/TypingText.h"

#include "engine/core/World.h"
#include "game/framework/Util.h"

namespace Tromlet {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts letters: "é"
// is C3 A9, and C3 alone counts.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset of letter `letter`, or the text's size when it has fewer letters.
size_t OffsetOfLetter(const std::string& text, size_t letter) {
    size_t offset = 0;
    for (size_t seen = 0; offset < text.size(); ++offset) {
        if (IsContinuationByte(text[offset])) continue;
        // The count is compared before it grows: in "éa", letter 1 is at offset 2.
        if (seen++ == letter) return offset;
    }
    return text.size();
}

}  // namespace

size_t TypingText::LetterCount(const std::string& text) {
    size_t count = 0;
    for (char c : text)
        if (!IsContinuationByte(c)) ++count;
    return count;
}

std::string TypingText::PartlyShown(const std::string& text, size_t shown) {
    size_t split = OffsetOfLetter(text, shown);
    return text.substr(0, split) + HiddenOpen + text.substr(split) + HiddenClose;
}

void TypingText::Progress(std::string completeText, std::function<void()> onComplete) {
    if (_typing) Finish();
    // The finished typing's callback may have started one of its own: this newer call wins.
    if (_typing) StopRoutine(_routine);
    _typing = false;
    _compeleteText = std::move(completeText);
    _onComplete = std::move(onComplete);
    if (LetterCount(_compeleteText) == 0) {
        // Nothing to type: done at once.
        if (Text) Text->SetText(_compeleteText);
        Util::ExecuteCallback(_onComplete);
        return;
    }
    if (Text) Text->SetText(HiddenOpen + _compeleteText + HiddenClose);
    _typing = true;
    _routine = StartRoutine(TypingRoutine(), "TypingText");
}

void TypingText::Finish() {
    if (!_typing) return;
    _typing = false;
    if (Text) Text->SetText(_compeleteText);
    StopRoutine(_routine);
    _routine.Reset();
    Util::ExecuteCallback(_onComplete);
}

engine::Routine TypingText::TypingRoutine() {
    const size_t letters = LetterCount(_compeleteText);
    // Pass i shows i letters, so the first shows none, and Finish reveals the last one after its
    // wait.
    for (size_t i = 0; i < letters; ++i) {
        if (Text) Text->SetText(PartlyShown(_compeleteText, i));
        co_await engine::Seconds(SecondPerLetter);
    }
    Finish();
}

void TypingText::OnDestroyed() {
    // Destruction drops the callback without running it.
    _typing = false;
    _onComplete = nullptr;
}

}  // namespace Tromlet
