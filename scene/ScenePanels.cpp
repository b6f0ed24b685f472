/*
 * Raises a program-wide flag while a guard object lives and clears it afterwards.
 */
#include "scene/ScenePanels.h"

namespace zo {
namespace {

bool painting = false;

}  // namespace

bool IsScenePainting() { return painting; }

TScenePaintGuard::TScenePaintGuard() { painting = true; }
TScenePaintGuard::~TScenePaintGuard() { painting = false; }

}  // namespace zo
