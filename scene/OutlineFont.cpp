/*
 * Turns the glyphs of a font file into OpenGL display lists of solid letters. For each character
 * code FreeType walks the outline and calls back into a TOutlineWalk, which gathers contours of
 * straight segments; these are then tessellated into a front and a back face and joined by side
 * walls. The GL calls made by the tessellator callbacks land in the list being compiled, so Build
 * needs a current context and the tessellation must run between glNewList and glEndList.
 */
#include "scene/OutlineFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "platform/Cp1252.h"

namespace zo {
namespace {

constexpr double kExtrusion = 0.05;
constexpr int kCurveSteps = 6;

using TContour = std::vector<std::array<double, 2>>;

// The closed contours of a glyph, curves cut into short segments, in em units.
struct TOutlineWalk {
  std::vector<TContour> Contours;
  double Scale = 1;
  // The last point added. FreeType passes only the control and end points of a segment, so curves
  // take their start from here.
  std::array<double, 2> Pen{};

  std::array<double, 2> At(const FT_Vector* v) const { return {v->x * Scale, v->y * Scale}; }
  void LineTo(const std::array<double, 2>& p) {
    Contours.back().push_back(p);
    Pen = p;
  }
};

// Opens a new contour, which the other callbacks then extend. Like them it returns 0, as any other
// value would make FreeType stop the walk.
int MoveTo(const FT_Vector* to, void* user) {
  auto& walk = *static_cast<TOutlineWalk*>(user);
  walk.Contours.emplace_back();
  walk.LineTo(walk.At(to));
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto& walk = *static_cast<TOutlineWalk*>(user);
  walk.LineTo(walk.At(to));
  return 0;
}

// Samples the quadratic Bezier at t = 1/6 to 6/6. The start point is already in the contour, and t
// = 1 lands on the end point. From (0,0) with control (1,2) to (2,0), k = 3 gives weights 0.25,
// 0.5, 0.25 and the point (1,1).
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& walk = *static_cast<TOutlineWalk*>(user);
  const auto p0 = walk.Pen, p1 = walk.At(control), p2 = walk.At(to);
  for (int k = 1; k <= kCurveSteps; ++k) {
    const double t = static_cast<double>(k) / kCurveSteps, u = 1 - t;
    walk.LineTo({u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]});
  }
  return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
  auto& walk = *static_cast<TOutlineWalk*>(user);
  // The start is copied because each LineTo below moves Pen.
  const auto p0 = walk.Pen, p1 = walk.At(control1), p2 = walk.At(control2), p3 = walk.At(to);
  for (int k = 1; k <= kCurveSteps; ++k) {
    const double t = static_cast<double>(k) / kCurveSteps, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    walk.LineTo({a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]});
  }
  return 0;
}

// Vertices the tessellator makes where contours cross live until the glyph
// is compiled.
struct TTessellation {
  // A deque keeps its elements in place as it grows; the tessellator holds pointers to earlier
  // entries, which a growing vector would leave dangling.
  std::deque<std::array<double, 3>> Extra;
};

void TessBegin(GLenum type) { glBegin(type); }
void TessVertex(void* data) { glVertex3dv(static_cast<const double*>(data)); }
void TessEnd() { glEnd(); }
// Called where contours cross or points merge. The new vertex has the same three-double layout as
// the contour points, so TessVertex can draw either kind.
void TessCombine(const GLdouble coords[3], void* /*neighbours*/[4], const GLfloat /*weights*/[4], void** out,
                 void* user) {
  auto& tessellation = *static_cast<TTessellation*>(user);
  tessellation.Extra.push_back({coords[0], coords[1], coords[2]});
  *out = tessellation.Extra.back().data();
}

template <typename F>
_GLUfuncptr Callback(F* function) {
  return reinterpret_cast<_GLUfuncptr>(reinterpret_cast<void (*)()>(function));
}

struct TTessDeleter {
  void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};

// Draws one flat face at depth z, facing along normalZ.
void FillContours(GLUtesselator* tess, const std::vector<TContour>& contours, double z, double normalZ) {
  // The tessellator keeps pointers to these points until gluTessEndPolygon, so all lists are
  // filled before the first pointer is handed over.
  std::vector<std::vector<std::array<double, 3>>> points;
  for (const TContour& contour : contours) {
    auto& list = points.emplace_back();
    for (const auto& p : contour) list.push_back({p[0], p[1], z});
  }
  TTessellation tessellation;
  glNormal3d(0, 0, normalZ);
  // Giving the normal fixes the projection plane and the orientation of the triangles:
  // counter-clockwise seen from the side it points to.
  gluTessNormal(tess, 0, 0, normalZ);
  gluTessBeginPolygon(tess, &tessellation);
  for (auto& contour : points) {
    gluTessBeginContour(tess);
    for (auto& p : contour) gluTessVertex(tess, p.data(), p.data());
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
}

void Sides(const std::vector<TContour>& contours) {
  for (const TContour& contour : contours) {
    if (contour.size() < 2) continue;
    glBegin(GL_QUAD_STRIP);
    // Runs one step past the last point, and the modulo brings it back to point 0, which closes
    // the wall. A contour of 4 points emits 5 vertex pairs, so 4 quads.
    for (std::size_t k = 0; k <= contour.size(); ++k) {
      const auto& p = contour[k % contour.size()];
      const auto& q = contour[(k + 1) % contour.size()];
      glNormal3d(q[1] - p[1], p[0] - q[0], 0);
      glVertex3d(p[0], p[1], 0);
      glVertex3d(p[0], p[1], -kExtrusion);
    }
    glEnd();
  }
}

}  // namespace

std::string DefaultOutlineFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// Once built, further calls return true without looking at fontFile, so another font needs Forget
// first. Each failure returns before the first list is compiled.
bool TOutlineFont::Build(const std::string& fontFile) {
  if (built_) return true;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  // The owners are destroyed in reverse order, so the face goes before the library it belongs to.
  const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libraryOwner(library, &FT_Done_FreeType);
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) return false;
  const std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceOwner(face, &FT_Done_Face);
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
  const std::unique_ptr<GLUtesselator, TTessDeleter> tess(gluNewTess());
  if (!tess) return false;
  gluTessCallback(tess.get(), GLU_TESS_BEGIN, Callback(&TessBegin));
  gluTessCallback(tess.get(), GLU_TESS_VERTEX, Callback(&TessVertex));
  gluTessCallback(tess.get(), GLU_TESS_END, Callback(&TessEnd));
  gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, Callback(&TessCombine));
  // Overlapping contours of the same direction merge into one filled shape, while an inner contour
  // of opposite direction stays a hole.
  gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  const FT_Outline_Funcs funcs{&MoveTo, &LineTo, &ConicTo, &CubicTo, 0, 0};
  const double scale = 1.0 / face->units_per_EM;
  for (int code = 0; code < kOutlineFontGlyphs; ++code) {
    const std::u16string unit = Utf8ToUtf16(Cp1252ToUtf8(std::string(1, static_cast<char>(code))));
    TOutlineWalk walk;
    walk.Scale = scale;
    double advance = 0;
    // FT_LOAD_NO_SCALE keeps outline and advance in font units, which scale turns into ems: with
    // 2048 units per em, an advance of 1024 becomes 0.5.
    if (!unit.empty() && FT_Load_Char(face, unit[0], FT_LOAD_NO_SCALE) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk);
      advance = face->glyph->advance.x * scale;
    }
    // A code without a usable glyph still gets a list, so listBase + code stays valid for the
    // whole range.
    glNewList(static_cast<GLuint>(kOutlineFontListBase + code), GL_COMPILE);
    if (!walk.Contours.empty()) {
      FillContours(tess.get(), walk.Contours, 0, 1);
      FillContours(tess.get(), walk.Contours, -kExtrusion, -1);
      Sides(walk.Contours);
    }
    // Stays on the current matrix after the list ends, so the next character called starts where
    // this one stops.
    glTranslated(advance, 0, 0);
    glEndList();
  }
  built_ = true;
  return true;
}

}  // namespace zo
