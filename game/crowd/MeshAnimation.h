#pragma once
// One named animation of a stickman: prepared meshes, one per frame, shared by every stickman.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

enum class AnimationList : int32_t {
    Idle = 0,
    IdleBow = 1,
    Running = 2,
    RunningBow = 3,
    AttackPunch = 4,
    AttackKick = 5,
    BossHit = 6
};

struct MeshAnimation {
    AnimationList Name = AnimationList::Idle;
    std::vector<std::shared_ptr<Mesh>> Meshes;
    float Speed = 1.0f;  // frame-time multiplier
};
