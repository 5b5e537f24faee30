/*
 * Builds the two pad templates in code, a jump pad row and a ranger pad, and registers their
 * builders under their resource paths. Each builder creates a root, hangs its parts under it with
 * Child, gives them triggers with AddTrigger and their looks through PadArt, then stores the parts
 * in the behaviour's fields. Parts meant for copying are left deactivated. The sizes that depend
 * on a stage's record are placeholders here; RangerPad::SetUp sets the real ones.
 */
#include "game/art/Label.h"
#include "game/session/GameConstants.h"
#include "game/stage_objects/JumpPad.h"
#include "game/stage_objects/PadArt.h"
#include "game/stage_objects/RangerPad.h"
#include "game/stage_objects/RangerPadFinishDetector.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "game/stage_objects/WoodenBox.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TextMesh.h"

namespace {

// The part after "LevelObjects/" has to equal the object's identifier, since templates are
// registered under prefix plus identifier.
constexpr const char* JUMP_PAD = "LevelObjects/JumpPad";
constexpr const char* RANGER_PAD = "LevelObjects/RangerPad";

// Each crate stands on its half of the road.
constexpr float kCrateOffset = 2.5f;
// The hit points, on the face of the crate's sign, taller than a stickman.
constexpr float kHPTextSize = 0.34f;
constexpr int kHPTextFontSize = 60;
// The finish detector: this far past the crates, across the whole zone.
constexpr float kFinishDistance = 4.0f;
// Centred 4 units past the crates and 1 unit deep, the trigger covers 3.5 to 4.5 beyond them. On a
// pad 30 units long that is 33.5 to 34.5 from the pad's origin.
constexpr Vector3 kFinishSize{RangerPad::ZONE_WIDTH, 4.0f, 1.0f};

// A new object under `parent`, at the parent's origin until the caller moves it.
GameObject* Child(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    return go;
}

BoxCollider* AddTrigger(GameObject& go, const Vector3& centre, const Vector3& size) {
    auto* trigger = go.AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetCenter(centre);
    trigger->SetSize(size);
    return trigger;
}

GameObject* BuildJumpPad() {
    GameObject* root = GameObject::Create("JumpPad");
    // The pads' triggers belong to this body, so that their contacts reach the row.
    auto* body = root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* row = root->AddComponent<JumpPad>();

    GameObject* pad = Child(*root, "Pad");
    PadArt::DressJumpPad(*pad);
    // Centred half a unit up and 1 unit high, so the trigger rests on the pad's origin plane.
    AddTrigger(*pad, {0.0f, 0.5f, 0.0f}, {PadArt::JUMP_PAD_WIDTH, 1.0f, PadArt::JUMP_PAD_DEPTH});
    pad->SetActive(false);

    row->_padTemplate = pad;
    row->_padSize = PadArt::JUMP_PAD_WIDTH;
    return root;
}

// A crate at `x` across the end part. The trigger and WoodenBox share one object, because
// WoodenBox::Die looks for the collider on its own object.
GameObject* BuildCrate(GameObject& endPart, const char* name, float x) {
    GameObject* crate = Child(endPart, name);
    crate->transform()->SetLocalPosition({x, 0.0f, 0.0f});
    const Vector3 size = PadArt::CRATE_SIZE;
    AddTrigger(*crate, {0.0f, size.y * 0.5f, 0.0f}, size);
    GameObject* model = Child(*crate, "Model");
    PadArt::AddCratePieces(*model);

    GameObject* label = Child(*crate, "HPText");
    label->transform()->SetLocalPosition({0.0f, size.y + PadArt::SIGN_LIFT, 0.0f});
    PadArt::AddCrateSign(*label);
    TextMesh* text =
        Label::Add(*label, {.fontSize = kHPTextFontSize, .characterSize = kHPTextSize});

    auto* box = crate->AddComponent<WoodenBox>();
    box->_model = model;
    box->_HPText = text;
    return crate;
}

GameObject* BuildRangerPad() {
    GameObject* root = GameObject::Create("RangerPad");
    // Arrows that leave this layer's triggers go back to their pool.
    root->SetLayer(GameConstants::Range_PAD_LAYER);
    // One unit deep only until RangerPad::SetUp stretches it to the record's BoxesDistance.
    AddTrigger(*root, {0.0f, 0.0f, 0.5f}, {RangerPad::ZONE_WIDTH, RangerPad::ZONE_HEIGHT, 1.0f});

    GameObject* strip = Child(*root, "Strip");
    PadArt::DressRangerStrip(*strip);
    GameObject* mark = Child(*root, "BowMark");
    PadArt::DressBowMark(*mark);
    // RangerPad::PaintStrip copies this mark and switches on the copies it needs; the template
    // itself stays off.
    mark->SetActive(false);

    // Crates and finish detector share this parent, so SetUp moves them all to the pad's far end
    // with one local position.
    GameObject* endPart = Child(*root, "RangerEndPart");
    GameObject* left = BuildCrate(*endPart, "LeftWoodenBox", -kCrateOffset);
    GameObject* right = BuildCrate(*endPart, "RightWoodenBox", kCrateOffset);
    GameObject* finish = Child(*endPart, "FinishDetector");
    finish->transform()->SetLocalPosition({0.0f, 0.0f, kFinishDistance});
    AddTrigger(*finish, {0.0f, kFinishSize.y * 0.5f, 0.0f}, kFinishSize);
    finish->AddComponent<RangerPadFinishDetector>();

    // RangerPad takes its collider from this same object, and its wake-time check wants a
    // WoodenBox on both crates.
    auto* pad = root->AddComponent<RangerPad>();
    pad->_rangerEndPart = endPart;
    pad->_leftWoodenBox = left;
    pad->_rightWoodenBox = right;
    pad->_strip = strip;
    pad->_markTemplate = mark;
    return root;
}

}  // namespace

void RegisterPadTemplates() {
    Resources::RegisterTemplateOnce(JUMP_PAD, &BuildJumpPad);
    Resources::RegisterTemplateOnce(RANGER_PAD, &BuildRangerPad);
}
