#include "drawing/DxfEntityStore.h"

#include <algorithm>
#include <string>

#include "drawing/DxfEntityReaders.h"
#include "drawing/DxfPolylineStore.h"

namespace zo {
namespace {

std::uint8_t SpaceByte(std::int32_t space) { return static_cast<std::uint8_t>(std::clamp(space, 0, 255)); }

void StoreCommon(const TDxfCommonProps& common, TDxfEntity& record) {
  record.LayerIndex = common.LayerIndex;
  record.Colour = common.Colour;
  record.LineType = common.LineType;
  record.Frozen = common.Frozen;
  record.Space = SpaceByte(common.Space);
}

void StorePoint(const TPoint3D& point, std::size_t firstNumber, TDxfEntity& record) {
  record.N(firstNumber) = point.x;
  record.N(firstNumber + 1) = point.y;
  record.N(firstNumber + 2) = point.z;
}

std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, length); }

}  // namespace

void DxfStoreLine(TDxfImport& dxf, TDxfEntity& record) {
  TDxfLineData line;
  leggi_line(dxf.Reader, dxf.Tables, line);
  record.Kind = TDxfEntityKind::Line;
  StorePoint(line.Start, 1, record);
  StorePoint(line.End, 4, record);
  record.Thickness = line.Thickness;
  record.Extrusion = line.Extrusion;
  StoreCommon(line.Common, record);
}

void DxfStorePoint(TDxfImport& dxf, TDxfEntity& record) {
  TDxfPointData point;
  leggi_point(dxf.Reader, dxf.Tables, point);
  record.Kind = TDxfEntityKind::Point;
  StorePoint(point.Point, 1, record);
  record.Thickness = point.Thickness;
  record.Extrusion = point.Extrusion;
  StoreCommon(point.Common, record);
}

void DxfStore3DLine(TDxfImport& dxf, TDxfEntity& record) {
  TDxf3DLineData line;
  leggi_3dline(dxf.Reader, dxf.Tables, line);
  record.Kind = TDxfEntityKind::Line3D;
  StorePoint(line.Start, 1, record);
  StorePoint(line.End, 4, record);
  StoreCommon(line.Common, record);
}

void DxfStoreArc(TDxfImport& dxf, TDxfEntity& record) {
  TDxfArcData arc;
  leggi_arc(dxf.Reader, dxf.Tables, arc);
  record.Kind = TDxfEntityKind::Arc;
  StorePoint(arc.Centre, 1, record);
  record.N(4) = arc.Radius;
  record.N(5) = arc.StartAngle;
  record.N(6) = arc.EndAngle;
  record.Thickness = arc.Thickness;
  record.Extrusion = arc.Extrusion;
  StoreCommon(arc.Common, record);
}

void DxfStoreCircle(TDxfImport& dxf, TDxfEntity& record) {
  TDxfCircleData circle;
  leggi_circle(dxf.Reader, dxf.Tables, circle);
  record.Kind = TDxfEntityKind::Circle;
  StorePoint(circle.Centre, 1, record);
  record.N(4) = circle.Radius;
  record.Thickness = circle.Thickness;
  record.Extrusion = circle.Extrusion;
  StoreCommon(circle.Common, record);
}

void DxfStoreEllipse(TDxfImport& dxf, TDxfEntity& record) {
  TDxfEllipseData ellipse;
  leggi_ellipse(dxf.Reader, dxf.Tables, ellipse);
  record.Kind = TDxfEntityKind::Ellipse;
  StorePoint(ellipse.Centre, 1, record);
  StorePoint(ellipse.MajorAxisEnd, 4, record);
  record.N(7) = ellipse.Ratio;
  record.N(8) = ellipse.StartParameter;
  record.N(9) = ellipse.EndParameter;
  record.Thickness = ellipse.Thickness;
  record.Extrusion = ellipse.Extrusion;
  StoreCommon(ellipse.Common, record);
}

void DxfStoreText(TDxfImport& dxf, TDxfEntity& record) {
  TDxfTextData text;
  leggi_text(dxf.Reader, dxf.Tables, text);
  record.Kind = TDxfEntityKind::Text;
  StorePoint(text.Insertion, 1, record);
  record.N(4) = text.Rotation;
  record.N(5) = text.Height;
  StorePoint(text.Alignment, 6, record);
  record.N(9) = text.WidthFactor;
  record.Ints[0] = text.HorizontalJustification;
  record.Text = Cut(text.Text, TDxfEntity::kTextLength);
  record.Thickness = text.Thickness;
  record.Extrusion = text.Extrusion;
  StoreCommon(text.Common, record);
  record.LineType = 0;  // texts have no line type
}

void DxfStoreTrace(TDxfImport& dxf, TDxfEntity& record, bool solid) {
  TDxfTraceData trace;
  leggi_trace(dxf.Reader, dxf.Tables, trace);
  record.Kind = solid ? TDxfEntityKind::Solid : TDxfEntityKind::Trace;
  for (std::size_t corner = 0; corner < 4; ++corner) StorePoint(trace.Corners[corner], 1 + 3 * corner, record);
  record.Thickness = trace.Thickness;
  record.Extrusion = trace.Extrusion;
  StoreCommon(trace.Common, record);
}

void DxfStore3DFace(TDxfImport& dxf, TDxfEntity& record) {
  TDxf3DFaceData face;
  leggi_3dface(dxf.Reader, dxf.Tables, face);
  record.Kind = TDxfEntityKind::Face3D;
  for (std::size_t corner = 0; corner < 4; ++corner) StorePoint(face.Corners[corner], 1 + 3 * corner, record);
  record.Text = std::to_string(face.EdgeFlags);
  StoreCommon(face.Common, record);
}

void DxfStoreInsert(TDxfImport& dxf, TDxfEntity& record) {
  TDxfInsertData insert;
  leggi_insert(dxf.Reader, dxf.Tables, insert);
  record.Kind = TDxfEntityKind::Insert;
  StorePoint(insert.Insertion, 1, record);
  record.N(4) = insert.ScaleX;
  record.N(5) = insert.ScaleY;
  record.N(6) = insert.ScaleZ;
  record.N(7) = insert.Rotation;
  record.Text = Cut(insert.BlockName, TDxfEntity::kTextLength);
  record.Extrusion = insert.Extrusion;
  StoreCommon(insert.Common, record);
}

void DxfStoreAttDef(TDxfImport& dxf, TDxfAttDef& record) {
  TDxfAttDefData attDef;
  leggi_attdef(dxf.Reader, dxf.Tables, attDef);
  record.X = attDef.Insertion.x;
  record.Y = attDef.Insertion.y;
  record.Z = attDef.Insertion.z;
  record.Thickness = attDef.Thickness;
  record.Height = attDef.Height;
  record.Rotation = attDef.Rotation;
  record.Extrusion = attDef.Extrusion;
  record.LayerIndex = attDef.Common.LayerIndex;
  record.Colour = attDef.Common.Colour;
  record.Frozen = attDef.Common.Frozen;
  record.Space = SpaceByte(attDef.Common.Space);
  record.DefaultValue = Cut(attDef.DefaultValue, TDxfAttDef::kDefaultValueLength);
  record.Prompt = Cut(attDef.Prompt, TDxfAttDef::kPromptLength);
  record.Tag = Cut(attDef.Tag, TDxfAttDef::kTagLength);
  record.Flags = attDef.Flags;
}

bool DxfStoreBlockEntity(TDxfImport& dxf, std::string_view name, TDxfEntity& record) {
  if (name == "LINE") {
    DxfStoreLine(dxf, record);
  } else if (name == "POINT") {
    DxfStorePoint(dxf, record);
  } else if (name == "3DLINE") {
    DxfStore3DLine(dxf, record);
  } else if (name == "ARC") {
    DxfStoreArc(dxf, record);
  } else if (name == "CIRCLE") {
    DxfStoreCircle(dxf, record);
  } else if (name == "ELLIPSE") {
    DxfStoreEllipse(dxf, record);
  } else if (name == "TEXT" || name == "ATTRIB") {
    DxfStoreText(dxf, record);
  } else if (name == "TRACE" || name == "SOLID") {
    DxfStoreTrace(dxf, record, name == "SOLID");
  } else if (name == "3DFACE") {
    DxfStore3DFace(dxf, record);
  } else if (name == "INSERT") {
    DxfStoreInsert(dxf, record);
  } else if (name == "LWPOLYLINE") {
    return DxfStoreLwPolyline(dxf, record);
  } else if (name == "POLYLINE") {
    return DxfStorePolyline(dxf, record);
  }
  return true;
}

}  // namespace zo
