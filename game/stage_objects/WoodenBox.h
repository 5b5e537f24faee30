#pragma once
// A wooden crate at the end of a ranger pad, with its hit points floating over it.
//
// Its trigger tests whatever enters it three times, independently: a player arrow costs the box
// a hit point and goes back to its pool; a player stickman costs it a hit point and dies; the
// player crowd's main collider slows the crowd to a push and takes its bows away. At no hit
// points the crate bursts: its planks jump out and tumble to the ground, where they stay, the
// number and the trigger go, and the ranger pad it stands in lets the crowd run on.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

class WoodenBox : public Component {
public:
    // More than this would not fit over the crate, and no crowd breaks it.
    // The planks land this far from where they stood at most.
    static constexpr float PIECE_SCATTER = 2.0f;
    static constexpr float PIECE_MIN_POWER = 1.0f;
    static constexpr float PIECE_MAX_POWER = 2.0f;
    static constexpr float PIECE_MIN_TIME = 0.5f;
    static constexpr float PIECE_MAX_TIME = 0.8f;
    // The burst crate keeps its behaviour this long, then only its planks remain.
    static constexpr float REMOVE_DELAY = 2.0f;

    int _HP = 0;
    Ref<GameObject> _model;
    Ref<TextMesh> _HPText;
    std::vector<Ref<MeshRenderer>> _meshes;
    bool _isDead = false;

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

    void SetUp(int HP);
    void GetHit();

private:
    void Die();
    void ScatterPiece(Transform* piece) const;
};
