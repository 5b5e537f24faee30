/*
 * Runs a list of steps as a coroutine that drives other elements' SimpleAnimObjects. Initialize
 * reports missing targets in both lists once, then each Show or Hide starts a routine of its own
 * over one list. Since the base class's Awake calls Hide, a runner with hideOnAwake set starts its
 * hideSequences at creation.
 */
#include "shell/SimpleAnimation/SimpleAnimSequenceRunner.h"

#include <string>

#include "platform/core/Debug.h"
#include "shell/SimpleAnimation/SimpleAnimObject.h"

namespace Kestrelway::SimpleAnimation {

namespace {

void CheckTargets(const Component& runner, const std::vector<SimpleAnimSequence>& steps,
                  const char* list) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const SimpleAnimSequence& step = steps[i];
        // A Wait step needs no target, so it is never reported.
        if (step.sequenceType == SimpleAnimSequence::Type::Wait || step.targetObject) continue;
        Debug::LogError("SimpleAnimSequenceRunner on \"" + runner.name() + "\": field '" + list +
                        "[" + std::to_string(i) + "].targetObject' is not set");
    }
}

}  // namespace

void SimpleAnimSequenceRunner::Initialize() {
    // Keeps the target check, and so its error lines, to a single run.
    if (initialized) return;
    SimpleAnimBase::Initialize();
    CheckTargets(*this, showSequences, "showSequences");
    CheckTargets(*this, hideSequences, "hideSequences");
}

void SimpleAnimSequenceRunner::Show(EndCallback /*onEndStart*/, bool /*immediately*/) {
    Initialize();
    StartCoroutine(Co_Run(showSequences));
}

void SimpleAnimSequenceRunner::Hide(EndCallback /*onEndHide*/, bool /*immediately*/) {
    Initialize();
    StartCoroutine(Co_Run(hideSequences));
}

// The steps are taken by value because the routine outlives the call that starts it; a later
// change to the component's list does not touch a run in progress.
Coroutine SimpleAnimSequenceRunner::Co_Run(std::vector<SimpleAnimSequence> steps) {
    for (const SimpleAnimSequence& step : steps) {
        switch (step.sequenceType) {
            case SimpleAnimSequence::Type::Wait:
                // Only this suspends the routine. For Show A, Wait 0.5, Show B, the second show
                // starts about 0.5 s after the first, whether or not A has finished.
                co_await WaitForSeconds(step.waitDuration);
                break;
            case SimpleAnimSequence::Type::Show:
                // Looked up when the step is reached, since a target can be destroyed during an
                // earlier wait.
                if (SimpleAnimObject* target = step.targetObject.Get()) target->Show(false);
                break;
            case SimpleAnimSequence::Type::Hide:
                if (SimpleAnimObject* target = step.targetObject.Get()) target->Hide(false);
                break;
        }
    }
}

}  // namespace Kestrelway::SimpleAnimation
