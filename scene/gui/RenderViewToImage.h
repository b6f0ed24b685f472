#pragma once
// A view's scene drawn off-screen for a printed page: its own OpenGL context
// on an off-screen surface renders into a framebuffer object, as on paper
// (white background, white lines black), at a standard view fitted to the
// picture and centred in it, with the side lengths written beside the
// luminaire in wire-frame mode. The scene gets its panel, viewport, preset,
// zoom and pan back afterwards; the on-screen view is not redrawn.

#include <QImage>
#include <QSize>
#include <cstdint>

#include "scene/SideLengthLabels.h"

namespace zo {

class TOJO;

// The picture of `size`; a null image when no context or framebuffer can be
// made (no OpenGL on the platform), and the scene is left as it was.
QImage RenderViewToImage(TOJO& scene, QSize size, const TCompositionSides& sides, std::int32_t lengthUnitMode,
                         std::int32_t preset = 0);

}  // namespace zo
