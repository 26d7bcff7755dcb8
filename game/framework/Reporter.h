#pragma once
#include <deque>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Label;
}

namespace Tromlet {

// The in-game log viewer: keeps the last lines of the log from the moment it wakes and shows them
// over the game while toggled on (F12, or the developer test panel). Its object is kept across
// scene loads so it covers the whole run. Secrets and e-mail addresses in a line read "(hidden)".
class Reporter : public engine::Component {
public:
    // How many lines are kept and shown.
    static constexpr size_t KEPT_LINES = 40;

    // The panel that shows the lines, hidden until toggled on; the label inside it.
    engine::Ref<engine::SceneObject> View;
    engine::Ref<engine::Label> Lines;

    void Show();
    void Hide();
    void Toggle();
    bool IsShown() const;
    // The lines kept, oldest first, joined by new lines; what the view shows.
    std::string Text() const;

    // The viewer of the run, if one is awake.
    static Reporter* Current();

    // Asks the run's session recording (when it records one) to write what it holds so far, and
    // logs where it went or why it did not; false when nothing was written.
    static bool SaveRecording();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Keep(const std::string& line);
    void Refresh();

    struct Line {
        std::string text;
        bool masked = false;  // secrets hidden yet; done when first shown, off the log's lock
    };

    // The log may write from any thread; the lines are shown on the main one.
    mutable std::mutex _mutex;
    mutable std::deque<Line> _lines;
    bool _changed = false;
    int _sink = 0;
    static inline engine::Ref<Reporter> _current;
};

}  // namespace Tromlet
