#pragma once
// What a scene asks of the panels that show it. The view navigation panel
// that owns the scene and the OpenGL panel it is drawn on implement these;
// a scene without them (tests, command-line drivers) simply skips the calls.

namespace zo {

// The buttons of the owner panel that show the render mode.
enum class TSceneModeButton { Wire, Shaded, Textured };

class TSceneOwner {
 public:
  virtual ~TSceneOwner() = default;
  // Puts the mode's button down.
  virtual void SetModeButtonDown(TSceneModeButton button) = 0;
  // Starts or stops the 100 ms timer that calls TOJO::AnimationTimerEvent on
  // the main thread.
  virtual void SetAnimationTimer(bool enabled) = 0;
};

class TSceneGlPanel {
 public:
  virtual ~TSceneGlPanel() = default;
  // Asks for a repaint.
  virtual void Invalidate() = 0;
  // Whether the form that holds the panel is the active window.
  virtual bool IsFormActive() const = 0;
  // Makes the panel's rendering context current; false when it cannot.
  virtual bool MakeCurrent() = 0;
  // Leaves no context current.
  virtual void DoneCurrent() = 0;
};

// Set while any panel paints or a pick pass runs: a paint or pick asked for
// meanwhile is dropped, not queued. One flag for the whole program.
bool IsScenePainting();

class TScenePaintGuard {
 public:
  TScenePaintGuard();
  ~TScenePaintGuard();
  TScenePaintGuard(const TScenePaintGuard&) = delete;
  TScenePaintGuard& operator=(const TScenePaintGuard&) = delete;
};

}  // namespace zo
