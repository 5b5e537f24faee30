// The window backend's input and its particle drawing, in-process on the offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/render/ParticleSystem.h"
#include "tests/backends/sdl/OffscreenWindowTest.h"

namespace {

using SdlBackendTest = OffscreenWindowTest;

// SDL copies the event into its queue, so passing a local is fine; the backend gets it during the
// next Draw. SDL_PushEvent returns 1 on success, and 0 if a filter dropped the event. ASSERT_EQ
// returns from this helper alone, so the calling test carries on after a failure.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Motion and button events use different members of SDL's event union, so the fields are filled in
// according to the type. SDL marks the mouse events it makes out of touches with SDL_TOUCH_MOUSEID
// in `which`.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y counted from the top.
SDL_Event Touch(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The scancode stays zero, so the key has to be recognised by its keycode.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

TEST_F(SdlBackendTest, MouseIsFingerZeroInPixelsFromTheBottomLeftAndTouchesFromTouchAreIgnored) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
    Draw();
    // Two presses were pushed, but the one marked as coming from a touch must not count.
    ASSERT_EQ(Input::touchCount(), 1);
    const Finger* f = Input::GetFinger(0);
    ASSERT_NE(f, nullptr);
    // 20 pixels from the top of a 96 pixel window are 76 from the bottom.
    EXPECT_EQ(f->screenPosition, Vector2(10.0f, static_cast<float>(kSize - 20)));

    Push(Mouse(SDL_MOUSEMOTION, 40, 20));
    Draw();
    ASSERT_NE(Input::GetFinger(0), nullptr);
    // From x = 10 to x = 40, with y unchanged.
    EXPECT_EQ(Input::GetFinger(0)->screenDelta(), Vector2(30.0f, 0.0f));

    Push(Mouse(SDL_MOUSEBUTTONUP, 40, 20));
    Draw();
    ASSERT_NE(Input::GetFinger(0), nullptr);
    EXPECT_TRUE(Input::GetFinger(0)->isUp());
    // The lifted finger is still reported for the frame of its release, and is gone in the one
    // after.
    Draw();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlBackendTest, TouchesTakeTheLowestFreePointerIdsAndKeepThemUntilLifted) {
    Push(Touch(SDL_FINGERDOWN, 700, 0.25f, 0.5f));
    Push(Touch(SDL_FINGERDOWN, 900, 0.75f, 0.25f));
    Draw();
    ASSERT_EQ(Input::touchCount(), 2);
    ASSERT_NE(Input::GetFinger(0), nullptr);
    ASSERT_NE(Input::GetFinger(1), nullptr);
    EXPECT_EQ(Input::GetFinger(0)->screenPosition, Vector2(kSize * 0.25f, kSize * 0.5f));
    // A quarter down from the top is three quarters up from the bottom: y = 72.
    EXPECT_EQ(Input::GetFinger(1)->screenPosition, Vector2(kSize * 0.75f, kSize * 0.75f));

    // The first finger lifts; a new one takes its id while the second keeps its own.
    Push(Touch(SDL_FINGERUP, 700, 0.25f, 0.5f));
    Draw();
    // The first frame reports the lift and this one drops the finger, so id 0 is free when finger
    // 800 comes down.
    Draw();
    Push(Touch(SDL_FINGERDOWN, 800, 0.5f, 0.5f));
    Push(Touch(SDL_FINGERMOTION, 900, 0.5f, 0.25f));
    Draw();
    ASSERT_NE(Input::GetFinger(0), nullptr);
    EXPECT_TRUE(Input::GetFinger(0)->isDown());
    ASSERT_NE(Input::GetFinger(1), nullptr);
    EXPECT_EQ(Input::GetFinger(1)->screenPosition.x, kSize * 0.5f);
}

TEST_F(SdlBackendTest, EscapeAndTheBackKeyAreEscapeAndClosingTheWindowQuits) {
    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Push(Key(SDL_KEYDOWN, back));
        Draw();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << back;
        // Press and release go into separate frames, so that each is seen as a change of its own.
        Push(Key(SDL_KEYUP, back));
        Draw();
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape)) << back;
    }
    // Neither Escape nor the back key may have asked to quit by itself.
    EXPECT_FALSE(Application::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Draw();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlBackendTest, MeshParticlesKeepTheMeshOrientationInsteadOfFacingTheCamera) {
    // A flat square in the x-z plane, as a decal on the road is made: seen edge-on from the
    // camera it covers nothing; a billboard of the same size would fill the middle.
    auto flat = std::make_shared<Mesh>();
    flat->SetVertices(
        {{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}});
    flat->SetTriangles({0, 1, 2, 0, 2, 3});
    struct Case {
        ParticleSystemRenderMode mode;
        bool covered;
    };
    for (const Case c : {Case{ParticleSystemRenderMode::Billboard, true},
                         Case{ParticleSystemRenderMode::Mesh, false}}) {
        GameObject* go = GameObject::Create("Puff");
        go->transform()->SetPosition({0.0f, 0.0f, 5.0f});
        auto* ps = go->AddComponent<ParticleSystem>();
        // Without speed, emission over time or a shape, the single particle from Emit stays at the
        // object's position, in the middle of the view.
        ps->main().startSpeed = 0.0f;
        ps->main().startSize = 2.0f;
        ps->main().startColor = Color(1.0f, 0.0f, 1.0f);
        ps->emission().rateOverTime = 0.0f;
        ps->shape().enabled = false;
        ps->SetRenderMode(c.mode);
        ps->SetMesh(flat);
        ps->Emit(1);
        Draw();
        // Six rows above the centre. The flat square lies at the camera's height, so if its edge
        // left any pixels they would be around the centre row, clear of this sample.
        const WindowPixel p = At(kSize / 2, kSize / 2 - 6);
        EXPECT_EQ(p.r > 200 && p.b > 200, c.covered) << static_cast<int>(c.mode);
        // Removed before the next mode is tried, or the billboard would still cover the sample.
        Object::Destroy(go);
    }
}

}  // namespace
