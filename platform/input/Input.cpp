/*
 * Gathers injected pointer, key and text changes in a queue and applies them once per input phase
 * to a state the whole game reads. The Inject functions check their arguments and queue the
 * change; Frame clears what lasted one frame, runs the feeds, applies the queue as far as it can
 * and then raises the finger events. The queries only read the result, and answer as if nothing
 * were pressed when there is no state. The phases and key flags set during a frame also decide
 * which injections must wait.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace detail {
namespace {

// One queued change. Which fields count depends on the kind: Down, Move and Up use the position,
// UpHere ignores it, and key and text belong to their own kinds.
struct Injection {
    enum class Kind { Down, Move, Up, UpHere, KeyDown, KeyUp, Text };
    Kind kind;
    int id = 0;
    Vector2 position{0.0f};
    KeyCode key = KeyCode::None;
    std::string text;
};

// The input of one boot: made on first use, thrown away when the engine boots again.
class InputState {
public:
    // Creating the state is what registers Frame with the input phase, so the moment of first use
    // fixes when it is added.
    InputState() { BootService<InputState>::AddSystem(Engine::Phase::Input, &InputState::Frame); }

    void Frame();
    // Only queues; nothing a query can see changes before Frame applies it.
    void Inject(Injection injection) { queue_.push_back(std::move(injection)); }
    // The pointer leads into fingers_, so it must not be kept beyond the next Frame, which erases
    // and adds entries.
    const Finger* FindFinger(int id) const {
        for (const Finger& f : fingers_) {
            if (f.index == id) return &f;
        }
        return nullptr;
    }

    // In the order the fingers went down: new ones are appended, and erasing keeps the order of
    // the rest.
    std::vector<Finger> fingers_;
    // Last position by pointer id. Entries stay after the finger is gone, so a lifted pointer
    // still has a position.
    std::map<int, Vector2> lastSeen_;
    // held_ lasts from press to release; down_ and up_ hold only the changes of the current frame.
    std::bitset<kKeyCodeCount> held_, down_, up_;
    std::string text_;
    Event<const Finger&> onDown_, onUpdate_, onUp_;
    std::vector<std::pair<int, std::function<void()>>> feeds_;
    // Starts at 1, since AddFeed returns 0 for failure.
    int nextFeedId_ = 1;

private:
    // False when the injection has to wait for the next frame.
    bool Apply(const Injection& in);
    Finger* Find(int id) {
        for (Finger& f : fingers_) {
            if (f.index == id) return &f;
        }
        return nullptr;
    }

    // Injections not applied yet, oldest first, including those held back from an earlier frame.
    std::vector<Injection> queue_;
};

using InputService = BootService<InputState>;

// Guards the bitset indexing, which does no range check of its own: 319 passes, while 0 and 320
// are refused.
bool ValidKey(KeyCode key) {
    const int value = static_cast<int>(key);
    return value > 0 && value < kKeyCodeCount;
}

// Frame sets every remaining finger to Stationary and clears down_ and up_ before calling this, so
// Began, Ended or a set flag means a change made in this very frame. Returning false leaves the
// injection queued; true means it is used up, even if it had no effect.
bool InputState::Apply(const Injection& in) {
    switch (in.kind) {
        case Injection::Kind::Down: {
            Finger* f = Find(in.id);
            // The lifted finger is still listed for this frame. Waiting until Frame has erased it
            // keeps two entries from sharing one id.
            if (f != nullptr && f->phase == TouchPhase::Ended) return false;
            if (f != nullptr) {
                if (f->phase == TouchPhase::Began) return false;
                f->screenPosition = in.position;
                return true;
            }
            Finger finger;
            finger.index = in.id;
            finger.phase = TouchPhase::Began;
            // All three positions start equal, so the first frame shows no movement.
            finger.screenPosition = finger.lastScreenPosition = finger.startScreenPosition =
                in.position;
            fingers_.push_back(finger);
            return true;
        }
        case Injection::Kind::Move: {
            Finger* f = Find(in.id);
            if (f == nullptr || f->phase == TouchPhase::Ended) return true;  // not down: dropped
            if (f->phase == TouchPhase::Began) return false;
            f->screenPosition = in.position;
            return true;
        }
        case Injection::Kind::Up:
        case Injection::Kind::UpHere: {
            Finger* f = Find(in.id);
            if (f == nullptr || f->phase == TouchPhase::Ended) return true;
            if (f->phase == TouchPhase::Began) return false;
            // A lift with a position makes its last movement visible in the delta of the Ended
            // frame.
            if (in.kind == Injection::Kind::Up) f->screenPosition = in.position;
            f->phase = TouchPhase::Ended;
            return true;
        }
        case Injection::Kind::KeyDown: {
            const auto k = static_cast<size_t>(in.key);
            // A key released in this frame has to be seen as up before it may go down again.
            if (up_[k]) return false;
            // A repeat for a held key is used up here without setting down_ again.
            if (!held_[k]) {
                held_[k] = true;
                down_[k] = true;
            }
            return true;
        }
        case Injection::Kind::KeyUp: {
            const auto k = static_cast<size_t>(in.key);
            if (down_[k]) return false;
            if (held_[k]) {
                held_[k] = false;
                up_[k] = true;
            }
            return true;
        }
        case Injection::Kind::Text:
            // Several pieces of text arriving in one frame are joined in order.
            text_ += in.text;
            return true;
    }
    return true;
}

void InputState::Frame() {
    // Fingers that went up last frame have had their frame; the rest start this one still.
    std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended; });
    // Done before the queue is applied, so a finger that goes down in this frame begins with age
    // 0.
    for (Finger& f : fingers_) {
        f.lastScreenPosition = f.screenPosition;
        f.phase = TouchPhase::Stationary;
        f.age += Time::unscaledDeltaTime();
    }
    down_.reset();
    up_.reset();
    text_.clear();

    // Working on a copy also means that a feed removed by another one during the loop still gets
    // its call in this frame, and one added runs from the next.
    const auto feeds = feeds_;  // a feed may remove itself
    for (const auto& feed : feeds)
        feed.second();

    size_t applied = 0;
    // Stops at the first injection that has to wait, and all behind it wait too. A down and up
    // queued together take two frames: the first applies the down and refuses the up, the second
    // finds the finger Stationary and lifts it, and the third erases it.
    while (applied < queue_.size() && Apply(queue_[applied]))
        ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));

    for (Finger& f : fingers_) {
        // Compares only the positions at the ends of two frames, so a finger that moves away and
        // back within one stays Stationary. Began and Ended are left as they are.
        if (f.phase == TouchPhase::Stationary && f.screenPosition != f.lastScreenPosition)
            f.phase = TouchPhase::Moved;
        lastSeen_[f.index] = f.screenPosition;
    }

    // Listeners get copies: one of them may inject, or read the state, while others follow.
    const std::vector<Finger> snapshot = fingers_;
    // The queue has been worked through by now, so whatever a listener injects waits for the next
    // frame.
    for (const Finger& f : snapshot) {
        if (f.phase == TouchPhase::Began) onDown_.Invoke(f);
    }
    for (const Finger& f : snapshot)
        onUpdate_.Invoke(f);
    for (const Finger& f : snapshot) {
        if (f.phase == TouchPhase::Ended) onUp_.Invoke(f);
    }
}

void InjectWithState(Injection injection) {
    InputState* s = InputService::Get();
    if (s == nullptr) {
        Debug::LogWarning("Input injected while no engine is running; it is dropped.");
        return;
    }
    s->Inject(std::move(injection));
}

// Returned by reference when there is no state, so these have to outlive the calls.
const std::vector<Finger> kNoFingers;
const std::string kNoText;

Event<const Finger&>& EventOrSpare(Event<const Finger&> InputState::*member) {
    if (InputState* s = InputService::Get()) return s->*member;
    // Without an engine there is nothing to listen to; a fresh spare keeps callers simple.
    Debug::LogWarning(
        "Input: finger events were asked for while no engine is running; "
        "listeners added now are dropped.");
    static Event<const Finger&> spare;
    // The spare is shared by all callers; emptying it on each request keeps listeners from
    // gathering in it.
    spare.RemoveAllListeners();
    return spare;
}

}  // namespace

}  // namespace detail

using detail::InputService;
using detail::InputState;

int Input::AddFeed(std::function<void()> feed) {
    InputState* s = InputService::Get();
    if (s == nullptr) return 0;
    const int id = s->nextFeedId_++;
    s->feeds_.emplace_back(id, std::move(feed));
    return id;
}

void Input::RemoveFeed(int id) {
    if (InputState* s = InputService::Current())
        std::erase_if(s->feeds_, [id](const auto& feed) { return feed.first == id; });
}

void Input::Prepare() {
    InputService::Get();
}

const std::vector<Finger>& Input::fingers() {
    const InputState* s = InputService::Current();
    return s != nullptr ? s->fingers_ : detail::kNoFingers;
}

const Finger* Input::GetFinger(int index) {
    const InputState* s = InputService::Current();
    return s != nullptr ? s->FindFinger(index) : nullptr;
}

// Looks among the listed fingers first, then in the remembered positions. On false, position is
// left as the caller had it.
bool Input::TryGetPointerPosition(int pointerId, Vector2& position) {
    const InputState* s = InputService::Current();
    if (s == nullptr) return false;
    // Every negative id is taken as the mouse, not only -1.
    if (pointerId < 0) pointerId = 0;
    if (const Finger* f = s->FindFinger(pointerId)) {
        position = f->screenPosition;
        return true;
    }
    const auto it = s->lastSeen_.find(pointerId);
    if (it == s->lastSeen_.end()) return false;
    position = it->second;
    return true;
}

// Gives (0, 0) until pointer 0 has been seen in this boot.
Vector2 Input::mousePosition() {
    Vector2 position{0.0f};
    TryGetPointerPosition(0, position);
    return position;
}

bool Input::GetMouseButton(int button) {
    // Finger 0 stays listed in the frame it lifts, so this is still true together with
    // GetMouseButtonUp.
    return button == 0 && GetFinger(0) != nullptr;
}
bool Input::GetMouseButtonDown(int button) {
    const Finger* f = button == 0 ? GetFinger(0) : nullptr;
    return f != nullptr && f->phase == TouchPhase::Began;
}
bool Input::GetMouseButtonUp(int button) {
    const Finger* f = button == 0 ? GetFinger(0) : nullptr;
    return f != nullptr && f->phase == TouchPhase::Ended;
}

// Unlike the mouse button, a key already reads as not held in the frame GetKeyUp reports it.
bool Input::GetKey(KeyCode key) {
    const InputState* s = InputService::Current();
    return s != nullptr && detail::ValidKey(key) && s->held_[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    const InputState* s = InputService::Current();
    return s != nullptr && detail::ValidKey(key) && s->down_[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    const InputState* s = InputService::Current();
    return s != nullptr && detail::ValidKey(key) && s->up_[static_cast<size_t>(key)];
}
bool Input::anyKey() {
    const InputState* s = InputService::Current();
    // Counts fingers as well as keys, those lifted in this frame included.
    return s != nullptr && (s->held_.any() || !s->fingers_.empty());
}
bool Input::anyKeyDown() {
    const InputState* s = InputService::Current();
    if (s == nullptr) return false;
    if (s->down_.any()) return true;
    return std::any_of(s->fingers_.begin(), s->fingers_.end(),
                       [](const Finger& f) { return f.phase == TouchPhase::Began; });
}

const std::string& Input::inputString() {
    const InputState* s = InputService::Current();
    return s != nullptr ? s->text_ : detail::kNoText;
}

Event<const Finger&>& Input::onFingerDown() {
    return detail::EventOrSpare(&InputState::onDown_);
}
Event<const Finger&>& Input::onFingerUpdate() {
    return detail::EventOrSpare(&InputState::onUpdate_);
}
Event<const Finger&>& Input::onFingerUp() {
    return detail::EventOrSpare(&InputState::onUp_);
}

namespace {

// A position that is not finite would make every delta and everything steered by it NaN.
bool FinitePosition(const char* what, int id, Vector2 screenPosition) {
    if (std::isfinite(screenPosition.x) && std::isfinite(screenPosition.y)) return true;
    Debug::LogWarning(std::string("Input: a ") + what + " for pointer " + std::to_string(id) +
                      " at a position that is not finite is dropped.");
    return false;
}

}  // namespace

void Input::InjectPointerDown(int id, Vector2 screenPosition) {
    // Lookups read a negative id as pointer 0, so a finger stored under one could not be found by
    // its own id there.
    if (id < 0) {
        Debug::LogWarning("Input: pointer ids start at 0; a down for pointer " +
                          std::to_string(id) + " is dropped.");
        return;
    }
    if (!FinitePosition("down", id, screenPosition)) return;
    detail::InjectWithState({detail::Injection::Kind::Down, id, screenPosition});
}
void Input::InjectPointerMove(int id, Vector2 screenPosition) {
    if (!FinitePosition("move", id, screenPosition)) return;
    detail::InjectWithState({detail::Injection::Kind::Move, id, screenPosition});
}
void Input::InjectPointerUp(int id) {
    // Needs no check of the id: Apply drops an up for a pointer that is not down.
    detail::InjectWithState({detail::Injection::Kind::UpHere, id});
}
void Input::InjectPointerUp(int id, Vector2 screenPosition) {
    // Lifted where it is, rather than left down for good.
    if (!FinitePosition("up", id, screenPosition)) {
        InjectPointerUp(id);
        return;
    }
    detail::InjectWithState({detail::Injection::Kind::Up, id, screenPosition});
}
void Input::InjectKeyDown(KeyCode key) {
    // Has to be checked here, because Apply uses the key as an index without looking at its range.
    if (!detail::ValidKey(key)) return;
    detail::Injection in{detail::Injection::Kind::KeyDown};
    in.key = key;
    detail::InjectWithState(std::move(in));
}
void Input::InjectKeyUp(KeyCode key) {
    if (!detail::ValidKey(key)) return;
    detail::Injection in{detail::Injection::Kind::KeyUp};
    in.key = key;
    detail::InjectWithState(std::move(in));
}
// The filter goes byte by byte. Bytes of multi-byte UTF-8 characters are 0x80 or above, and the
// unsigned cast keeps them from comparing as negative and being erased.
void Input::InjectText(std::string text) {
    // Control characters arrive as keys; keeping them out of typed text spares every field a
    // filter of its own.
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    // Text made only of control characters leaves nothing to queue.
    if (text.empty()) return;
    detail::Injection in{detail::Injection::Kind::Text};
    in.text = std::move(text);
    detail::InjectWithState(std::move(in));
}
