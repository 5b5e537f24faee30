#pragma once
// Scripted input: a JSON file of timed input events played into Input, so that a whole run of the
// game can be driven without a player (`stickfolk --input-script FILE`).
//
// The file is one array of entries, in the order they are played:
//
//   [
//     {"time": 0.5, "type": "down", "x": 540, "y": 600},
//     {"time": 0.6, "type": "move", "fx": 0.65, "fy": 0.3125},
//     {"time": 0.8, "type": "up"},
//     {"time": 1.0, "type": "key", "key": "Escape"},
//     {"time": 1.5, "type": "text", "text": "12"},
//     {"time": 2.0, "type": "click", "path": "Canvas/PlayButton"}
//   ]
//
//   time     seconds of real time since the engine booted (Time::realtimeSinceStartup), or since
//            the scene of the last wait_scene above opened; never less than the entry before
//            (after a wait_scene they start again). An entry plays in the first frame whose real
//            time has reached it, and is seen by the game in that same frame.
//   type     down, move, up         a finger: "finger" (pointer id, default 0, the mouse) at
//                                   "x"/"y" in screen pixels from the bottom left, or "fx"/"fy"
//                                   as fractions of the screen's width/height (each axis either
//                                   way). down and move need a position; up lifts where the
//                                   finger is unless one is given.
//            key_down, key_up, key  "key": a KeyCode name ("Escape", "Space", "A", "Alpha1",
//                                   "F5"); key presses and releases it (down one frame, up the
//                                   next).
//            text                   "text": typed text, UTF-8.
//            click                  "path": an interface object found with GameObject::Find; it
//                                   is tapped with finger 0 at the centre of its rectangle,
//                                   through the event system, so whatever covers it gets the tap.
//                                   A path that finds no active interface object logs an error
//                                   when the entry plays; the rest plays on.
//            wait_scene             "scene": a scene's name. The entries after it wait until that
//                                   scene is the active one, and their times count from the
//                                   frame it was first seen active ("play 0.5 s after the play
//                                   scene opened", whatever the start-up took).
//   comment  any value; ignored.
// Any other member is an error, so that a misspelt one is not silently ignored.
//
// Real time rather than frame numbers: the same script then means the same thing at any --dt and
// in a window at any frame rate, and keeps running while the game is frozen (time scale 0 under
// a popup); headless, real time is the sum of the stepped deltas, so a run is exactly repeatable.
//
// A file that cannot be read, does not parse or has a bad entry logs one error naming the file
// and the entry, and plays nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/MathTypes.h"

class InputScript {
public:
    struct Entry {
        enum class Type { Down, Move, Up, KeyDown, KeyUp, Key, Text, Click, WaitScene };
        double time = 0.0;
        Type type = Type::Down;
        int finger = 0;
        bool hasPosition = false;
        Vector2 position{0.0f};  // pixels, or fractions where the flags say so
        bool fractionX = false, fractionY = false;
        KeyCode key = KeyCode::None;
        std::string text;  // typed text, or the object path of a click
    };

    // Reads and checks a script; false, with the error logged, when anything is wrong.
    static bool Load(const std::string& file, std::vector<Entry>& entries);
    // The same for text already read; `source` names it in errors.
    static bool Parse(std::string_view text, const std::string& source,
                      std::vector<Entry>& entries);

    // Loads a file and plays it in the running engine from the next frame on, in place of any
    // script already playing; false (and nothing played) for a bad file or without an engine.
    static bool Play(const std::string& file);
    static bool Play(std::vector<Entry> entries, std::string source);
    // Whether a script of this boot has entries left to play.
    static bool isPlaying();
    static void Stop();
};
