#pragma once
// `--stickmen N`: N extra stickmen standing in a block on the road just ahead of the player's
// crowd, for measuring the renderer. They are copies of one stickman model, so they share its
// mesh and material the way the crowd's pooled stickmen do, and have no behaviour of their own.
class StressCrowd {
public:
    // Places them once the play scene has its crowd; answers whether they are placed.
    static bool Place(int count);
};
