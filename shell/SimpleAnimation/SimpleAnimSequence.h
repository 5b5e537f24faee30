#pragma once
// One step of a sequence runner's list: wait a while, or start another element's show or hide.
#include <cstdint>

#include "platform/core/Object.h"

namespace Kestrelway::SimpleAnimation {

class SimpleAnimObject;

struct SimpleAnimSequence {
    enum class Type : uint8_t { Wait = 0, Show = 1, Hide = 2 };

    Type sequenceType = Type::Show;
    Ref<SimpleAnimObject> targetObject;  // for Show and Hide
    float waitDuration = 0.0f;           // seconds of scaled time, for Wait

    Type SequenceType() const { return sequenceType; }
    void SetSequenceType(Type type) { sequenceType = type; }
    const Ref<SimpleAnimObject>& TargetObject() const { return targetObject; }
    void SetTargetObject(Ref<SimpleAnimObject> target) { targetObject = target; }
    float WaitDuration() const { return waitDuration; }
    void SetWaitDuration(float seconds) { waitDuration = seconds; }
};

}  // namespace Kestrelway::SimpleAnimation
