#pragma once
// The stored form of the entities of a DXF block, kept between reading the
// BLOCKS section and drawing each insertion of the block.

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "app/geometry/Point3D.h"
#include "drawing/DxfEntityReaders.h"

namespace zo {

enum class TDxfEntityKind : std::int32_t {
  None = 0,  // a record no storer filled
  Line = 1,
  Arc = 2,
  Circle = 3,
  PolylineVertex = 4,
  Trace = 5,
  Solid = 6,
  Text = 7,  // TEXT or ATTRIB
  Insert = 8,
  PolylineLastVertex = 9,
  Face3D = 10,
  Line3D = 11,
  Point = 12,
  LwPolylineVertex = 13,
  LwPolylineEnd = 14,
  Ellipse = 15,
};

struct TDxfEntity;
// A block's entities in file order; a polyline is a chain of consecutive records.
using TDxfEntityList = std::deque<TDxfEntity>;

// One stored entity. The meaning of the twelve numbers depends on the kind;
// N(1) .. N(12) name them as the drawing routines use them. The first record
// of a POLYLINE chain also holds the polyline's groups 71 and 72 in N(6) and
// N(7) and its own flags (group 70) in N(8).
struct TDxfEntity {
  static constexpr std::size_t kTextLength = 30;

  TDxfEntityKind Kind = TDxfEntityKind::None;
  std::array<double, 12> Numbers{};
  std::array<std::int32_t, 4> Ints{};
  std::string Text;  // at most kTextLength characters
  double Thickness = 0;
  TPoint3D Extrusion;
  std::int32_t LayerIndex = 0;
  std::int32_t Colour = 0;
  std::int32_t LineType = 0;
  bool Frozen = false;
  std::uint8_t Space = 0;  // 1 is paper space
  TDxfEntityList* Owner = nullptr;
  std::int32_t Index = 0;  // position in Owner

  double& N(std::size_t number) { return Numbers[number - 1]; }
  double N(std::size_t number) const { return Numbers[number - 1]; }
};

// One stored attribute definition.
struct TDxfAttDef {
  static constexpr std::size_t kDefaultValueLength = 15;
  static constexpr std::size_t kPromptLength = 50;
  static constexpr std::size_t kTagLength = 15;

  double X = 0;
  double Y = 0;
  double Z = 0;
  double Thickness = 0;
  double Height = 0;
  double Rotation = 0;  // degrees
  TPoint3D Extrusion;
  std::int32_t LayerIndex = 0;
  std::int32_t Colour = 0;
  bool Frozen = false;
  std::uint8_t Space = 0;
  std::string DefaultValue;
  std::string Prompt;
  std::string Tag;
  std::int32_t Flags = 0;
};

using TDxfAttDefList = std::deque<TDxfAttDef>;

// Where each entity's values sit in a stored record. The storers and the
// drawing routines both go through these pairs, so the layout is written once.
// A record read back takes the inherited layer when it is on layer 0 and that
// layer is above 0 (see StoredCommon).

// Numbers first .. first + 2 of a stored record as a point.
TPoint3D StoredPoint(const TDxfEntity& record, std::size_t first);
TDxfCommonProps StoredCommon(const TDxfEntity& record, std::int32_t inheritedLayer);

void DxfToRecord(const TDxfPointData& point, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfPointData& point);
void DxfToRecord(const TDxfLineData& line, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfLineData& line);
void DxfToRecord(const TDxf3DLineData& line, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxf3DLineData& line);
void DxfToRecord(const TDxfArcData& arc, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfArcData& arc);
void DxfToRecord(const TDxfCircleData& circle, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfCircleData& circle);
void DxfToRecord(const TDxfEllipseData& ellipse, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfEllipseData& ellipse);
// The text is cut to kTextLength characters.
void DxfToRecord(const TDxfTextData& text, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfTextData& text);
// A TRACE, or with `solid` on a SOLID.
void DxfToRecord(const TDxfTraceData& trace, bool solid, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfTraceData& trace);
void DxfToRecord(const TDxf3DFaceData& face, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxf3DFaceData& face);
// The block name is cut to kTextLength characters.
void DxfToRecord(const TDxfInsertData& insert, TDxfEntity& record);
void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfInsertData& insert);
// The strings are cut to their lengths; the line type is not stored.
void DxfToRecord(const TDxfAttDefData& attDef, TDxfAttDef& record);
void DxfFromRecord(const TDxfAttDef& record, std::int32_t inheritedLayer, TDxfAttDefData& attDef);

}  // namespace zo
