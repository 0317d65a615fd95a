#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/core/Random.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/MipLevels.h"

namespace eng {
namespace {

using GLMipLevelsTest = testsupport::OffscreenGLTest;

// The renderer makes the levels of power-of-two textures itself; they must be
// the ones the driver's glGenerateMipmap makes, so the picture is the same.
TEST_F(GLMipLevelsTest, LevelsMatchTheDriversGeneratedMipmaps) {
    const int width = 64, height = 16;
    std::vector<std::uint8_t> level(static_cast<std::size_t>(width) * height * 4);
    Random::InitState(7);
    for (auto& byte : level)
        byte = static_cast<std::uint8_t>(Random::Range(0, 256));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    int w = width, h = height;
    for (int index = 1; w > 1 || h > 1; ++index) {
        SCOPED_TRACE(index);
        level = MipLevels::Half(level, w, h);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        std::vector<std::uint8_t> driver(level.size());
        glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, driver.data());
        EXPECT_TRUE(driver == level);
    }
    glDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace eng
