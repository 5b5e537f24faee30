/*
 * Runs the render layer on a headless engine and checks it through counts, batches and logged
 * messages instead of pixels. Most tests put renderers in the scene with one fixture helper, then
 * ask RenderWorld how those objects group into batches, either through Count and ForEachBatch
 * directly or through lastFrame after the harness has stepped. The rest check what feeds that
 * drawing: materials, property blocks, meshes, property ids and fog. Registries and fog settings
 * go back to their starting state on a harness restart, while interned property ids outlive it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderProperty.h"
#include "platform/render/TextMesh.h"

namespace {

// The harness is declared first, so it is constructed before the mesh and material and destroyed
// after them. Both assets belong to the fixture, which is why they can still be used after a test
// restarts the engine.
class RenderTest : public ::testing::Test {
protected:
    EngineHarness h;
    std::shared_ptr<Mesh> body = Mesh::CreateBox();
    std::shared_ptr<Material> stickman = std::make_shared<Material>("Stickfolk/Toon", "Stickman");

    // Null arguments fall back to the fixture's mesh and material, so plain calls give objects
    // that can share a batch. A renderer without a mesh can't be made here, because null means the
    // default; clear its MeshFilter afterwards instead.
    MeshRenderer* Stickman(const Vector3& at = Vector3(0.0f),
                           std::shared_ptr<Material> material = nullptr,
                           std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject* go = GameObject::Create("Stickman");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>(mesh ? mesh : body);
        return go->AddComponent<MeshRenderer>(material ? material : stickman);
    }
};

TEST_F(RenderTest, PropertyBlockOverridesOneRendererAndLeavesTheSharedMaterialAlone) {
    stickman->SetColor("_HColor", Color(0.9f, 0.9f, 0.9f));
    MeshRenderer* a = Stickman();
    MeshRenderer* b = Stickman();

    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::red());
    block.SetColor("_HColor", Color::green());
    a->SetPropertyBlock(block);
    block.SetColor("_Color", Color::blue());  // the renderer kept its own copy

    EXPECT_EQ(a->DrawnColor("_Color"), Color::red());
    EXPECT_EQ(a->DrawnColor("_HColor"), Color::green());
    // The material never had _Color set, so white is the default that an untouched renderer draws
    // with.
    EXPECT_EQ(b->DrawnColor("_Color"), Color::white());
    EXPECT_EQ(stickman->color(), Color::white());
    EXPECT_EQ(stickman->GetColor("_HColor"), Color(0.9f, 0.9f, 0.9f));
    // Overriding through a block makes no material instance: both renderers still point at the
    // same one.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());

    MaterialPropertyBlock read;
    // A value already in the block shows that GetPropertyBlock replaces the contents and does not
    // merge into them.
    read.SetFloat("_Stale", 1.0f);
    a->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), Color::red());
    EXPECT_FALSE(read.HasFloat("_Stale"));

    // Setting an empty block removes the override altogether, so drawing falls back to the
    // material's own values.
    a->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(a->HasPropertyBlock());
    EXPECT_EQ(a->DrawnColor("_Color"), Color::white());
    // Overrides never split a batch: both still draw as one.
    a->SetPropertyBlock(block);
    EXPECT_EQ(RenderWorld::Count(nullptr).batches, 1);
}

TEST_F(RenderTest, MaterialCopiesAndRendererInstancesAreIndependent) {
    stickman->SetColor("_SColor", Color(0.2f, 0.2f, 0.2f));
    // A copy takes over the properties set so far but gets its own id, so later writes to either
    // one don't reach the other.
    Material copy = *stickman;
    copy.SetColor(Color::red());
    EXPECT_NE(copy.id(), stickman->id());
    EXPECT_EQ(stickman->color(), Color::white());
    EXPECT_EQ(copy.GetColor("_SColor"), Color(0.2f, 0.2f, 0.2f));

    MeshRenderer* bridge = Stickman();
    MeshRenderer* other = Stickman();
    // The first call to material() gives this renderer a private instance, which sharedMaterial()
    // returns from then on. Use sharedMaterial() for plain reads, because material() costs the
    // renderer its place in the shared batch.
    std::shared_ptr<Material> own = bridge->material();
    EXPECT_EQ(bridge->material(), own) << "one instance per renderer, made once";
    own->SetColor(Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(stickman->color(), Color::white());
    EXPECT_EQ(other->sharedMaterial(), stickman);
    // Same mesh, but one renderer now uses its own instance and the other the shared material,
    // hence two batches.
    EXPECT_EQ(RenderWorld::Count(nullptr).batches, 2);

    // A clone shares the instance until it asks for its own.
    auto* clone = Object::Instantiate(bridge);
    EXPECT_EQ(clone->sharedMaterial(), own);
    EXPECT_NE(clone->material(), own);
    EXPECT_EQ(bridge->sharedMaterial(), own);
}

TEST_F(RenderTest, MissingMaterialPropertiesWarnAndFallBack) {
    // Reading an unset property returns a fallback, white for a colour and 0 for a float, and logs
    // a message with the property's name.
    EXPECT_EQ(stickman->GetColor("_HColor"), Color::white());
    EXPECT_EQ(stickman->GetFloat("_Glossiness"), 0.0f);
    EXPECT_TRUE(h.Logged("has no colour '_HColor'"));
    EXPECT_TRUE(h.Logged("has no float '_Glossiness'"));
    EXPECT_TRUE(stickman->mainTexture().empty());
    stickman->SetMainTexture("Road_01");
    stickman->SetTextureScale("_MainTex", Vector2(1.0f, 40.0f));
    EXPECT_EQ(stickman->mainTexture(), "Road_01");
    EXPECT_EQ(stickman->GetTextureScale("_MainTex"), Vector2(1.0f, 40.0f));
    EXPECT_TRUE(stickman->HasProperty("_MainTex"));
    // The earlier read of _HColor returned a fallback without storing it, so the property still
    // counts as absent.
    EXPECT_FALSE(stickman->HasProperty("_HColor"));
}

// Stickmen share one mesh and one material however many there are: one instanced draw.
TEST_F(RenderTest, ManyStickmenSharingMeshAndMaterialAreOneBatch) {
    for (int count : {10, 2000}) {
        std::vector<MeshRenderer*> crowd;
        // Spreads the crowd in rows of 40: i = 85 stands at x = 5, z = 2.125. Positions must not
        // affect the batch count.
        for (int i = 0; i < count; ++i)
            crowd.push_back(
                Stickman(Vector3(static_cast<float>(i % 40), 0.0f, static_cast<float>(i) / 40.0f)));
        const RenderStats s = RenderWorld::Count(nullptr);
        EXPECT_EQ(s.renderers, count);
        EXPECT_EQ(s.batches, 1) << count;
        EXPECT_EQ(s.instances, count);
        for (MeshRenderer* r : crowd)
            Object::Destroy(r->gameObject());
        // The step comes before the check that nothing is left. The second round relies on that,
        // since it expects exactly 2000 renderers, not 2010.
        h.Step();
        EXPECT_EQ(RenderWorld::Count(nullptr).renderers, 0);
    }
}

TEST_F(RenderTest, BatchesFollowMeshMaterialAndActivity) {
    auto frame = Mesh::CreateSphere();
    auto enemy = std::make_shared<Material>("Stickfolk/Toon", "Enemy");
    std::vector<MeshRenderer*> crowd;
    for (int i = 0; i < 6; ++i)
        crowd.push_back(Stickman());
    Stickman(Vector3(0.0f), enemy);
    Stickman(Vector3(0.0f), enemy);
    // Eight renderers share one mesh but use two materials, so the material alone splits them.
    EXPECT_EQ(RenderWorld::Count(nullptr).batches, 2);

    // An animation frame swaps the mesh: that stickman moves to the frame's batch.
    crowd[0]->GetComponent<MeshFilter>()->SetSharedMesh(frame);
    std::vector<std::pair<std::string, size_t>> seen;
    std::set<const Renderer*> drawn;
    RenderWorld::ForEachBatch(nullptr, [&](const RenderBatch& b) {
        seen.emplace_back(b.material->name() + "/" + b.mesh->name(), b.instances.size());
        for (const Renderer* r : b.instances) {
            // insert().second is false for a renderer already in the set, so one that appears in
            // two batches fails here.
            EXPECT_TRUE(drawn.insert(r).second) << "drawn once";
            EXPECT_EQ(r->drawnMesh(), b.mesh);
            EXPECT_EQ(r->sharedMaterial().get(), b.material);
        }
    });
    EXPECT_EQ(drawn.size(), 8u);
    // Sorted so that the comparison doesn't depend on the order in which batches are visited.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, size_t>>{
                        {"Enemy/Box", 2}, {"Stickman/Box", 5}, {"Stickman/Sphere", 1}}));

    crowd[1]->gameObject()->SetActive(false);
    crowd[2]->SetEnabled(false);
    crowd[3]->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);  // nothing to draw
    // Of the eight, the inactive and the disabled one drop out of the renderer count, leaving 6.
    // The one without a mesh is still counted as a renderer but yields no instance, leaving 5.
    EXPECT_EQ(RenderWorld::Count(nullptr).renderers, 6);
    EXPECT_EQ(RenderWorld::Count(nullptr).instances, 5);

    // A clone is drawn once it is awake; it starts with its own registration.
    Object::Instantiate(crowd[4]->gameObject());
    EXPECT_EQ(RenderWorld::Count(nullptr).instances, 6);
    crowd[1]->gameObject()->SetActive(true);
    EXPECT_EQ(RenderWorld::Count(nullptr).instances, 7);
}

TEST_F(RenderTest, ExtraMaterialsDrawTheirSubMeshes) {
    auto gate = std::make_shared<Mesh>("Gate");
    gate->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    // The second argument is the sub-mesh index, so each of the two triangles becomes a sub-mesh
    // of its own.
    gate->SetTriangles({0, 1, 2}, 0);
    gate->SetTriangles({1, 3, 2}, 1);
    auto face = std::make_shared<Material>("Stickfolk/Unlit", "Face");
    MeshRenderer* r = Stickman(Vector3(0.0f), nullptr, gate);
    r->SetSharedMaterials({stickman, face, face});  // the third draws the last sub-mesh again
    // A set folds the two identical Face draws into one entry; the instance count below is what
    // shows that both happen.
    std::set<std::pair<std::string, int>> draws;
    RenderWorld::ForEachBatch(nullptr, [&](const RenderBatch& b) {
        for (size_t i = 0; i < b.instances.size(); ++i)
            draws.emplace(b.material->name(), b.subMesh);
    });
    // Material i draws sub-mesh i, held at the last one: 0 draws 0, 1 draws 1, and 2 draws 1
    // again. One renderer therefore gives three instances in two batches.
    EXPECT_EQ(draws, (std::set<std::pair<std::string, int>>{{"Face", 1}, {"Stickman", 0}}));
    EXPECT_EQ(RenderWorld::Count(nullptr).instances, 3);
    EXPECT_EQ(RenderWorld::Count(nullptr).batches, 2);
}

TEST_F(RenderTest, CamerasCullByLayerAndViewAndTheFrameIsCounted) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    Stickman(Vector3(0, 0, 10));
    Stickman(Vector3(0, 0, -10));                            // behind the camera
    Stickman(Vector3(0, 0, 10))->gameObject()->SetLayer(5);  // on a layer it does not see
    // Clears bit 5 and leaves every other layer visible.
    cam->SetCullingMask(~(1 << 5));
    GameObject::Create("GateLabel")->AddComponent<TextMesh>("x2");

    const RenderStats s = RenderWorld::Count(cam);
    EXPECT_EQ(s.instances, 1);
    // Both reasons for not drawing go into the same number: one stickman is behind the camera, the
    // other on the masked layer.
    EXPECT_EQ(s.culled, 2);
    h.Step();
    EXPECT_EQ(RenderWorld::lastFrame().cameras, 1);
    EXPECT_EQ(RenderWorld::lastFrame().instances, 1);
    // Renderers are counted before culling and instances after it; the label is counted under
    // texts, not here.
    EXPECT_EQ(RenderWorld::lastFrame().renderers, 3);
    EXPECT_EQ(RenderWorld::lastFrame().texts, 1);
}

TEST_F(RenderTest, TheRegistryStartsEmptyAfterARestart) {
    Stickman();
    GameObject::Create("cam")->AddComponent<Camera>();
    h.Step();
    EXPECT_EQ(RenderWorld::renderers().size(), 1u);
    h.Restart();
    EXPECT_TRUE(RenderWorld::renderers().empty());
    EXPECT_TRUE(RenderWorld::cameras().empty());
    EXPECT_EQ(RenderWorld::lastFrame(), RenderStats{});
    // No camera exists after the restart, yet the renderer is counted in the frame. A count of 1,
    // not 2, also shows that the earlier stickman is gone.
    Stickman();
    h.Step();
    EXPECT_EQ(RenderWorld::lastFrame().renderers, 1);
}

TEST_F(RenderTest, MeshRefusesBadDataAndKeepsWhatItHad) {
    auto mesh = std::make_shared<Mesh>("Broken");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
    // Each call breaks one rule: index 3 with only three vertices, an index count that is not a
    // multiple of three, and one normal for three vertices. Each is refused whole and logs one
    // message.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    EXPECT_FALSE(mesh->SetNormals({{0, 0, 1}}));
    EXPECT_EQ(mesh->triangles(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(h.CountLogged("Mesh 'Broken'"), 3);

    // Fewer vertices than the triangles use: the triangles go, with an error.
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}});
    // Index 2 no longer has a vertex, so the triangles are dropped. The log is not cleared in
    // between, so the count goes from 3 to 4.
    EXPECT_EQ(mesh->triangleCount(), 0);
    EXPECT_EQ(h.CountLogged("Mesh 'Broken'"), 4);
}

TEST_F(RenderTest, MeshNormalsAndBounds) {
    auto quad = Mesh::CreateQuad(Vector2(2.0f, 4.0f));
    // Taken by value, because RecalculateNormals overwrites the mesh's own list.
    const std::vector<Vector3> given = quad->normals();
    quad->RecalculateNormals();
    EXPECT_EQ(quad->normals(), given) << "the quad faces -z, towards a camera looking along +z";
    EXPECT_EQ(quad->bounds().size(), Vector3(2.0f, 4.0f, 0.0f));

    auto box = Mesh::CreateBox(Vector3(2.0f, 1.0f, 1.0f));
    // The box is centred on the origin, so a vertex position points away from the centre and its
    // dot product with an outward normal is positive: (1, 0.5, 0.5) with (1, 0, 0) gives 1.
    for (size_t i = 0; i < box->vertices().size(); ++i)  // every face's normal points outwards
        EXPECT_GT(glm::dot(box->normals()[i], box->vertices()[i]), 0.0f);
    // A box turned a quarter about y and moved: its world box swaps x and z.
    const Matrix4x4 m =
        glm::translate(Matrix4x4(1.0f), Vector3(5, 0, 0)) * glm::mat4_cast(Math::Euler(0, 90, 0));
    // The matrix product applies the rotation first and the translation second, so the box turns
    // about its own centre: 2 x 1 x 1 becomes 1 x 1 x 2 around x = 5.
    const Bounds world = box->bounds().Transformed(m);
    EXPECT_NEAR(world.center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(world.size().x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.size().z, 2.0f, 1e-5f);
}

TEST_F(RenderTest, PropertyNamesInternToIdsThatNamesAndIdsBothReach) {
    EXPECT_EQ(ShaderProperty::PropertyToID("_Color"), ShaderProperty::kColor);
    EXPECT_EQ(ShaderProperty::PropertyToID("_HColor"), ShaderProperty::kHColor);
    EXPECT_EQ(ShaderProperty::PropertyToID("_SColor"), ShaderProperty::kSColor);
    EXPECT_EQ(ShaderProperty::PropertyToID("_MainTex"), ShaderProperty::kMainTex);
    const int glow = ShaderProperty::PropertyToID("_GlowForInterningTest");
    // Passing a std::string shows that names are matched by their characters, not by the address
    // of a literal.
    EXPECT_EQ(ShaderProperty::PropertyToID(std::string("_GlowForInterningTest")), glow);
    EXPECT_NE(ShaderProperty::PropertyToID("_GlowForInterningTest2"), glow);
    EXPECT_EQ(ShaderProperty::NameOf(glow), "_GlowForInterningTest");
    // An id that was never handed out gives an empty name.
    EXPECT_EQ(ShaderProperty::NameOf(-1), "");
    // Ids must survive a restart, or constants and ids kept by callers would point at other names.
    h.Restart();
    EXPECT_EQ(ShaderProperty::PropertyToID("_GlowForInterningTest"), glow) << "for the process";

    // What is set by name reads by id and the other way round, in materials and blocks alike.
    stickman->SetColor(ShaderProperty::kHColor, Color::green());
    stickman->SetFloat("_GlowForInterningTest", 2.0f);
    EXPECT_EQ(stickman->GetColor("_HColor"), Color::green());
    EXPECT_EQ(stickman->GetFloat(glow), 2.0f);
    EXPECT_TRUE(stickman->HasProperty(glow));
    MaterialPropertyBlock block;
    block.SetColor("_SColor", Color::red());
    EXPECT_TRUE(block.HasColor(ShaderProperty::kSColor));
    EXPECT_EQ(block.colors().front().id, ShaderProperty::kSColor);
    // A missing property's warning names it.
    stickman->GetColor(ShaderProperty::PropertyToID("_RimForInterningTest"));
    EXPECT_TRUE(h.Logged("no colour '_RimForInterningTest'"));
}

TEST_F(RenderTest, FogFactorByMode) {
    struct Case {
        FogMode mode;
        float distance, expected;
    };
    RenderSettings::SetFog(true);
    RenderSettings::SetFogStartDistance(10.0f);
    RenderSettings::SetFogEndDistance(110.0f);
    RenderSettings::SetFogDensity(0.02f);
    // Linear fog goes from 1 at the start to 0 at the end and is clamped outside: at 60 it is (110
    // - 60) / (110 - 10) = 0.5. With density 0.02 at distance 50 the product is 1, and squaring it
    // changes nothing, so both exponential modes expect exp(-1).
    for (const Case& c :
         {Case{FogMode::Linear, 0.0f, 1.0f}, Case{FogMode::Linear, 60.0f, 0.5f},
          Case{FogMode::Linear, 200.0f, 0.0f}, Case{FogMode::Exponential, 50.0f, std::exp(-1.0f)},
          Case{FogMode::ExponentialSquared, 50.0f, std::exp(-1.0f)}}) {
        RenderSettings::SetFogMode(c.mode);
        EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.expected, 1e-6f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
    RenderSettings::SetFogColor(Color::FromBytes(200, 100, 50));
    h.Restart();
    EXPECT_FALSE(RenderSettings::fog()) << "every boot starts from the defaults";
    // With fog off the factor is 1 at any distance, meaning no fog is mixed in.
    EXPECT_EQ(RenderSettings::FogFactor(1000.0f), 1.0f);
    EXPECT_NE(RenderSettings::fogColor(), Color::FromBytes(200, 100, 50));
}

}  // namespace
