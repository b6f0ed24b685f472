#pragma once
// The pick of drawing boxes and faces done the long way, as the pick pass
// always did it: every box (last drawing first) and every face of a kind-3
// drawing drawn through OpenGL's selection under consecutive names, and the
// names OpenGL reports. The reference the pick pass is checked against. The
// scene's context must be current.

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "scene/OJO.h"

namespace zo::test {

inline std::vector<std::int32_t> SelectBoxesAndFaces(TOJO& scene, std::int32_t x, std::int32_t y, std::int32_t w,
                                                     std::int32_t h) {
  std::vector<GLuint> buffer(static_cast<std::size_t>(kPickTableSize));
  glSelectBuffer(kPickTableSize, buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  const TViewMatrices view = scene.ViewMatricesFor(true, x, y, w, h);
  const TViewport& viewport = scene.GetViewport();
  glViewport(viewport.OriginX, viewport.OriginY, viewport.Width, viewport.Height);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(view.Projection.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(view.ModelView.data());
  GLuint name = 0;
  for (std::int32_t i = scene.DrawingCount() - 1; i >= 0; --i) {
    TSceneExtents box;
    if (!scene.GetDrawingExtents(i, box)) continue;
    glLoadName(++name);
    TOJO::DrawBox(box.Min, box.Max);
  }
  for (std::int32_t i = 0; i < scene.DrawingCount(); ++i) {
    const tj_drawing* drawing = scene.DrawingAt(i);
    if (drawing == nullptr || drawing->Kind != 3) continue;
    for (const tj_element& element : drawing->Elements) {
      const auto type = static_cast<TCxfRecordType>(element.Type());
      if (!ElementHasPlane(element) || (type != TCxfRecordType::Face && type != TCxfRecordType::FilledFace)) continue;
      glLoadName(++name);
      glBegin(GL_QUADS);
      for (const std::size_t offset : {cxf::kPoint1, cxf::kPoint2, cxf::kPoint3, cxf::kPoint4}) {
        const TPoint3D p = element.Record.GetPoint(offset);
        glVertex3d(p.x, p.y, p.z);
      }
      glEnd();
    }
  }
  const GLint records = glRenderMode(GL_RENDER);
  std::vector<std::int32_t> names;
  for (GLint r = 0; r < records; ++r) names.push_back(static_cast<std::int32_t>(buffer[static_cast<std::size_t>(r) * 4 + 3]));
  return names;
}

}  // namespace zo::test
