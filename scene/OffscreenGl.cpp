/*
 * Creates an EGL pbuffer and a desktop OpenGL context step by step, stopping at the first failure
 * so that ready_ stays false and the destructor frees whatever was made. Once ready, the caller
 * draws with plain GL calls and ReadPixels copies the result out. ReadPixels reads from whichever
 * context is current, so this one must still be current on the calling thread.
 */
#include "scene/OffscreenGl.h"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>

namespace zo {

TOffscreenGl::TOffscreenGl(std::int32_t width, std::int32_t height) : width_(width), height_(height) {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay || width <= 0 || height <= 0) return;
  display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
    // With the handle cleared, DoneCurrent and the destructor make no EGL calls on a display that
    // failed to initialise.
    display_ = EGL_NO_DISPLAY;
    return;
  }
  // EGL starts with OpenGL ES as the bound API, so without this eglCreateContext would not make a
  // desktop OpenGL context.
  if (!eglBindAPI(EGL_OPENGL_API)) return;
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,    8,               EGL_DEPTH_SIZE,      16,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) return;
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
  if (surface_ == EGL_NO_SURFACE) return;
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
  if (context_ == EGL_NO_CONTEXT) return;
  ready_ = MakeCurrent();
}

TOffscreenGl::~TOffscreenGl() {
  if (display_ == EGL_NO_DISPLAY) return;
  // EGL puts off destroying a context that is still current, so it is released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  // The display is one per process and other contexts may still use it, so
  // it stays initialised.
}

bool TOffscreenGl::MakeCurrent() {
  if (context_ == EGL_NO_CONTEXT) return false;
  return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

void TOffscreenGl::DoneCurrent() {
  if (display_ != EGL_NO_DISPLAY) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::uint8_t> TOffscreenGl::ReadPixels() const {
  const auto rowSize = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> bottomUp(rowSize * static_cast<std::size_t>(height_));
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // A failed setup yields zeroed bytes of the full size, not an empty vector.
  if (!ready_) return topDown;
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  for (std::size_t row = 0; row < static_cast<std::size_t>(height_); ++row) {
    // GL returns the bottom row first: with a height of 3, output row 0 comes from row 2.
    const std::size_t from = (static_cast<std::size_t>(height_) - 1 - row) * rowSize;
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(from), rowSize,
                topDown.begin() + static_cast<std::ptrdiff_t>(row * rowSize));
  }
  return topDown;
}

}  // namespace zo
