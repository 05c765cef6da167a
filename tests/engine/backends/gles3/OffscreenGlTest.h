#pragma once

#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/sdl/GlWindow.h"
#include "engine/base/Clock.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace sb {

// One offscreen GL ES 3 context per test suite (SDL's offscreen driver on Mesa), and a fresh backend
// and scene for every test.
class OffscreenGlTest : public testing::Test {
protected:
    static constexpr int Width = 540, Height = 960;

    static void SetUpTestSuite() {
        WindowSettings settings;
        settings.width = Width;
        settings.height = Height;
        settings.offscreen = true;
        window = GlWindow::Open(settings, openError).release();
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(window, nullptr) << "no GL ES 3 context offscreen: " << openError;
        Screen::SetSize(Width, Height);
        backend = std::make_shared<GlBackend>(std::filesystem::path(SB_CONTENT_DIR) / "shaders");
        ASSERT_TRUE(backend->Ready()) << backend->Error();
        backend->SetTargetSize(Width, Height);
        RegisterRenderTypes();
    }
    void TearDown() override {
        if (RenderSystem* rs = scene.FindSystem<RenderSystem>())
            rs->SetBackend(nullptr);
        backend.reset();
    }

    static inline GlWindow* window = nullptr;
    static inline std::string openError;
    ManualClock clock;
    // Declared after the clock it points to, so it is destroyed first.
    Scene scene{&clock};
    std::shared_ptr<GlBackend> backend;
};

// A read-back pixel against the colour expected there; alpha only where the picture keeps it.
inline void ExpectColorNear(const Color& got, const Color& want, float eps, const std::string& what,
                            bool withAlpha = false) {
    EXPECT_NEAR(got.r, want.r, eps) << what;
    EXPECT_NEAR(got.g, want.g, eps) << what;
    EXPECT_NEAR(got.b, want.b, eps) << what;
    if (withAlpha) {
        EXPECT_NEAR(got.a, want.a, eps) << what;
    }
}

} // namespace sb
