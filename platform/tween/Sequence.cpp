/*
 * Builds a timeline by forwarding fluent calls to the sequence core that the handle's id names.
 * Every call first looks the core up and checks that it may still change. Calls that add a tween
 * then take ownership of it from the runner and move it into the sequence. Times given by the
 * caller pass through one check that turns bad values into 0. A refused call changes nothing and
 * still returns the handle, so the rest of a chain goes on.
 */
#include "platform/tween/Sequence.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/tween/internal/TweenRunner.h"
#include "platform/tween/internal/TweenSequenceCore.h"

namespace {

using detail::SequenceCore;
using detail::TweenCore;
using detail::TweenRunner;

// The sequence behind a handle, if it may still be built.
SequenceCore* Buildable(uint64_t id, const char* operation) {
    TweenCore* core = TweenRunner::Find(id);
    // An id that finds nothing, or finds a tween that is no sequence, is dropped without a log.
    // The isSequence test is also what makes the downcast below valid.
    if (core == nullptr || !core->isSequence()) return nullptr;
    auto* sequence = static_cast<SequenceCore*>(core);
    // This also rules out cycles: once B is inside A, B can't take A in turn.
    if (sequence->parent() != nullptr) {
        Debug::LogError(std::string("Sequence.") + operation +
                        " ignored: the sequence is inside another one; build it before nesting it");
        return nullptr;
    }
    if (!sequence->canBuild()) {
        Debug::LogError(std::string("Sequence.") + operation +
                        " ignored: a sequence can't change once it has started playing");
        return nullptr;
    }
    return sequence;
}

// Moves a tween's ownership from the runner to the caller, or logs one reason and answers null.
// The tests come before the transfer, so a tween they refuse stays where it was.
std::unique_ptr<TweenCore> TakeChild(const SequenceCore* sequence, Tween tween,
                                     const char* operation) {
    TweenCore* child = TweenRunner::Find(tween.id());
    const char* refusal = nullptr;
    if (child == nullptr) {
        refusal = "the tween is not active";
    } else if (child == sequence) {
        refusal = "a sequence can't contain itself";
    } else if (child->parent() != nullptr) {
        refusal = "the tween is already inside a sequence";
    } else if (child->advanced() || child->started()) {
        // Advance marks a tween as advanced even while its delay is running, so one that has only
        // begun to wait is refused too.
        refusal = "the tween has already started playing";
    }
    std::unique_ptr<TweenCore> owned;
    if (refusal == nullptr) {
        owned = TweenRunner::Existing()->TakeForSequence(child);
        if (owned == nullptr) refusal = "the tween is not one the runner plays";
    }
    if (refusal != nullptr)
        Debug::LogError(std::string("Sequence.") + operation + " ignored: " + refusal);
    return owned;
}

// The comparison is false for NaN, so NaN falls through to the warning along with negative and
// infinite times. Insert(-1, tween) still inserts, at 0.
double Position(float seconds, const char* operation) {
    if (seconds >= 0.0f && std::isfinite(seconds)) return static_cast<double>(seconds);
    Debug::LogWarning(std::string("Sequence.") + operation +
                      ": times must be finite numbers of seconds, 0 or more; using 0");
    return 0.0;
}

}  // namespace

Sequence Sequence::Append(Tween tween) const {
    if (SequenceCore* sequence = Buildable(id_, "Append")) {
        if (auto child = TakeChild(sequence, tween, "Append")) sequence->Append(std::move(child));
    }
    return *this;
}

Sequence Sequence::Prepend(Tween tween) const {
    if (SequenceCore* sequence = Buildable(id_, "Prepend")) {
        if (auto child = TakeChild(sequence, tween, "Prepend")) sequence->Prepend(std::move(child));
    }
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (SequenceCore* sequence = Buildable(id_, "Join")) {
        if (auto child = TakeChild(sequence, tween, "Join")) sequence->Join(std::move(child));
    }
    return *this;
}

Sequence Sequence::Insert(float atPosition, Tween tween) const {
    if (SequenceCore* sequence = Buildable(id_, "Insert")) {
        const double at = Position(atPosition, "Insert");
        if (auto child = TakeChild(sequence, tween, "Insert"))
            sequence->Insert(at, std::move(child));
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (SequenceCore* sequence = Buildable(id_, "AppendInterval"))
        sequence->AppendInterval(Position(seconds, "AppendInterval"));
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (SequenceCore* sequence = Buildable(id_, "PrependInterval"))
        sequence->PrependInterval(Position(seconds, "PrependInterval"));
    return *this;
}

// Places the callback at the end of the timeline as built so far: on a sequence 2 seconds long it
// goes in at 2. The callback takes no time itself, so a tween appended next starts at that same
// point.
Sequence Sequence::AppendCallback(Callback<> callback) const {
    if (SequenceCore* sequence = Buildable(id_, "AppendCallback"))
        sequence->InsertCallback(sequence->duration(), std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atPosition, Callback<> callback) const {
    if (SequenceCore* sequence = Buildable(id_, "InsertCallback"))
        sequence->InsertCallback(Position(atPosition, "InsertCallback"), std::move(callback));
    return *this;
}
