#pragma once
// One reader per DXF entity kind. Each is called right after the code-0 group
// that names the entity, reads its groups into plain values and hands the
// code-0 group that follows back through the push-back slot. Groups a reader
// does not know are reported with its label and passed over.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/geometry/Point3D.h"
#include "drawing/DxfGroupReader.h"
#include "drawing/DxfTables.h"

namespace zo {

inline constexpr TPoint3D kDefaultExtrusion{0.0, 0.0, 1.0};

// What every entity takes from its layer (group 8) and its own groups 62, 6
// and 67. An entity without a layer group keeps these defaults: colour by
// block, line type 1, no layer of the table, model space.
struct TDxfCommonProps {
  std::int32_t Colour = 0;
  std::int32_t LineType = 1;
  std::int32_t LayerIndex = -1;
  bool Frozen = false;
  std::int32_t Space = 0;  // 1 is paper space
};

struct TDxfPointData {
  TPoint3D Point;
  double Thickness = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;
};

struct TDxfLineData {
  TPoint3D Start;
  TPoint3D End;
  double Thickness = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;
};

struct TDxf3DLineData {
  TPoint3D Start;
  TPoint3D End;
  TDxfCommonProps Common;
};

struct TDxfArcData {
  TPoint3D Centre;
  double Radius = 0;
  double StartAngle = 0;  // degrees
  double EndAngle = 0;
  double Thickness = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;
};

struct TDxfCircleData {
  TPoint3D Centre;
  double Radius = 0;
  double Thickness = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;
};

struct TDxfEllipseData {
  TPoint3D Centre;
  TPoint3D MajorAxisEnd;  // relative to the centre
  double Ratio = 0;       // minor to major axis
  double StartParameter = 0;  // radians
  double EndParameter = 0;
  double Thickness = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;
};

struct TDxfTextData {
  std::string Text;
  TPoint3D Insertion;
  double Rotation = 0;  // degrees
  double Height = 0;
  double Thickness = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;  // its line type is not read
  std::int32_t HorizontalJustification = 0;
  TPoint3D Alignment;
  double WidthFactor = 1.0;
};

struct TDxfAttDefData {
  std::string DefaultValue;
  std::string Prompt;
  std::string Tag;
  std::int32_t Flags = 0;
  TPoint3D Insertion;
  double Rotation = 0;
  double Height = 0;
  double Thickness = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;  // its line type is not read
};

struct TDxfTraceData {
  std::array<TPoint3D, 4> Corners;
  double Thickness = 0;
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;
};

struct TDxf3DFaceData {
  std::array<TPoint3D, 4> Corners;
  std::int32_t EdgeFlags = 0;  // invisible edges
  TDxfCommonProps Common;
};

struct TDxfInsertData {
  std::string BlockName;
  TPoint3D Insertion;
  double ScaleX = 1.0;
  double ScaleY = 1.0;
  double ScaleZ = 1.0;
  double Rotation = 0;  // degrees
  TPoint3D Extrusion = kDefaultExtrusion;
  TDxfCommonProps Common;
};

// Groups base, base + 10 and base + 20 as x, y and z of a point (base 10, 11,
// ...); false for any other group. The polyline readers use them too.
bool ReadPointGroup(std::int32_t code, std::int32_t base, const TDxfValue& value, TPoint3D& point);
// Groups 210, 220 and 230.
bool ReadExtrusionGroup(std::int32_t code, const TDxfValue& value, TPoint3D& extrusion);

void leggi_point(TDxfGroupReader& reader, const TDxfTables& tables, TDxfPointData& point);
void leggi_line(TDxfGroupReader& reader, const TDxfTables& tables, TDxfLineData& line);
void leggi_3dline(TDxfGroupReader& reader, const TDxfTables& tables, TDxf3DLineData& line);
void leggi_arc(TDxfGroupReader& reader, const TDxfTables& tables, TDxfArcData& arc);
void leggi_circle(TDxfGroupReader& reader, const TDxfTables& tables, TDxfCircleData& circle);
void leggi_ellipse(TDxfGroupReader& reader, const TDxfTables& tables, TDxfEllipseData& ellipse);
// TEXT, and ATTRIB inside blocks.
void leggi_text(TDxfGroupReader& reader, const TDxfTables& tables, TDxfTextData& text);
// ATTDEF, and ATTRIB in the entity section.
void leggi_attdef(TDxfGroupReader& reader, const TDxfTables& tables, TDxfAttDefData& attDef);
// TRACE and SOLID.
void leggi_trace(TDxfGroupReader& reader, const TDxfTables& tables, TDxfTraceData& trace);
void leggi_3dface(TDxfGroupReader& reader, const TDxfTables& tables, TDxf3DFaceData& face);
void leggi_insert(TDxfGroupReader& reader, const TDxfTables& tables, TDxfInsertData& insert);

}  // namespace zo
