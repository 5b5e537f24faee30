#pragma once
// Where text sits in its rectangle, and how its lines line up: shared by the world's text and the
// interface's.

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

// How lines of different widths line up with each other.
enum class TextAlignment { Left, Center, Right };
