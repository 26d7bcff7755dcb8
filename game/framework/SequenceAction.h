#pragma once
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace Tromlet {

// Runs a list of steps one after another, where each step asks for the next one itself, at once
// or later (from a callback or a button). Steps are shared actions so a step can be skipped by
// identity.
class SequenceAction {
public:
    using Step = std::shared_ptr<std::function<void()>>;

    static Step MakeStep(std::function<void()> action) {
        return std::make_shared<std::function<void()>>(std::move(action));
    }

    // Stores the steps and the completion, starts from the first step.
    void StartSequence(std::vector<Step> sequenceList, std::function<void()> onComplete);
    void StartSequence(const std::vector<std::function<void()>>& sequenceList, std::function<void()> onComplete);
    // Runs the next step that is present and not skipped; after the last, runs the completion once.
    void NextSequence();
    // Passes over a step of the running list.
    void Skip(const Step& step) { _skipList.insert(step); }

    int Progress() const { return _progress; }
    bool IsRunning() const { return !_sequenceList.empty(); }

private:
    int _progress = 0;
    std::vector<Step> _sequenceList;
    std::set<Step> _skipList;
    std::function<void()> _onComplete;
};

}  // namespace Tromlet
