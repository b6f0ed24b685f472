// Texture upload on a real OpenGL context: an EGL surfaceless context on
// Mesa, no window system needed. Skipped where no such context can be made.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "BmpWriter.h"
#include "SceneFixture.h"
#include "scene/TextureUpload.h"

namespace zo::test {
namespace {

class GlContext {
 public:
  GlContext() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return;
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return;
    if (!eglBindAPI(EGL_OPENGL_API)) return;
    // Surfaceless Mesa offers no configs; a context without one draws into
    // nothing but holds textures, which is all these tests need.
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (context_ == EGL_NO_CONTEXT) return;
    ready_ = eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }
  ~GlContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    eglTerminate(display_);
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool Ready() const { return ready_; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  bool ready_ = false;
};

// The texture image OpenGL holds, read back tightly packed.
std::vector<std::uint8_t> ReadBack(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 3));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

GLint LevelWidth(int level) {
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
  return width;
}

class TextureGlTest : public SceneTest {
 protected:
  void SetUp() override {
    if (!gl.Ready()) GTEST_SKIP() << "no EGL surfaceless OpenGL context";
  }

  GlContext gl;
};

// 127 pixels make rows of 381 bytes padded to 384: read with the wrong row
// length every row after the first would slide.
TEST_F(TextureGlTest, PaddedRowsUploadWithoutDistortion) {
  WriteBmp(folder.path() / "odd.bmp", 127, 6, 24, Pattern);
  const auto bitmap = LoadTextureBitmap(folder.path() / "odd.bmp");
  ASSERT_NE(bitmap, nullptr);
  tj_texture texture;
  TextureSetBitmap(texture, bitmap.get());
  texture.MinFilter = 1;
  texture.MagFilter = 1;
  texture.WrapMode = 2;
  texture.EnvironmentMode = 3;
  ASSERT_TRUE(TextureUpload(texture));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(LevelWidth(0), 127);
  const std::vector<std::uint8_t> pixels = ReadBack(127, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 127; ++x) {
      const std::size_t at = static_cast<std::size_t>((y * 127 + x) * 3);
      ASSERT_EQ((TRgb{pixels[at], pixels[at + 1], pixels[at + 2]}), Pattern(x, y)) << x << "," << y;
    }
  }
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
  EXPECT_EQ(value, GL_CLAMP);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
  EXPECT_EQ(value, GL_REPEAT);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
  EXPECT_EQ(value, GL_REPLACE);
}

// A layer's texture is sent once for a run of faces of that layer, again
// after another layer's, and never for a picture below 8 bits.
TEST_F(TextureGlTest, LayerTexturesAreUploadedOnlyWhenTheBoundPictureChanges) {
  WriteCxf("part", {ExtentsRecord({0, 0, 0}, {1, 1, 1}), LayerRecord(0, "A"), LayerRecord(1, "B"),
                    LayerRecord(2, "C")});
  ASSERT_EQ(scene.AddDrawing(RequestFor("part")), 0);
  WriteBmp(folder.path() / "a.bmp", 16, 16, 24, [](int, int) { return TRgb{200, 0, 0}; });
  WriteBmp(folder.path() / "b.bmp", 8, 8, 24, [](int, int) { return TRgb{0, 200, 0}; });
  WriteBmp(folder.path() / "c.bmp", 8, 8, 4, Pattern);
  scene.LoadLayerTexture(0, 0, "A", Folder() + "a");
  scene.LoadLayerTexture(0, 1, "B", Folder() + "b");
  scene.LoadLayerTexture(0, 2, "C", Folder() + "c");

  ASSERT_TRUE(scene.BindLayerTexture(0, 0));
  // Mipmaps down to 1 x 1 were built for the modulate, nearest-mipmap layer.
  EXPECT_EQ(LevelWidth(4), 1);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, std::vector<std::uint8_t>(12).data());
  ASSERT_TRUE(scene.BindLayerTexture(0, 0));
  EXPECT_EQ(LevelWidth(0), 2);  // not sent again
  ASSERT_TRUE(scene.BindLayerTexture(0, 1));
  EXPECT_EQ(LevelWidth(0), 8);
  EXPECT_EQ(ReadBack(8, 8)[1], 200);
  EXPECT_FALSE(scene.BindLayerTexture(0, 2));
  EXPECT_FALSE(scene.BindLayerTexture(0, 3));
  EXPECT_FALSE(scene.BindLayerTexture(0, 101));
  ASSERT_TRUE(scene.BindLayerTexture(0, 1));
  EXPECT_EQ(LevelWidth(0), 8);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace zo::test
