/*
 * Keeps one program-wide pointer, not owned, in a function-local static, so it is ready whenever
 * first used.
 */
#include "photometry/data/ProjectSurfaces.h"

namespace zo {
namespace {

const TProjectSurfaces*& Installed() {
  static const TProjectSurfaces* project = nullptr;
  return project;
}

}  // namespace

void InstallProjectSurfaces(const TProjectSurfaces* project) { Installed() = project; }

const TProjectSurfaces* ProjectSurfaces() { return Installed(); }

}  // namespace zo
