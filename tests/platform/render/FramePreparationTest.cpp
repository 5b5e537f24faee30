// The world's part of a frame as the window backend gets it, prepared headless.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameDescription.h"
#include "platform/render/InstanceColors.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldPreparer.h"
#include "tests/platform/render/FakeFont.h"

namespace {

// The label is added to a failure of any channel, which tells apart cases checked in a loop.
void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

// Places renderers in front of a default camera and turns the scene into a frame description
// without a window. The harness is declared first because members are initialised in order and the
// camera needs a running engine. The frame is kept between calls to Prepare, so a test that
// prepares twice also checks that old content is cleared.
class FramePreparationTest : public ::testing::Test {
protected:
    EngineHarness h;
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();  // at 0, looking +z
    std::shared_ptr<Mesh> box = Mesh::CreateBox();
    WorldPreparer preparer;
    FrameDescription frame;

    // Without a mesh argument the object uses the shared box. Objects fall into one batch only if
    // they point to the same mesh and material, so tests control batching by what they pass here.
    MeshRenderer* Place(const Vector3& at, std::shared_ptr<Material> material,
                        std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject* go = GameObject::Create("Thing");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>(mesh != nullptr ? mesh : box);
        return go->AddComponent<MeshRenderer>(std::move(material));
    }
    // Without a font no text is laid out, which suits the tests that look at meshes alone.
    void Prepare(const GlyphSource* font = nullptr) { preparer.Prepare(frame, font); }
};

TEST_F(FramePreparationTest, OneBatchPerMeshSubMeshAndMaterialEachWithItsOwnInstances) {
    auto crowd = std::make_shared<Material>();
    auto enemy = std::make_shared<Material>();
    auto glass = std::make_shared<Material>();
    // A render queue of 3000 puts the material among the transparent ones, whose batches have to
    // come after the opaque ones.
    glass->SetRenderQueue(3000);
    // Two sub-meshes over the same four vertices, one triangle each, so that a single renderer can
    // contribute to two batches.
    auto gate = std::make_shared<Mesh>("Gate");
    gate->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    gate->SetTriangles({0, 1, 2}, 0);
    gate->SetTriangles({1, 3, 2}, 1);
    auto ball = Mesh::CreateSphere();

    for (int i = 0; i < 4; ++i)
        Place(Vector3(static_cast<float>(i), 0.0f, 10.0f), crowd);
    Place(Vector3(0.0f, 2.0f, 10.0f), crowd, ball);
    Place(Vector3(1.0f, 2.0f, 10.0f), enemy);
    Place(Vector3(2.0f, 2.0f, 10.0f), enemy);
    Place(Vector3(0.0f, 0.0f, -10.0f), enemy);  // behind the camera: culled
    Place(Vector3(0.0f, -2.0f, 10.0f), glass);
    // Replaces the single material with one for each sub-mesh: sub-mesh 0 is drawn with the first
    // and sub-mesh 1 with the second.
    Place(Vector3(3.0f, -2.0f, 10.0f), crowd, gate)->SetSharedMaterials({crowd, enemy});
    Prepare();

    using Key = std::tuple<const Mesh*, int, const Material*>;
    // Six batches with ten instances in all. The enemy boxes count two and not three because the
    // one at z = -10 is culled, and the gate appears twice, once for each of its sub-meshes.
    const std::map<Key, int> expected = {
        {{box.get(), 0, crowd.get()}, 4},  {{ball.get(), 0, crowd.get()}, 1},
        {{box.get(), 0, enemy.get()}, 2},  {{box.get(), 0, glass.get()}, 1},
        {{gate.get(), 0, crowd.get()}, 1}, {{gate.get(), 1, enemy.get()}, 1}};
    std::map<Key, int> batches;
    ASSERT_EQ(frame.passes.size(), 1u);
    EXPECT_EQ(frame.passes[0].batchCount, frame.batches.size());
    int next = 0;
    bool seenTransparent = false;
    for (const MeshBatch& b : frame.batches) {
        // Inserting a key that is already there returns false, so a group split over two batches
        // fails here even if its counts would add up.
        EXPECT_TRUE(batches.emplace(Key{b.mesh, b.subMesh, b.material}, b.instanceCount).second)
            << "one batch per mesh, sub-mesh and material";
        // Once a transparent batch has been seen, no opaque one may follow.
        EXPECT_FALSE(seenTransparent && !b.transparent) << "opaque batches come first";
        seenTransparent = seenTransparent || b.transparent;
        // Each batch's instances follow the last's, so the buffer is used once through.
        EXPECT_EQ(b.firstInstance, next);
        next += b.instanceCount;
    }
    EXPECT_EQ(batches, expected);
    // The ranges started at 0 and joined without gaps, so this total shows that no instance in the
    // buffer is left without a batch.
    EXPECT_EQ(static_cast<size_t>(next), frame.instances.size());
    EXPECT_TRUE(frame.batches.back().transparent);

    // An instance's rows are its object's transform: the translation in the fourth column.
    const InstanceData& first = frame.instances[0];
    // The checks cover a scale of 1, y = 0 and z = 10, which the four crowd boxes share. The x
    // position is left out, so the order within the batch does not matter.
    EXPECT_EQ(first.rows[0][0], 1.0f);
    EXPECT_EQ(first.rows[1][3], 0.0f);
    EXPECT_EQ(first.rows[2][3], 10.0f);

    // A second frame reuses the description: nothing is left over from the first.
    Prepare();
    // Had the second call appended to the first, the count would be twice as large.
    EXPECT_EQ(frame.instances.size(), static_cast<size_t>(next));
}

// For each colour the order of preference is the property block, then the material's own value,
// then, for the two bands, a colour derived from the main one. The derivation uses the main colour
// that won, so a block that changes only that colour shifts the derived bands with it.
TEST_F(FramePreparationTest, InstanceColoursTakeTheBlockOverTheMaterialAndDeriveTheBandsLeft) {
    const Color main(0.8f, 0.4f, 0.2f), high(1.0f, 0.9f, 0.8f), shadow(0.2f, 0.1f, 0.05f);
    const Color blockMain(0.1f, 0.5f, 0.9f), blockHigh(0.6f, 1.0f, 0.6f);
    const Color blockShadow(0.0f, 0.2f, 0.3f);
    struct Case {
        const char* what;
        bool materialBands;  // the material sets "_HColor" and "_SColor"
        MaterialPropertyBlock block;
        Color main, high, shadow;
    };
    auto block = [](std::initializer_list<std::pair<const char*, Color>> colors) {
        MaterialPropertyBlock b;
        for (const auto& [name, c] : colors)
            b.SetColor(name, c);
        return b;
    };
    // A block that holds no colour must leave all three colours as if there were no block.
    MaterialPropertyBlock onlyFloat;
    onlyFloat.SetFloat("_Glow", 1.0f);
    // Each row gives the inputs, then the three expected colours. The fourth row is the subtle
    // one: the block replaces the main colour, yet bands set on the material stay, because only
    // missing bands are derived.
    const Case cases[] = {
        {"no block, bands derived", false, {}, main, HighlightOf(main), ShadowOf(main)},
        {"no block, material's bands", true, {}, main, high, shadow},
        {"block main re-derives the bands", false, block({{"_Color", blockMain}}), blockMain,
         HighlightOf(blockMain), ShadowOf(blockMain)},
        {"block main keeps the material's own bands", true, block({{"_Color", blockMain}}),
         blockMain, high, shadow},
        {"block main and highlight", false, block({{"_HColor", blockHigh}, {"_Color", blockMain}}),
         blockMain, blockHigh, ShadowOf(blockMain)},
        {"block shadow alone", false, block({{"_SColor", blockShadow}}), main, HighlightOf(main),
         blockShadow},
        {"a block of other values", false, onlyFloat, main, HighlightOf(main), ShadowOf(main)},
    };
    // The order of batches is not part of the test, so each batch is traced back to its case by
    // its material.
    std::map<const Material*, const Case*> byMaterial;
    for (const Case& c : cases) {
        auto m = std::make_shared<Material>();
        m->SetColor(main);
        if (c.materialBands) {
            m->SetColor("_HColor", high);
            m->SetColor("_SColor", shadow);
        }
        // The objects may all stand in one place, since position plays no part in batching. Giving
        // every case its own material is what keeps them in separate batches.
        Place(Vector3(0.0f, 0.0f, 20.0f), m)->SetPropertyBlock(c.block);
        byMaterial[m.get()] = &c;
    }
    Prepare();
    ASSERT_EQ(frame.batches.size(), std::size(cases));
    for (const MeshBatch& b : frame.batches) {
        const Case& c = *byMaterial.at(b.material);
        ASSERT_EQ(b.instanceCount, 1) << c.what;
        const InstanceData& d = frame.instances[static_cast<size_t>(b.firstInstance)];
        ExpectColor(d.main, c.main, c.what);
        ExpectColor(d.high, c.high, c.what);
        ExpectColor(d.shadow, c.shadow, c.what);
    }
    // The derivations: the highlight a third of the way to white, the shadow darker and bluer.
    EXPECT_EQ(HighlightOf(Color(0.0f, 0.0f, 0.0f, 0.5f)), Color(0.35f, 0.35f, 0.35f, 0.5f));
    // White becomes 0.58, 0.6 and 0.7, so blue loses the least. The alpha of 0.5 passes through
    // both derivations unchanged.
    EXPECT_EQ(ShadowOf(Color(1.0f, 1.0f, 1.0f, 0.5f)), Color(0.58f, 0.6f, 0.7f, 0.5f));
}

TEST_F(FramePreparationTest, TexturedBatchesCarryTheirTextureAndItsScaleAndOffset) {
    auto road = std::make_shared<Material>();
    road->SetMainTexture("Road/Meadow");
    road->SetTextureScale("_MainTex", Vector2(1.0f, 8.0f));
    road->SetTextureOffset("_MainTex", Vector2(0.0f, 0.5f));
    Place(Vector3(0.0f, 0.0f, 10.0f), road);
    Place(Vector3(0.0f, 2.0f, 10.0f), std::make_shared<Material>());
    Prepare();
    ASSERT_EQ(frame.batches.size(), 2u);
    for (const MeshBatch& b : frame.batches) {
        if (b.material == road.get()) {
            // Compares pointers: the batch refers to the same texture that looking up the name
            // returns.
            EXPECT_EQ(b.texture, ProceduralTextures::Texture("Road/Meadow"));
            EXPECT_EQ(b.texture->repeat, true);
            // The four numbers are the scale in x and y followed by the offset in x and y.
            EXPECT_EQ(std::vector<float>(b.uvTransform, b.uvTransform + 4),
                      (std::vector<float>{1.0f, 8.0f, 0.0f, 0.5f}));
        } else {
            EXPECT_EQ(b.texture, nullptr) << "untextured: plain white";
            // Without settings of its own a material gets scale 1 and offset 0, which leaves the
            // coordinates as they are.
            EXPECT_EQ(std::vector<float>(b.uvTransform, b.uvTransform + 4),
                      (std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f}));
        }
    }
}

// Text of the fake font ("AB": 18 x 16 pixels of glyphs in a 20 x 20 block) at 0.05 units a
// pixel: a line of the font's own size is a unit high.
TEST_F(FramePreparationTest, WorldTextPutsItsAnchorAtTheObjectAndNeverReadsMirrored) {
    struct Case {
        TextAnchor anchor;
        float yaw;  // 180: the text's front faces away from the camera
        float x0, x1, y0, y1;
    };
    // The block is 1 x 1 units and the glyphs cover 0.9 x 0.8 of it from the top left, because the
    // last advance and the space under the baseline stay empty. The middle anchor shifts that by
    // half a unit: x from -0.5 to 0.4, y from -0.3 to 0.5. The last row repeats the first with the
    // text turned round and expects the same extent.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 0.0f, 0.9f, -0.8f, 0.0f},
        {TextAnchor::MiddleCenter, 0.0f, -0.5f, 0.4f, -0.3f, 0.5f},
        {TextAnchor::LowerRight, 0.0f, -1.0f, -0.1f, 0.2f, 1.0f},
        {TextAnchor::UpperLeft, 180.0f, 0.0f, 0.9f, -0.8f, 0.0f},
    };
    const FakeFont font;
    const Vector3 at(2.0f, 1.0f, 5.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        SCOPED_TRACE(c.yaw);
        GameObject* go = GameObject::Create("Label");
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles({0.0f, c.yaw, 0.0f});
        auto* text = go->AddComponent<TextMesh>("AB");
        text->SetAnchor(c.anchor);
        text->SetColor(Color(1.0f, 0.5f, 0.0f));
        Prepare(&font);
        ASSERT_EQ(frame.quads.size(), 12u) << "two glyphs of six vertices";
        ASSERT_EQ(frame.passes[0].quadVertexCount, 12u);
        EXPECT_EQ(frame.interfaceFirstVertex, 12u) << "the world's quads only";
        // The quads are in world units, so subtracting the object's position gives the extent
        // relative to the anchor.
        const Extent e = Extent::Of(frame.quads);
        EXPECT_NEAR(e.x0 - at.x, c.x0, 1e-5f);
        EXPECT_NEAR(e.x1 - at.x, c.x1, 1e-5f);
        EXPECT_NEAR(e.y0 - at.y, c.y0, 1e-5f);
        EXPECT_NEAR(e.y1 - at.y, c.y1, 1e-5f);
        // Read left to right: the first glyph is the leftmost.
        EXPECT_NEAR(frame.quads[0].x - at.x, c.x0, 1e-5f);
        EXPECT_EQ(frame.quads[0].mode, static_cast<float>(QuadMode::Glyph));
        // A green of 0.5 shows that the text's colour reached the vertices.
        EXPECT_EQ(frame.quads[0].g, 0.5f);
        // The step lets the destruction take effect before the next case. A label left over would
        // bring the next frame to 24 vertices.
        Object::Destroy(go);
        h.Step();
    }
    GameObject::Create("Label")->AddComponent<TextMesh>("AB")->transform()->SetPosition(at);
    Prepare(nullptr);
    EXPECT_TRUE(frame.quads.empty()) << "no font, no text";
}

}  // namespace
