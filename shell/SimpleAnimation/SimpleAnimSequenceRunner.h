#pragma once
// Animates other elements in a scripted order: a show runs showSequences and a hide runs
// hideSequences, step by step, in a routine of this component on scaled time. A Show or Hide step
// starts its target's animation and goes straight on; a Wait step waits. The runner has no value
// of its own: it ignores `immediately` and never calls back. A Show or Hide step without a target
// is a set-up error, said once when the runner wakes; such a step is passed over.
#include <vector>

#include "platform/core/Coroutine.h"
#include "shell/SimpleAnimation/SimpleAnimBase.h"
#include "shell/SimpleAnimation/SimpleAnimSequence.h"

namespace Kestrelway::SimpleAnimation {

class SimpleAnimSequenceRunner : public SimpleAnimBase {
public:
    std::vector<SimpleAnimSequence> showSequences;
    std::vector<SimpleAnimSequence> hideSequences;

    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(EndCallback onEndStart, bool immediately) override;
    void Hide(EndCallback onEndHide, bool immediately) override;
    void Initialize() override;

private:
    Coroutine Co_Run(std::vector<SimpleAnimSequence> steps);
};

}  // namespace Kestrelway::SimpleAnimation
