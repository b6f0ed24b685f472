/*
 * Keeps one pointer per thread to the bound angle; each binding saves the pointer it replaces, so
 * bindings must end in reverse order of creation.
 */
#include "app/geometry/CompileViewBinding.h"

#include <cmath>

namespace zo {

namespace {

thread_local const double* boundPolarViewAngle = nullptr;

}  // namespace

TCompileViewBinding::TCompileViewBinding(const double& polarViewAngle) : previous_(boundPolarViewAngle) {
  boundPolarViewAngle = &polarViewAngle;
}

TCompileViewBinding::~TCompileViewBinding() { boundPolarViewAngle = previous_; }

bool CurrentViewIsPlan() { return boundPolarViewAngle != nullptr && std::abs(*boundPolarViewAngle) < 1e-5; }

}  // namespace zo
