#include <memory>

#include "game/art/Label.h"
#include "game/art/MeshBuilder.h"
#include "game/art/Toon.h"
#include "game/stage_objects/GateVisualController.h"
#include "game/stage_objects/MultiplierGate.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/core/BootService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace {

constexpr const char* kGatePath = "LevelObjects/MultiplierGate";
constexpr const char* kGateID = "MultiplierGate";

// The posts stand a little taller than the trigger; the face fills the space between them from
// just over the road to just under the knobs on top.
constexpr float kPostHeight = 4.0f;
constexpr float kPostRadius = 0.24f;
constexpr float kFootRadius = 0.38f;
constexpr float kFootHeight = 0.22f;
constexpr float kKnobRadius = 0.36f;
constexpr float kFaceBottom = 0.25f;
constexpr float kFaceTop = 3.75f;
constexpr float kFaceDepth = 0.08f;
// A white bar along the face's top edge, post to post, so that the face reads as a panel.
constexpr float kBarThickness = 0.16f;
// The label: about 1.6 units from the top of the digits to the baseline, read from the run
// camera some 20 units away; a little in front of the face so that it draws over it.
constexpr float kLabelHeight = 2.05f;
constexpr float kLabelOffset = -0.12f;
constexpr int kLabelFontSize = 64;
constexpr float kLabelCharacterSize = 0.28f;

// Every gate of a boot shares these, so that gates batch.
struct GateMaterials {
    std::shared_ptr<Material> post = Toon::Make("GatePost", Color::FromBytes(248, 250, 255),
                                                Color::white(), Color::FromBytes(176, 190, 214));
    std::shared_ptr<Material> growthFace =
        Toon::Translucent("GateFaceGrowth", Color(0.1f, 0.47f, 1.0f, 0.62f));
    std::shared_ptr<Material> lossFace =
        Toon::Translucent("GateFaceLoss", Color(1.0f, 0.16f, 0.16f, 0.62f));
};

const std::shared_ptr<Mesh>& PostMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        const Matrix4x4 upright(1.0f);
        AddCylinder(out, upright, kFootRadius, kFootHeight, 20);
        AddCapsule(out, Vector3(0.0f, kFootHeight, 0.0f),
                   Vector3(0.0f, kPostHeight - kKnobRadius, 0.0f), kPostRadius, kPostRadius, 16);
        AddBall(out, Vector3(0.0f, kPostHeight - kKnobRadius, 0.0f), Math::kUp, kKnobRadius, 8, 20);
        return out.Build("GatePost");
    }();
    return mesh;
}

// As wide as a gate of width factor 1: the face is scaled along x with the gate.
const std::shared_ptr<Mesh>& FaceMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        AddBox(out, Matrix4x4(1.0f),
               {GateVisualController::DEFAULT_GATE_SIZE, kFaceTop - kFaceBottom, kFaceDepth},
               {0.0f, (kFaceTop + kFaceBottom) * 0.5f, 0.0f});
        return out.Build("GateFace");
    }();
    return mesh;
}

// Along the top of a face of width factor 1; it stretches with the face.
const std::shared_ptr<Mesh>& BarMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        AddBox(out, Matrix4x4(1.0f),
               {GateVisualController::DEFAULT_GATE_SIZE, kBarThickness, kBarThickness},
               {0.0f, kFaceTop, 0.0f});
        return out.Build("GateBar");
    }();
    return mesh;
}

GameObject* Part(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

GameObject* Model(GameObject* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                  std::shared_ptr<Material> material) {
    GameObject* go = Part(parent, name);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(std::move(material));
    return go;
}

GameObject* BuildGate() {
    const GateMaterials& materials = *BootService<GateMaterials>::Get();
    GameObject* root = GameObject::Create(kGateID);
    auto* gate = root->AddComponent<MultiplierGate>();
    gate->_objectID = kGateID;
    // The crowd's main collider carries a kinematic body, so this trigger needs none of its own;
    // the gate hears the contact on its own object.
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetCenter({0.0f, GateVisualController::GATE_COLLIDER_HEIGHT * 0.5f, 0.0f});

    GameObject* visualObject = Part(root, "GateVisual");
    auto* visual = visualObject->AddComponent<GateVisualController>();
    visual->_leftColum = Model(visualObject, "LeftColum", PostMesh(), materials.post);
    visual->_rightColum = Model(visualObject, "RightColum", PostMesh(), materials.post);
    GameObject* face = Model(visualObject, "MiddleFace", FaceMesh(), materials.growthFace);
    Model(face, "TopBar", BarMesh(), materials.post);
    visual->_middleFace = face;
    visual->_mainGateCollider = trigger;
    visual->_growthFaceMaterial = materials.growthFace;
    visual->_lossFaceMaterial = materials.lossFace;

    GameObject* label = Part(visualObject, "ValueText");
    label->transform()->SetLocalPosition({0.0f, kLabelHeight, kLabelOffset});
    TextMesh* text =
        Label::Add(*label, {.fontSize = kLabelFontSize, .characterSize = kLabelCharacterSize});

    // The template stands as a doubling gate of the default width.
    visual->SetGateSize(gate->GetGateSize());
    visual->_valueText = text;
    visual->SetGateValueText(gate->GetGateType(), gate->GetGateValue());
    return root;
}

}  // namespace

void RegisterGateTemplates() {
    Resources::RegisterTemplateOnce(kGatePath, &BuildGate);
}
