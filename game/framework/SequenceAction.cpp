/*
 * Walks a list of shared actions, keeping its place between calls, as each step calls NextSequence
 * when it is done. A new start replaces the list, the skips and the completion.
 */
#include "game/framework/SequenceAction.h"

#include "game/framework/Util.h"

namespace Tromlet {

void SequenceAction::StartSequence(std::vector<Step> sequenceList, std::function<void()> onComplete) {
    _sequenceList = std::move(sequenceList);
    _onComplete = std::move(onComplete);
    _progress = 0;
    _skipList.clear();
    NextSequence();
}

void SequenceAction::StartSequence(const std::vector<std::function<void()>>& sequenceList,
                                   std::function<void()> onComplete) {
    std::vector<Step> steps;
    steps.reserve(sequenceList.size());
    // An empty function becomes a null step, which NextSequence passes over.
    for (const auto& action : sequenceList) steps.push_back(action ? MakeStep(action) : nullptr);
    StartSequence(std::move(steps), std::move(onComplete));
}

void SequenceAction::NextSequence() {
    while (_progress < static_cast<int>(_sequenceList.size())) {
        // The index advances before the step runs, because the step may call NextSequence at once.
        // The local copy keeps the action alive if that call clears the list.
        Step step = _sequenceList[_progress++];
        if (!step || !*step || _skipList.count(step)) continue;
        (*step)();
        return;
    }
    // Cleared before the completion runs, so it sees IsRunning() as false and can start a new
    // sequence.
    _sequenceList.clear();
    _skipList.clear();
    Util::ExecuteCallback(_onComplete);
}

}  // namespace Tromlet
