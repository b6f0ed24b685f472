#pragma once
// An OpenGL context that draws into an off-screen buffer of a fixed size: an
// EGL pbuffer on Mesa's surfaceless platform, so no window system is needed.
// It stands for a GL panel where a scene is rendered without a window (the
// command-line renderer, tests, benchmarks).

#include <EGL/egl.h>

#include <cstdint>
#include <vector>

#include "scene/ScenePanels.h"

namespace zo {

class TOffscreenGl : public TSceneGlPanel {
 public:
  // The context is current after a successful construction.
  TOffscreenGl(std::int32_t width, std::int32_t height);
  ~TOffscreenGl() override;
  TOffscreenGl(const TOffscreenGl&) = delete;
  TOffscreenGl& operator=(const TOffscreenGl&) = delete;

  bool Ready() const { return ready_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // The colour buffer as red, green, blue, alpha bytes, rows from the top.
  std::vector<std::uint8_t> ReadPixels() const;

  void Invalidate() override { ++invalidations_; }
  bool IsFormActive() const override { return active_; }
  bool MakeCurrent() override;
  void DoneCurrent() override;

  void SetFormActive(bool active) { active_ = active; }
  std::int32_t Invalidations() const { return invalidations_; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLSurface surface_ = EGL_NO_SURFACE;
  EGLContext context_ = EGL_NO_CONTEXT;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  bool ready_ = false;
  bool active_ = true;
  std::int32_t invalidations_ = 0;
};

}  // namespace zo
