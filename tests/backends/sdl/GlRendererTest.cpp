// The renderer drawing for real, in-process, through SDL's offscreen driver and Mesa: the pixels
// it writes are read back and checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/backends/sdl/OffscreenWindowTest.h"

namespace {

using GlRendererTest = OffscreenWindowTest;

// The lit face must show the highlight colour itself, without _Color multiplied in: 0.8 times the
// material's highlight of 1.0 would give a red of 204, while 255 is expected and ExpectNear allows
// a difference of 6. The fixture's ambient light is black, so it adds nothing to the unlit face.
TEST_F(GlRendererTest, ToonBandsTakeTheHighlightAndShadowColoursOfMaterialOrBlock) {
    struct Case {
        const char* what;
        bool sunFromBehind;  // true: the quad's face is lit
        bool block;          // a property block sets all three colours
        Color expected;
    };
    const Color mainM(0.8f, 0.2f, 0.2f), highM(1.0f, 0.6f, 0.6f), shadowM(0.3f, 0.05f, 0.1f);
    const Color highB(0.2f, 0.9f, 0.3f), shadowB(0.1f, 0.2f, 0.6f);
    const Case cases[] = {
        {"lit face, material's highlight", true, false, highM},
        {"unlit face, material's shadow", false, false, shadowM},
        {"lit face, block's highlight", true, true, highB},
        {"unlit face, block's shadow", false, true, shadowB},
    };
    for (const Case& c : cases) {
        auto material = std::make_shared<Material>();
        material->SetColor("_Color", mainM);
        material->SetColor("_HColor", highM);
        material->SetColor("_SColor", shadowM);
        MeshRenderer* r = Quad(0.0f, 0.0f, 1.0f, material);
        if (c.block) {
            MaterialPropertyBlock block;
            // The block changes _Color as well, to a grey that must not show up in the result.
            block.SetColor("_Color", Color(0.5f, 0.5f, 0.5f));
            block.SetColor("_HColor", highB);
            block.SetColor("_SColor", shadowB);
            r->SetPropertyBlock(block);
        }
        // At a yaw of 0 the sun shines along +z, the way the camera looks, and so lights the face
        // the camera sees. At 180 it shines back towards the camera and that face is in shadow.
        sun_->transform()->SetEulerAngles({0.0f, c.sunFromBehind ? 0.0f : 180.0f, 0.0f});
        Draw();
        ExpectNear(At(kSize / 2, kSize / 2), c.expected, c.what);
        // The quads of all four cases sit at the same spot, so each one goes before the next is
        // placed.
        Object::Destroy(r->gameObject());
    }
}

// The three quads share the fixture's mesh and one material and differ just in position and
// property block, so neither difference may split the batch. The scene holds nothing else to draw,
// which makes the exact counts possible.
TEST_F(GlRendererTest, RenderersSharingMeshAndMaterialDrawAsOneInstancedCallWithTheirOwnColours) {
    auto material = std::make_shared<Material>();
    const Color colours[] = {Color(1.0f, 0.0f, 0.0f), Color(0.0f, 1.0f, 0.0f),
                             Color(0.0f, 0.0f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        // Centres at -1.2, 0 and 1.2 with a size of 1 leave a gap of 0.2 between neighbours.
        MeshRenderer* r = Quad(-1.2f + 1.2f * static_cast<float>(i), 0.0f, 1.0f, material);
        MaterialPropertyBlock block;
        block.SetColor("_Color", colours[i]);
        // The sun lights these faces, and a lit face shows _HColor, so this is the colour the
        // pixels are checked against.
        block.SetColor("_HColor", colours[i]);
        r->SetPropertyBlock(block);
    }
    Draw();
    EXPECT_EQ(window_.renderStats().batches, 1);
    EXPECT_EQ(window_.renderStats().instances, 3);
    // Left to right on the screen, as placed in the world (+x is right).
    const int y = kSize / 2;
    // With a window of 96 pixels the samples are at x = 28, 48 and 68.
    ExpectNear(At(kSize / 2 - 20, y), colours[0], "left");
    ExpectNear(At(kSize / 2, y), colours[1], "middle");
    ExpectNear(At(kSize / 2 + 20, y), colours[2], "right");
}

// The lit quad is white before fog, so the result is the plain mix of white and the fog colour.
TEST_F(GlRendererTest, FogBlendsDistantSurfacesIntoTheFogColour) {
    auto material = std::make_shared<Material>();
    material->SetColor("_HColor", Color(1.0f, 1.0f, 1.0f));
    Quad(0.0f, 0.0f, 1.0f, material);
    // Fog is a global setting that outlives the test; the fixture's SetUp turns it off again for
    // the next one.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(Color(0.0f, 0.0f, 1.0f));
    // The quad is 5 units away: halfway between start and end.
    RenderSettings::SetFogStartDistance(0.0f);
    // 5 of 10 units gives a fog share of 0.5: red and green fall to 0.5, while blue stays at 1
    // because both colours have it in full.
    RenderSettings::SetFogEndDistance(10.0f);
    Draw();
    ExpectNear(At(kSize / 2, kSize / 2), Color(0.5f, 0.5f, 1.0f), "half fogged");
}

TEST_F(GlRendererTest, InterfaceImagesFillAndTextDrawsInItsColour) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    // The RectTransform goes on here, and the code below fetches it again to set the anchors.
    auto child = [&](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->transform()->SetParent(canvasObject->transform(), false);
        return go;
    };
    // A bar filled from the left to 25 %, over the whole bottom half.
    GameObject* bar = child("Bar");
    auto* barRect = bar->GetComponent<RectTransform>();
    // Anchors count from the bottom left, unlike At, which counts rows from the top. With a size
    // delta of zero the rectangle is exactly the area between its anchors.
    barRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
    barRect->SetSizeDelta({0.0f, 0.0f});
    auto* fill = bar->AddComponent<Image>();
    fill->SetColor(Color(1.0f, 1.0f, 0.0f));
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.25f);
    // A label over the top half.
    GameObject* label = child("Label");
    auto* labelRect = label->GetComponent<RectTransform>();
    labelRect->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
    labelRect->SetSizeDelta({0.0f, 0.0f});
    auto* text = label->AddComponent<Text>();
    text->SetText("HH");
    text->SetFontSize(40);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color(0.0f, 1.0f, 1.0f));
    Draw();

    // Row 72 of 96, the middle of the bottom half. The fill ends at x = 24, so the samples at x =
    // 12 and x = 72 lie well to either side of its edge; the second shows the camera's black
    // background.
    const int bottom = kSize * 3 / 4;
    ExpectNear(At(kSize / 8, bottom), Color(1.0f, 1.0f, 0.0f), "filled part");
    ExpectNear(At(kSize * 3 / 4, bottom), Color(0.0f, 0.0f, 0.0f), "unfilled part");
    int textPixels = 0;
    for (int y = 0; y < kSize / 2; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const WindowPixel p = At(x, y);
            // Counts pixels that are close to full cyan. Glyph edges blended into the black
            // background fall below 200 and are left out.
            textPixels += p.r < 40 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    // A count rather than a fixed pixel, so the check doesn't depend on where exactly the glyphs
    // land.
    EXPECT_GT(textPixels, 40) << "the label's glyphs";
}

}  // namespace
