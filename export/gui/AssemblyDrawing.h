#pragma once
// The drawing of the assembled composition on the assembly sheet: the
// global view's scene rendered off-screen at the global view's preset,
// fitted and centred, with the lengths of the composition's sides, and the
// view given back as it was.

#include <QImage>
#include <cstdint>

#include "scene/SideLengthLabels.h"

namespace zo {

class TOJO;
struct TCompositionScan;

// The sides of the last composition scan as the labels of the drawing want them.
TCompositionSides CompositionSidesOf(const TCompositionScan& scan);

// A picture of twice the sheet's 537 x 409 pixels, for print; null when the
// platform gives no OpenGL (the sheet then prints an empty frame).
QImage RenderAssemblyDrawing(TOJO& globalScene, const TCompositionScan& scan, std::int32_t lengthUnitMode);

}  // namespace zo
