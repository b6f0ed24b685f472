#pragma once
// The one thing the geometry routines need of the drawing compile in progress:
// the polar angle of its view. The drawing compiler binds it for the duration
// of a compile; bindings nest and each restores the one before it.

namespace zo {

class TCompileViewBinding {
 public:
  // `polarViewAngle` must outlive the binding; it is read, never written.
  explicit TCompileViewBinding(const double& polarViewAngle);
  ~TCompileViewBinding();

  TCompileViewBinding(const TCompileViewBinding&) = delete;
  TCompileViewBinding& operator=(const TCompileViewBinding&) = delete;

 private:
  const double* previous_;
};

// True when the view of the compile in progress looks along Z (|polar angle|
// below 1e-5); false when no compile view is bound.
bool CurrentViewIsPlan();

}  // namespace zo
