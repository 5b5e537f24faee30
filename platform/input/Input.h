#pragma once
// Fingers, the mouse and keys, as the game reads them during a frame.
//
// Guarantees:
//   - The state changes once per frame, in the input phase, and is the same for everyone during
//     the rest of the frame. Backends and tests only inject; an injection takes effect in the next
//     input phase, in the order injected. An injection that would undo a change already made in
//     that phase (a finger lifting in the frame it went down, a key released in the frame it was
//     pressed, a finger moving in its first frame) waits for the following frame with everything
//     injected after it, so every press is seen for at least one frame and nothing is reordered.
//   - A finger is listed from the frame it went down (phase Began, no movement) to the frame it
//     went up (phase Ended) inclusive; in between it is Moved or Stationary, with its movement
//     since the previous frame as screenDelta().
//   - In each input phase, after the state is updated: onFingerDown for each finger that went
//     down, then onFingerUpdate for every listed finger, then onFingerUp for each finger that went
//     up, each in the order the fingers went down.
//   - The mouse is finger 0: a backend injects the left button and the cursor as pointer 0.
//
// Screen positions are in pixels with the origin at the bottom left, as Screen measures them.
// Everything here lives for one engine boot: a new boot starts with no fingers, no keys held and
// no listeners.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/input/KeyCode.h"
#include "platform/math/MathTypes.h"

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Finger {
    int index = 0;  // the pointer id; 0 is the mouse or the first finger
    TouchPhase phase = TouchPhase::Began;
    Vector2 screenPosition{0.0f};
    Vector2 lastScreenPosition{0.0f};   // at the previous frame (where it went down, at first)
    Vector2 startScreenPosition{0.0f};  // where it went down
    float age = 0.0f;                   // real seconds since it went down

    Vector2 screenDelta() const { return screenPosition - lastScreenPosition; }
    bool isDown() const { return phase == TouchPhase::Began; }
    bool isUp() const { return phase == TouchPhase::Ended; }
};

class Input {
public:
    // Fingers on the screen this frame, those that went up this frame included, in the order they
    // went down.
    static const std::vector<Finger>& fingers();
    static int touchCount() { return static_cast<int>(fingers().size()); }
    // The finger with this pointer id, or null when it is not on the screen this frame.
    static const Finger* GetFinger(int index);
    // Where a pointer is, or was when last seen; -1 is the mouse (pointer 0). False for a pointer
    // never seen in this boot.
    static bool TryGetPointerPosition(int pointerId, Vector2& position);

    // The mouse is pointer 0 (left button); other buttons never read as pressed.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame, UTF-8, control characters left out (keys report those).
    static const std::string& inputString();

    // Subscribe from game code (the crowd's input manager): these events live for one boot.
    static Event<const Finger&>& onFingerDown();
    static Event<const Finger&>& onFingerUpdate();
    static Event<const Finger&>& onFingerUp();

    // For backends and tests. A down for a pointer already down moves it; a move or up for a
    // pointer that is not down is dropped; a key pressed while held is a repeat and is dropped. A
    // position that is not finite is refused with a warning (an up then lifts where it is).
    static void InjectPointerDown(int id, Vector2 screenPosition);
    static void InjectPointerMove(int id, Vector2 screenPosition);
    static void InjectPointerUp(int id);  // where it is
    static void InjectPointerUp(int id, Vector2 screenPosition);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectText(std::string text);

    // Feeds run at the start of every input phase, before injections are applied, so that what
    // they inject is seen in that same frame (the input script player is one). They live for one
    // boot; 0 is never an id, and removing it (or an id gone with its boot) does nothing.
    static int AddFeed(std::function<void()> feed);
    static void RemoveFeed(int id);
    // Makes sure the input state of this boot exists, so that a system added after this call (the
    // UI event system's) runs its input-phase work after the state is updated.
    static void Prepare();
};
