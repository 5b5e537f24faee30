#pragma once
// Animators: parameters (triggers, booleans, floats, integers) that game code sets, and an
// optional small state table that turns them into states, timings and animation events.
//
// Guarantees:
// - Every Set/Reset/Play call is recorded (the last kHistory calls, with the frame), so tests and
//   traces can ask what the game asked for whether or not a state table is attached.
// - Without a controller, parameters come into being as they are set and read back as set.
//   With one, only its parameters exist: setting another logs a warning once per name and is
//   otherwise ignored.
// - With a controller, the animator steps once per frame after Update and the routines, by the
//   frame's game time (real time in UnscaledTime mode) times its speed and the state's speed:
//   the state's clock advances, the events whose time falls in the step ([start, end), every
//   loop of a looping state) are delivered, then at most one transition is taken: transitions
//   from any state first, then those of the current state, in the order they were added. A
//   transition is taken when all its conditions hold and, with an exit time, once the state has
//   played that fraction of its length; the triggers it tested are then consumed. A trigger no
//   transition consumes stays set until ResetTrigger, as in the common engines.
// - Entering a state (a transition or Play) starts its clock at 0 (or at Play's normalized time);
//   an event at time 0 fires in the first step in the state.
// - Each time the animator is enabled it starts over in the controller's default state; the
//   parameters keep their values.
// A copy made by Instantiate takes the controller, the speed and the parameter values, and
// starts with an empty record.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/AnimationEvent.h"
#include "platform/render/RenderWorld.h"

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// The state table, an asset shared by every animator that plays it.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct State {
        std::string name;
        float length = 1.0f;  // seconds at speed 1
        bool loop = true;
        float speed = 1.0f;
        std::vector<AnimationEvent> events;
    };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        ConditionMode mode = ConditionMode::If;  // If on a trigger: the trigger is set
        std::string parameter;
        float threshold = 0.0f;
    };
    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;  // normalized time of `from`
    };

    void AddParameter(Parameter parameter);
    void AddParameter(std::string name, AnimatorControllerParameterType type) {
        AddParameter(Parameter{std::move(name), type});
    }
    // The first state added is the default until SetDefaultState names another.
    void AddState(State state);
    void SetDefaultState(std::string name);
    // A transition to or from a state the table lacks is refused with an error.
    bool AddTransition(Transition transition);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::string& defaultState() const { return defaultState_; }
    const State* FindState(std::string_view name) const;
    const Parameter* FindParameter(std::string_view name) const;

private:
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::string defaultState_;
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    static constexpr size_t kHistory = 256;

    struct Call {
        enum class Kind { SetTrigger, ResetTrigger, SetBool, SetFloat, SetInteger, Play };
        Kind kind;
        std::string name;
        float value = 0.0f;  // the bool (0 or 1), float or integer set; Play's normalized time
        int frame = 0;
    };

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator&) = default;

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    // Resets the parameters to the controller's defaults and enters its default state.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    float speed() const { return speed_; }
    void SetSpeed(float speed);
    UpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // Unknown parameters read as false / 0.
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const;

    // Enters a state at once; unknown states (with a controller) log a warning and change
    // nothing. Without a controller the name is only recorded.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    // The current state ("" before there is one) and how much of it has played (1 = once).
    const std::string& currentStateName() const { return runtime_.value.state; }
    float normalizedTime() const;
    bool IsInState(std::string_view name) const { return runtime_.value.state == name; }

    // The recorded calls, oldest first.
    const std::deque<Call>& calls() const { return runtime_.value.calls; }
    // How many recorded calls are of `kind` for `name`.
    int CountCalls(Call::Kind kind, std::string_view name) const;
    void ClearCalls() { runtime_.value.calls.clear(); }

    // Every animation event of the state table, as it fires.
    Event<const AnimationEvent&> animationEvent;

    // Steps the state table by `deltaTime` seconds (before the speeds). The engine calls it
    // every frame for every enabled animator.
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        std::string name;
        AnimatorControllerParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Runtime {
        std::string state;
        float stateTime = 0.0f;  // seconds into the state, at the state's own speed
        std::deque<Call> calls;
        std::vector<std::string> warned;  // unknown names already reported
    };

    Value* Find(std::string_view name, AnimatorControllerParameterType type, const char* what);
    const Value* Find(std::string_view name) const;
    void Record(Call::Kind kind, std::string_view name, float value);
    void ResetParameters();
    void Enter(const std::string& state, float normalizedTime);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void Fire(const AnimationEvent& event);

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;
    UpdateMode updateMode_ = UpdateMode::Normal;
    std::vector<Value> values_;
    detail::PerInstance<Runtime> runtime_;
    detail::ServiceSlot slot_;
};
