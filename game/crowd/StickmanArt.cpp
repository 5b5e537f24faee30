// Placeholder art: plain boxes and an empty text until the procedural models are built.
#include "game/crowd/StickmanArt.h"

#include <memory>

#include "game/crowd/StickmanMeshAnimator.h"
#include "platform/Mesh.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"

namespace {

GameObject* Child(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(parent.layer());
    go->transform()->SetParent(parent.transform(), false);
    return go;
}

}  // namespace

namespace StickmanArt {

void AddStickmanModel(GameObject& root, bool) {
    GameObject* body = Child(root, "Body");
    auto* filter = body->AddComponent<MeshFilter>(Mesh::CreateBox({0.4f, 1.6f, 0.3f}));
    body->AddComponent<MeshRenderer>(std::make_shared<Material>());
    auto* animator = body->AddComponent<StickmanMeshAnimator>();
    animator->_meshFilter = filter;
    GameObject* bow = Child(*body, "Bow");
    animator->_bowMesh = bow->AddComponent<MeshFilter>(Mesh::CreateBox({0.1f, 0.8f, 0.1f}));
    bow->AddComponent<MeshRenderer>(std::make_shared<Material>());
    bow->SetActive(false);
}

void AddArrowModel(GameObject& root) {
    GameObject* model = Child(root, "Model");
    model->AddComponent<MeshFilter>(Mesh::CreateBox({0.05f, 0.05f, 1.2f}));
    model->AddComponent<MeshRenderer>(std::make_shared<Material>());
}

void AddGrowthEffectModel(GameObject& root) { Child(root, "Particles")->AddComponent<ParticleSystem>(); }
void AddDeathEffectModel(GameObject& root) { Child(root, "Particles")->AddComponent<ParticleSystem>(); }
void AddBloodPoolModel(GameObject& root) { Child(root, "Particles")->AddComponent<ParticleSystem>(); }
void AddNumberEffectModel(GameObject& root) { Child(root, "Text")->AddComponent<TextMesh>(); }

}  // namespace StickmanArt
