/*
 * Copies log lines from a sink into a bounded queue and shows them in a label. Keep may run on any
 * thread and only stores the line and raises _changed; the frame step turns that flag into new
 * label text while the view is shown. Masking of secrets waits until Text is called. _mutex guards
 * the queue and the flag.
 */
#include "game/framework/Reporter.h"

#include "engine/core/Log.h"
#include "engine/core/LogMask.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SessionRecorder.h"
#include "engine/ui/Label.h"

namespace Tromlet {

Reporter* Reporter::Current() { return _current.Get(); }

void Reporter::OnCreate() {
    Owner().KeepAcrossLoads();
    _current = this;
    // Called under the log's own lock, from any thread: only the kept lines are touched here. The
    // sink goes when the viewer is destroyed, before its memory does.
    _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
        Keep(std::string("[") + engine::LogLevelName(level) + "] " + std::string(message));
    });
    if (View) View->SetActive(false);
}

void Reporter::OnDestroyed() {
    if (_sink) engine::Log::RemoveSink(_sink);
    _sink = 0;
}

void Reporter::Keep(const std::string& line) {
    std::lock_guard<std::mutex> lock(_mutex);
    // With 40 lines kept, the 41st pushes out the oldest.
    _lines.push_back({line, false});
    while (_lines.size() > KEPT_LINES) _lines.pop_front();
    _changed = true;
}

std::string Reporter::Text() const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string text;
    for (Line& line : _lines) {
        // Each line is masked once and the result stored back, which is why the queue is mutable
        // in this const method.
        if (!line.masked) {
            line.text = engine::HideSecrets(line.text);
            line.masked = true;
        }
        if (!text.empty()) text += '\n';
        text += line.text;
    }
    return text;
}

bool Reporter::IsShown() const { return View && View->ActiveSelf(); }

void Reporter::Show() {
    if (!View) return;
    View->SetActive(true);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Forces a rewrite of the label even if no line has arrived since the last one. The block
        // ends before Refresh, which takes the same non-recursive mutex.
        _changed = true;
    }
    Refresh();
}

void Reporter::Hide() {
    if (View) View->SetActive(false);
}

void Reporter::Toggle() {
    if (IsShown())
        Hide();
    else
        Show();
}

void Reporter::Refresh() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_changed) return;
        // Cleared before the text is read: a line arriving in between raises the flag again and
        // costs at most one extra rewrite, while clearing it afterwards could lose that line.
        _changed = false;
    }
    if (Lines) Lines->SetText(Text());
}

bool Reporter::SaveRecording() {
    engine::World* world = engine::World::Current();
    auto* recorder = world ? world->GetSystem<engine::SessionRecorder>() : nullptr;
    // Null both when no world runs and when the world has no recorder.
    if (!recorder) {
        engine::Log::Warning("[Recording] This run records no session; start it with --record FILE");
        return false;
    }
    std::string message;
    bool saved = recorder->SaveNow(message);
    engine::Log::Write(saved ? engine::LogLevel::Info : engine::LogLevel::Warning, "[Recording] " + message);
    return saved;
}

void Reporter::OnFrame() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (input && input->KeyDown(engine::Key::F12)) Toggle();
    // After F12 has just opened the view, Show has already refreshed it, so this call returns
    // early unless a new line came in.
    if (IsShown()) Refresh();
}

}  // namespace Tromlet
