/*
 * Runs state machines on game objects: a step advances the time in the current state, raises the
 * events it passes and then takes at most one transition. The controller describes states,
 * parameters and transitions and can be shared, while an animator keeps its own parameter values,
 * copied from the controller's defaults. Setters only store values, which the next step tests,
 * whereas Play switches state at once. Without a controller nothing advances, yet setters,
 * getters, Play and the call history still work. Event handlers may change the animator or its
 * object mid-step, so the loops walk snapshots and check again after calling out.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

using Type = AnimatorControllerParameterType;

// Used both in the warning text and, through the setters, as part of the key that keeps a warning
// from repeating.
const char* TypeName(Type type) {
    switch (type) {
        case Type::Float:
            return "float";
        case Type::Int:
            return "integer";
        case Type::Bool:
            return "bool";
        case Type::Trigger:
            return "trigger";
    }
    return "?";
}

// The enabled animators of this boot, stepped in the after-update phase.
struct Animators {
    Animators();
    std::vector<Animator*> items;
    // Parallel to items: slots[i] belongs to items[i] and its index holds i, so both vectors must
    // change together.
    std::vector<detail::ServiceSlot*> slots;
};

using Service = BootService<Animators>;

void StepAll(Animators& list) {
    if (list.items.empty()) return;
    // Event handlers may enable or disable animators; walk a snapshot, by handle.
    std::vector<Ref<Animator>> snapshot(list.items.begin(), list.items.end());
    for (const Ref<Animator>& ref : snapshot) {
        Animator* a = ref.Get();
        // An earlier animator's handler may have destroyed or disabled this one since the snapshot
        // was taken. One registered during the walk is not in the snapshot and waits for a later
        // pass.
        if (a == nullptr || !a->isActiveAndEnabled()) continue;
        a->Step(a->updateMode() == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                      : Time::deltaTime());
    }
}

Animators::Animators() {
    Service::AddSystem(Engine::Phase::AfterUpdate, StepAll);
}

void Register(Animator* a, detail::ServiceSlot& slot) {
    // Makes a second registration harmless; a duplicate entry would step the animator twice per
    // pass.
    if (slot.registered()) return;
    Animators* list = Service::Get();
    if (list == nullptr) return;
    slot.index = static_cast<int>(list->items.size());
    list->items.push_back(a);
    list->slots.push_back(&slot);
}

void Unregister(detail::ServiceSlot& slot) {
    Animators* list = Service::Current();
    if (list == nullptr || !slot.registered()) return;
    const auto i = static_cast<size_t>(slot.index);
    // Removes in constant time by moving the last entry into the gap: taking out index 1 of 4
    // moves entry 3 to 1. The stepping order therefore need not be the order of enabling.
    list->items[i] = list->items.back();
    list->slots[i] = list->slots.back();
    list->slots[i]->index = static_cast<int>(i);
    list->items.pop_back();
    list->slots.pop_back();
    // Has to come last: when the removed entry is itself the last one, the index written above is
    // this same slot's.
    slot.index = -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// AnimatorController

void AnimatorController::AddParameter(Parameter parameter) {
    // A parameter of the same name is replaced where it stands. Animators copied the defaults
    // earlier, so they see a change only after ResetParameters runs again.
    for (Parameter& p : parameters_) {
        if (p.name == parameter.name) {
            p = std::move(parameter);
            return;
        }
    }
    parameters_.push_back(std::move(parameter));
}

void AnimatorController::AddState(State state) {
    // A length of zero marks a state without a usable duration: it never loops its events, and
    // Step counts it as already finished for exit times.
    if (!std::isfinite(state.length) || state.length < 0.0f) state.length = 0.0f;
    // The first state added becomes the default unless SetDefaultState picks another.
    if (defaultState_.empty()) defaultState_ = state.name;
    for (State& s : states_) {
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    }
    states_.push_back(std::move(state));
}

void AnimatorController::SetDefaultState(std::string name) {
    if (FindState(name) == nullptr) {
        Debug::LogError("AnimatorController: no state '" + name + "' to start in");
        return;
    }
    defaultState_ = std::move(name);
}

// Both states must have been added before; an empty from stands for any state. The order of adding
// is also the priority, since Step takes the first transition that qualifies.
bool AnimatorController::AddTransition(Transition transition) {
    if ((!transition.from.empty() && FindState(transition.from) == nullptr) ||
        FindState(transition.to) == nullptr) {
        Debug::LogError("AnimatorController: transition '" + transition.from + "' -> '" +
                        transition.to + "' names a state that does not exist; ignored");
        return false;
    }
    transitions_.push_back(std::move(transition));
    return true;
}

// The pointer leads into the vector, so a later AddState can invalidate it.
const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
    for (const State& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(
    std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Animator

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    ResetParameters();
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ResetParameters();
    // A disabled animator is left with no state here and gets the default one in OnEnable. The
    // call history and the warnings already given are kept.
    runtime_.value.state.clear();
    runtime_.value.stateTime = 0.0f;
    if (controller_ != nullptr && isActiveAndEnabled()) Enter(controller_->defaultState(), 0.0f);
}

void Animator::SetSpeed(float speed) {
    // Negative speeds become 0, as states do not play backwards; NaN and infinity fall back to 1.
    speed_ = std::isfinite(speed) ? std::max(speed, 0.0f) : 1.0f;
}

void Animator::ResetParameters() {
    values_.clear();
    if (controller_ == nullptr) return;
    for (const auto& p : controller_->parameters())
        values_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

// The setters and Play record before they validate, so calls with unknown names or wrong types
// appear in the history too. Once it holds kHistory calls the oldest is dropped, and CountCalls
// counts only what is left.
void Animator::Record(Call::Kind kind, std::string_view name, float value) {
    auto& calls = runtime_.value.calls;
    if (calls.size() >= kHistory) calls.pop_front();
    calls.push_back({kind, std::string(name), value, Time::frameCount()});
}

int Animator::CountCalls(Call::Kind kind, std::string_view name) const {
    int n = 0;
    for (const Call& c : runtime_.value.calls)
        n += c.kind == kind && c.name == name ? 1 : 0;
    return n;
}

// Finds the value a setter may write, or null if the controller does not allow it. With a
// controller the name and type must match a declared parameter; without one the value is created
// on first use. The pointer holds only until values_ next changes size.
Animator::Value* Animator::Find(std::string_view name, Type type, const char* what) {
    auto warnOnce = [&](const std::string& message) {
        auto& warned = runtime_.value.warned;
        // Keyed by requested type and name: SetBool on a float "Speed" warns once under
        // "bool:Speed", and SetInteger on it warns separately.
        const std::string key = std::string(what) + ":" + std::string(name);
        if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
        warned.push_back(key);
        Debug::LogWarning("Animator on '" + (gameObject() != nullptr ? this->name() : "?") +
                          "': " + message);
    };
    for (Value& v : values_) {
        if (v.name != name) continue;
        if (controller_ == nullptr) {
            // With no declaration to check against, the latest setter decides the type; getters of
            // another type then return their default.
            v.type = type;
            return &v;
        }
        if (v.type != type) {
            warnOnce("parameter '" + std::string(name) + "' is a " + TypeName(v.type) + ", not a " +
                     what);
            return nullptr;
        }
        return &v;
    }
    if (controller_ != nullptr) {
        warnOnce("parameter '" + std::string(name) + "' does not exist");
        return nullptr;
    }
    values_.push_back({std::string(name), type});
    return &values_.back();
}

const Animator::Value* Animator::Find(std::string_view name) const {
    for (const Value& v : values_) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    Record(Call::Kind::SetTrigger, name, 1.0f);
    // Stays set until a transition that has it as a condition is taken, or ResetTrigger clears it.
    if (Value* v = Find(name, Type::Trigger, TypeName(Type::Trigger))) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Record(Call::Kind::ResetTrigger, name, 0.0f);
    if (Value* v = Find(name, Type::Trigger, TypeName(Type::Trigger))) v->b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    Record(Call::Kind::SetBool, name, value ? 1.0f : 0.0f);
    if (Value* v = Find(name, Type::Bool, TypeName(Type::Bool))) v->b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    Record(Call::Kind::SetFloat, name, value);
    if (Value* v = Find(name, Type::Float, TypeName(Type::Float))) v->f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    Record(Call::Kind::SetInteger, name, static_cast<float>(value));
    if (Value* v = Find(name, Type::Int, TypeName(Type::Int))) v->i = value;
}

// Getters neither warn nor create a value: an unknown name or a different type, a trigger
// included, reads as false or zero.
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name);
    return v != nullptr && v->type == Type::Bool && v->b;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v != nullptr && v->type == Type::Float ? v->f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name);
    return v != nullptr && v->type == Type::Int ? v->i : 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = Find(name);
    return v != nullptr && v->type == Type::Trigger && v->b;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    Record(Call::Kind::Play, stateName, normalizedTime);
    if (controller_ == nullptr) {
        // Any name is accepted here, and the start time is not applied because there is no length
        // to scale it by.
        runtime_.value.state = std::string(stateName);
        runtime_.value.stateTime = 0.0f;
        return;
    }
    if (controller_->FindState(stateName) == nullptr) {
        Debug::LogWarning("Animator on '" + (gameObject() != nullptr ? name() : "?") +
                          "': no state '" + std::string(stateName) + "' to play");
        return;
    }
    Enter(std::string(stateName), std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

// Not wrapped at 1, for looping states either: 5 seconds into a 2 second state gives 2.5.
float Animator::normalizedTime() const {
    if (controller_ == nullptr) return 0.0f;
    const auto* s = controller_->FindState(runtime_.value.state);
    if (s == nullptr || s->length <= 0.0f) return 0.0f;
    return runtime_.value.stateTime / s->length;
}

void Animator::Enter(const std::string& state, float normalizedTime) {
    runtime_.value.state = state;
    const auto* s = controller_ != nullptr ? controller_->FindState(state) : nullptr;
    // Converts the fraction to seconds, so 0.5 of a 2 second state starts at 1. Events before that
    // point are not raised, because Step looks only forward from stateTime.
    runtime_.value.stateTime = s != nullptr ? std::max(0.0f, normalizedTime) * s->length : 0.0f;
}

// All conditions must hold, so a transition without conditions passes. A parameter the animator
// does not have fails the test.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        const Value* v = Find(c.parameter);
        if (v == nullptr) return false;
        // Lets the four comparisons serve integers and floats alike; If and IfNot read the flag
        // that bools and triggers share.
        const float number = v->type == Type::Int ? static_cast<float>(v->i) : v->f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorController::ConditionMode::If:
                holds = v->b;
                break;
            case AnimatorController::ConditionMode::IfNot:
                holds = !v->b;
                break;
            case AnimatorController::ConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorController::ConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorController::ConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case AnimatorController::ConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Listeners of animationEvent run first, then the receivers among the object's components, so the
// animator must be attached to an object.
void Animator::Fire(const AnimationEvent& event) {
    animationEvent.Invoke(event);
    // Receivers may add or remove components; call a snapshot, by handle.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject()->components()) {
        if (dynamic_cast<AnimationEventReceiver*>(c.get()) != nullptr)
            receivers.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        // An earlier receiver may have destroyed or disabled this one.
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(event);
    }
}

void Animator::Step(float deltaTime) {
    // Held for the step: a handler may swap the controller.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    if (controller == nullptr) return;
    Runtime& rt = runtime_.value;
    const auto* state = controller->FindState(rt.state);
    if (state == nullptr) return;

    float step = deltaTime * speed_ * std::max(0.0f, state->speed);
    // A step of zero, as with a speed of 0, raises no events, but transitions are still considered
    // below.
    if (!std::isfinite(step) || step < 0.0f) step = 0.0f;
    // The step covers from up to but not including to, so an event exactly on the boundary fires
    // in the next step and not twice.
    const float from = rt.stateTime, to = from + step;
    // Stored before any handler runs, so that a Play from a handler is not overwritten afterwards.
    rt.stateTime = to;

    // A copy, since Enter overwrites rt.state and the comparison below needs the old name.
    const std::string entered = rt.state;
    // Events fire in the order they are listed, not by time: with 0.8 listed before 0.2, a step
    // from 0 to 1 raises 0.8 first.
    for (const AnimationEvent& e : state->events) {
        if (state->loop && state->length > 0.0f) {
            // The first repetition not before from. With length 1, an event at 0.25 and a step
            // from 0.9 to 1.3, k is ceil(0.65) = 1, and the event fires at 1.25.
            int k =
                e.time >= from ? 0 : static_cast<int>(std::ceil((from - e.time) / state->length));
            // Bounds the work when a very short loop is crossed by a long step.
            for (int guard = 0; guard < 1000; ++guard, ++k) {
                const float t = e.time + static_cast<float>(k) * state->length;
                if (t >= to) break;
                // Rounding in k can put t just before from, in time an earlier step covered.
                if (t >= from) Fire(e);
            }
        } else if (e.time >= from && e.time < to) {
            Fire(e);
        }
        // A handler that played another state, or switched the animator off, ends this step.
        if (rt.state != entered || !isActiveAndEnabled() || controller_ != controller) return;
    }

    // Counts total time, so in a looping state an exit time of 2 means after two rounds.
    const float normalized = state->length > 0.0f ? rt.stateTime / state->length : 1.0f;
    const auto consider = [&](bool anyState) {
        for (const auto& t : controller->transitions()) {
            if (t.from.empty() != anyState || (!anyState && t.from != rt.state)) continue;
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Only a transition that is taken uses up its triggers; one that fails on another
            // condition leaves them set for later steps.
            for (const auto& c : t.conditions) {
                for (Value& v : values_) {
                    if (v.name == c.parameter && v.type == Type::Trigger) v.b = false;
                }
            }
            // Time left over from this step is not carried into the new state.
            Enter(t.to, 0.0f);
            return true;
        }
        return false;
    };
    // Transitions from any state take precedence over those of the current state, and at most one
    // is taken per step.
    if (!consider(true)) consider(false);
}

void Animator::OnEnable() {
    Register(this, slot_);
    // Enabling restarts the default state, but parameter values, pending triggers included,
    // survive from before.
    if (controller_ != nullptr) Enter(controller_->defaultState(), 0.0f);
}

void Animator::OnDisable() {
    Unregister(slot_);
}
