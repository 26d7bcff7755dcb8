/*
 * Fits a rectangle's height to its label by remembering the text, width and font size last
 * measured. After each frame they are compared, and a difference triggers a new measurement.
 */
#include "game/widgets/DynamicTextSize.h"

namespace Tromlet {

void DynamicTextSize::SetText(std::string text) {
    if (Text) Text->SetText(std::move(text));
    SyncSize();
}

void DynamicTextSize::SyncSize() {
    if (!Text || !Rect) return;
    Rect->SetHeight(Text->PreferredHeight());
    _syncedText = Text->Text();
    _syncedWidth = Text->Rect().Width();
    _syncedFontSize = Text->FontSize();
}

void DynamicTextSize::OnAfterFrame() {
    if (!Text || !Rect) return;
    if (Text->Text() != _syncedText || Text->Rect().Width() != _syncedWidth || Text->FontSize() != _syncedFontSize)
        SyncSize();
}

}  // namespace Tromlet
