// The window backend's developer overlay, in-process on the offscreen driver: ImGui starts only
// for a shown panel, draws over the frame, and keeps what it takes from the game's input.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <string>

#include "platform/devtools/DevPanels.h"
#include "platform/input/Input.h"
#include "tests/backends/sdl/OffscreenWindowTest.h"

namespace {

class DevOverlayTest : public OffscreenWindowTest {
protected:
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        camera_->SetBackgroundColor(Color(1.0f, 0.0f, 0.0f));
    }

    // A panel over the left half of the window: a text field that takes the keyboard, and under
    // it a button about the panel's width from 30 to 70 pixels down.
    int AddPanel() {
        return DevPanels::Add([this] {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(kSize / 2.0f, static_cast<float>(kSize)));
            ImGui::Begin(
                "Test", nullptr,
                ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove);
            if (focusField_) ImGui::SetKeyboardFocusHere();
            focusField_ = false;
            ImGui::InputText("##field", field_, sizeof field_);
            if (ImGui::Button("##button", ImVec2(-1.0f, 40.0f))) ++buttonPresses_;
            ImGui::End();
        });
    }

    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    // A press and release at (x, y) from the top-left; whether the game saw the press.
    bool GameSeesClick(int x, int y) {
        Push(Button(SDL_MOUSEBUTTONDOWN, x, y));
        Draw();
        const bool seen = Input::GetFinger(0) != nullptr;
        Push(Button(SDL_MOUSEBUTTONUP, x, y));
        Draw();
        Draw();
        return seen;
    }

    void ExpectPanelDrawn() {
        EXPECT_TRUE(window_.overlay().started());
        const WindowPixel panel = At(10, 80), game = At(80, 80);
        EXPECT_LT(panel.r, 80) << "the panel's dark background over the red frame";
        EXPECT_GT(game.r, 200) << "the frame beside the panel";
        EXPECT_LT(game.g, 40);
    }

    char field_[32] = {};
    int buttonPresses_ = 0;
    bool focusField_ = false;
};

TEST_F(DevOverlayTest, StartsOnlyForAShownPanelAndDrawsItOverTheFrame) {
    const int id = DevPanels::Add([] { ImGui::Text("never"); }, false);
    Draw();
    EXPECT_FALSE(window_.overlay().started()) << "no panel was shown";
    EXPECT_TRUE(GameSeesClick(10, 50));

    DevPanels::Remove(id);
    AddPanel();
    Draw();
    ExpectPanelDrawn();
}

// The window backend falls back to desktop OpenGL 3.3 core where no ES context can be had; ImGui's
// GL backend built for that draws the same.
class DevOverlayDesktopGlTest : public DevOverlayTest {
protected:
    DevOverlayDesktopGlTest() { openGlEs_ = false; }
};

TEST_F(DevOverlayDesktopGlTest, DrawsOnTheDesktopContextToo) {
    EXPECT_EQ(window_.glVersion().find("OpenGL ES"), std::string::npos) << window_.glVersion();
    AddPanel();
    Draw();
    ExpectPanelDrawn();
}

TEST_F(DevOverlayTest, APressOnAPanelNeverReachesTheGameOneBesideItDoes) {
    const int id = AddPanel();
    Draw();
    EXPECT_FALSE(GameSeesClick(10, 80)) << "on the panel";
    EXPECT_TRUE(GameSeesClick(80, 80)) << "beside it";

    // A press that began in the game keeps its moves and release over the panel.
    Push(Button(SDL_MOUSEBUTTONDOWN, 80, 80));
    Draw();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 80;
    Push(move);
    Push(Button(SDL_MOUSEBUTTONUP, 10, 80));
    Draw();
    ASSERT_NE(Input::GetFinger(0), nullptr);
    EXPECT_TRUE(Input::GetFinger(0)->isUp());
    EXPECT_EQ(Input::GetFinger(0)->screenPosition.x, 10.0f);
    Draw();

    // A hidden panel takes nothing, where it was.
    DevPanels::SetShown(id, false);
    Draw();
    EXPECT_TRUE(GameSeesClick(10, 80));
}

TEST_F(DevOverlayTest, AFingerOnAPanelWorksItsButtonsAndNeverReachesTheGame) {
    AddPanel();
    Draw();
    auto touch = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    // A tap shorter than a frame on the button, and a finger beside the panel at the same time.
    Push(touch(SDL_FINGERDOWN, 7, 0.25f, 0.52f));
    Push(touch(SDL_FINGERUP, 7, 0.25f, 0.52f));
    Push(touch(SDL_FINGERDOWN, 8, 0.8f, 0.5f));
    Draw();
    ASSERT_EQ(Input::touchCount(), 1) << "only the finger beside the panel";
    EXPECT_EQ(Input::fingers()[0].screenPosition.x, kSize * 0.8f);
    Draw();
    Draw();
    EXPECT_EQ(buttonPresses_, 1);

    // A finger held on the panel is the panel's until it lifts, wherever it moves.
    Push(touch(SDL_FINGERDOWN, 9, 0.25f, 0.52f));
    Draw();
    Push(touch(SDL_FINGERMOTION, 9, 0.9f, 0.9f));
    Draw();
    Push(touch(SDL_FINGERUP, 9, 0.9f, 0.9f));
    Draw();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(buttonPresses_, 1) << "released off the button";
}

TEST_F(DevOverlayTest, KeysAndTextGoToAFieldBeingTypedInAndNotToTheGame) {
    AddPanel();
    focusField_ = true;
    Draw();
    Draw();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_q;
    key.key.keysym.scancode = SDL_SCANCODE_Q;
    Push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "q");
    Push(text);
    Draw();
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_EQ(Input::inputString(), "");
    Draw();
    EXPECT_EQ(std::string(field_), "q");
    EXPECT_TRUE(DevPanels::WantsKeyboard());
}

}  // namespace
