#pragma once
// A small offscreen window (SDL's offscreen driver, Mesa) with the engine booted on it: a camera at
// the origin looking along +z and a sun shining the same way, so that a quad facing the camera is
// fully lit. Frames are stepped by hand and what they drew is read back.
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
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

struct WindowPixel {
    int r, g, b;
};

class OffscreenWindowTest : public ::testing::Test {
protected:
    static constexpr int kSize = 96;

    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver != nullptr) savedDriver_ = driver;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Boot first: the boot drops log listeners of earlier tests' harnesses, which the
        // window's first log line would otherwise reach.
        dataDir_ = std::filesystem::temp_directory_path() / "stickfolk-offscreen-test";
        Engine::Options engine;
        engine.dataDir = dataDir_.string();
        engine.seed = 1u;
        Engine::Boot(window_, engine);
        booted_ = true;
        SdlBackend::Options options;
        options.width = kSize;
        options.height = kSize;
        options.vsync = false;
        options.audio = false;
        options.openGlEs = openGlEs_;
        ASSERT_TRUE(window_.Open(options)) << "no offscreen GL context";
        window_.AttachDevices();

        RenderSettings::SetFog(false);
        RenderSettings::SetAmbientLight(Color(0.0f, 0.0f, 0.0f));
        GameObject* cam = GameObject::Create("Camera");
        camera_ = cam->AddComponent<Camera>();
        camera_->SetClearFlags(CameraClearFlags::SolidColor);
        camera_->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
        sun_ = GameObject::Create("Sun")->AddComponent<Light>();
    }

    void TearDown() override {
        if (booted_) Engine::Shutdown();
        window_.Close();
        std::filesystem::remove_all(dataDir_);
        if (savedDriver_.empty()) {
            ::unsetenv("SDL_VIDEODRIVER");
        } else {
            ::setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
        }
    }

    // A quad of `size` at (x, y, 5) facing the camera.
    MeshRenderer* Quad(float x, float y, float size, std::shared_ptr<Material> material) {
        GameObject* go = GameObject::Create("Quad");
        go->transform()->SetPosition({x, y, 5.0f});
        go->transform()->SetLocalScale(Vector3(size));
        go->AddComponent<MeshFilter>(quad_);
        return go->AddComponent<MeshRenderer>(std::move(material));
    }

    // Runs a frame and reads what it drew.
    void Draw() {
        Engine::Frame(1.0f / 60.0f);
        int w = 0, h = 0;
        ASSERT_TRUE(window_.ReadPixels(pixels_, w, h));
        ASSERT_EQ(w, kSize);
    }

    // WindowPixel at (x, y) from the top-left of the window, as last drawn.
    WindowPixel At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    static void ExpectNear(WindowPixel p, Color c, const char* what) {
        EXPECT_NEAR(p.r, c.r * 255.0f, 6) << what;
        EXPECT_NEAR(p.g, c.g * 255.0f, 6) << what;
        EXPECT_NEAR(p.b, c.b * 255.0f, 6) << what;
    }

    SdlBackend window_;
    std::filesystem::path dataDir_;
    std::string savedDriver_;
    std::vector<unsigned char> pixels_;
    bool booted_ = false;
    bool openGlEs_ = true;  // false: the desktop OpenGL fallback
    Camera* camera_ = nullptr;
    Light* sun_ = nullptr;
    std::shared_ptr<Mesh> quad_ = Mesh::CreateQuad();
};
