/*
 * Builds the GL test fixture: an SDL video subsystem, a hidden 1024 x 768 OpenGL window, a Gfx
 * system on that window and a windowed device. The helpers read back the back buffer, make a
 * render target of the window's size, and load texels as a texture. When a piece cannot be had,
 * setup hands over to test::MissingDevice and returns early.
 */
#include "GfxTestSupport.h"
#include "support/MissingDevice.h"

#include <SDL.h>
#include <cstdlib>

namespace gfxtest {

void GlTest::SetUp() {
    // An SDL_VIDEODRIVER already set in the environment wins; otherwise the offscreen driver is
    // requested.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return test::MissingDevice(std::string("no video driver: ") + SDL_GetError());
    }
    Gfx::System::PrepareWindow();
    SDL_Window* window =
        SDL_CreateWindow("gfx test", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return test::MissingDevice(std::string("no OpenGL window: ") + SDL_GetError());
    }
    window_ = window;
    system_ = Gfx::System::Create(reinterpret_cast<Gfx::NativeWindow*>(window));
    ASSERT_TRUE(system_);
    Gfx::Caps caps;
    // A pixel shader major version under 2 is taken as no 3.3 core context.
    if (system_->GetDeviceCaps(caps) != Gfx::kOk || caps.pixelShaderMajor < 2) {
        return test::MissingDevice("no OpenGL 3.3 core context");
    }
    Gfx::PresentParams params;
    params.windowed = true;
    ASSERT_EQ(system_->CreateDevice(Gfx::BehaviourHardwareVertexProcessing, params, device_),
              Gfx::kOk);
}

void GlTest::TearDown() {
    // The device is released before the system that made it, and the window last.
    device_.reset();
    system_.reset();
    if (window_ != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    }
}

std::vector<uint32_t> GlTest::ReadBackBuffer() {
    std::vector<uint32_t> texels;
    EXPECT_EQ(device_->ReadRenderTarget(*device_->BackBuffer(), texels), Gfx::kOk);
    return texels;
}

// The target matches the window's 1024 x 768; the texture comes back through the argument, and its
// level 0 surface is returned, empty if creation failed.
std::shared_ptr<Gfx::Surface> GlTest::Target(std::shared_ptr<Gfx::Texture>& texture) {
    std::shared_ptr<Gfx::Surface> surface;
    EXPECT_EQ(device_->CreateTexture(1024, 768, 1, Gfx::UsageRenderTarget, Gfx::Format::X8R8G8B8,
                                     Gfx::Pool::Default, texture),
              Gfx::kOk);
    if (texture) {
        EXPECT_EQ(texture->GetSurfaceLevel(0, surface), Gfx::kOk);
    }
    return surface;
}

std::shared_ptr<Gfx::Texture> GlTest::MakeTexture(uint32_t width, uint32_t height,
                                                  const std::vector<uint32_t>& texels) {
    const std::string dds = MakeArgbDds(width, height, texels);
    std::shared_ptr<Gfx::Texture> texture;
    EXPECT_EQ(device_->CreateTextureFromFileInMemory(dds.data(), dds.size(), texture), Gfx::kOk);
    return texture;
}

} // namespace gfxtest
