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
};

}  // namespace zo
