/*
 * Packs the data of a block's entities into flat records and unpacks them when the block is drawn.
 * The storer and the loader of one data type must use the same slots, so a change to one needs the
 * same change in the other. An entity storer writes its kind, the slots it uses and the common
 * properties, and counts on a fresh record for the rest. Layer inheritance is settled on the way
 * out, because one record can serve insertions on different layers. Colour 0 passes through
 * unresolved and is left to SettleEntity.
 */
#include "drawing/DxfEntity.h"

#include <algorithm>
#include <string>

#include "drawing/DxfNumber.h"

namespace zo {
namespace {

// The record keeps the space in one byte. Without the clamp 257 would wrap to 1 and pass for paper
// space; with it 257 becomes 255, -1 becomes 0, and 0 and 1 stay as they are.
std::uint8_t SpaceByte(std::int32_t space) { return static_cast<std::uint8_t>(std::clamp(space, 0, 255)); }

// Layer 0 gives way to the layer of the insertion: stored 0 with inherited 4 gives 4, stored 2
// with inherited 4 stays 2. An inherited layer of 0 or below changes nothing.
std::int32_t LayerOf(std::int32_t storedLayer, std::int32_t inheritedLayer) {
  return inheritedLayer > 0 && storedLayer == 0 ? inheritedLayer : storedLayer;
}

// This overwrites the line type too, so a storer with its own rule for it, as the one for texts,
// must set it after this call.
void StoreCommon(const TDxfCommonProps& common, TDxfEntity& record) {
  record.LayerIndex = common.LayerIndex;
  record.Colour = common.Colour;
  record.LineType = common.LineType;
  record.Frozen = common.Frozen;
  record.Space = SpaceByte(common.Space);
}

// `first` counts from 1, as N does: 4 fills N(4) to N(6), which are Numbers[3] to Numbers[5]. N
// does not check its range, so 10 is the highest value that fits the twelve numbers.
void StorePoint(const TPoint3D& point, std::size_t first, TDxfEntity& record) {
  record.N(first) = point.x;
  record.N(first + 1) = point.y;
  record.N(first + 2) = point.z;
}

// A text no longer than `length` comes back whole, an empty one included; starting at position 0,
// substr cannot throw for its position. The length counts bytes, not letters of a multi-byte
// encoding.
std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, length); }

}  // namespace

TPoint3D StoredPoint(const TDxfEntity& record, std::size_t first) {
  return {record.N(first), record.N(first + 1), record.N(first + 2)};
}

// The colour is handed on as stored, 0 included, because the inherited colour is not known here;
// SettleEntity replaces it later.
TDxfCommonProps StoredCommon(const TDxfEntity& record, std::int32_t inheritedLayer) {
  TDxfCommonProps common;
  common.Colour = record.Colour;
  common.LineType = record.LineType;
  common.LayerIndex = LayerOf(record.LayerIndex, inheritedLayer);
  common.Frozen = record.Frozen;
  common.Space = record.Space;
  return common;
}

// Uses N(1) to N(3); the other numbers keep what the record held before.
void DxfToRecord(const TDxfPointData& point, TDxfEntity& record) {
  record.Kind = TDxfEntityKind::Point;
  StorePoint(point.Point, 1, record);
  record.Thickness = point.Thickness;
  record.Extrusion = point.Extrusion;
  StoreCommon(point.Common, record);
}

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfPointData& point) {
  point.Point = StoredPoint(record, 1);
  point.Thickness = record.Thickness;
  point.Extrusion = record.Extrusion;
  point.Common = StoredCommon(record, inheritedLayer);
}

// Start in N(1) to N(3), end in N(4) to N(6).
void DxfToRecord(const TDxfLineData& line, TDxfEntity& record) {
  record.Kind = TDxfEntityKind::Line;
  StorePoint(line.Start, 1, record);
  StorePoint(line.End, 4, record);
  record.Thickness = line.Thickness;
  record.Extrusion = line.Extrusion;
  StoreCommon(line.Common, record);
}

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfLineData& line) {
  line.Start = StoredPoint(record, 1);
  line.End = StoredPoint(record, 4);
  line.Thickness = record.Thickness;
  line.Extrusion = record.Extrusion;
  line.Common = StoredCommon(record, inheritedLayer);
}

// Same slots as a LINE, but neither thickness nor extrusion is written, since the data have none.
// The kind alone tells the two apart, which is why it must be set correctly.
void DxfToRecord(const TDxf3DLineData& line, TDxfEntity& record) {
  record.Kind = TDxfEntityKind::Line3D;
  StorePoint(line.Start, 1, record);
  StorePoint(line.End, 4, record);
  StoreCommon(line.Common, record);
}

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxf3DLineData& line) {
  line.Start = StoredPoint(record, 1);
  line.End = StoredPoint(record, 4);
  line.Common = StoredCommon(record, inheritedLayer);
}

// The centre takes N(1) to N(3), then radius, start and end angle follow. The angles go in and out
// without conversion, in the unit the reader left them in.
void DxfToRecord(const TDxfArcData& arc, TDxfEntity& record) {
  record.Kind = TDxfEntityKind::Arc;
  StorePoint(arc.Centre, 1, record);
  record.N(4) = arc.Radius;
  record.N(5) = arc.StartAngle;
  record.N(6) = arc.EndAngle;
  record.Thickness = arc.Thickness;
  record.Extrusion = arc.Extrusion;
  StoreCommon(arc.Common, record);
}

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfArcData& arc) {
  arc.Centre = StoredPoint(record, 1);
  arc.Radius = record.N(4);
  arc.StartAngle = record.N(5);
  arc.EndAngle = record.N(6);
  arc.Thickness = record.Thickness;
  arc.Extrusion = record.Extrusion;
  arc.Common = StoredCommon(record, inheritedLayer);
}

// Shares the first four slots with the arc; N(5) and N(6) are not written, so they must not be
// read as angles for this kind.
void DxfToRecord(const TDxfCircleData& circle, TDxfEntity& record) {
  record.Kind = TDxfEntityKind::Circle;
  StorePoint(circle.Centre, 1, record);
  record.N(4) = circle.Radius;
  record.Thickness = circle.Thickness;
  record.Extrusion = circle.Extrusion;
  StoreCommon(circle.Common, record);
}

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfCircleData& circle) {
  circle.Centre = StoredPoint(record, 1);
  circle.Radius = record.N(4);
  circle.Thickness = record.Thickness;
  circle.Extrusion = record.Extrusion;
  circle.Common = StoredCommon(record, inheritedLayer);
}

// Nine numbers are in use: centre, major axis end, then ratio and the two parameters. The axis end
// is stored as it was read, with no centre added to it.
void DxfToRecord(const TDxfEllipseData& ellipse, TDxfEntity& record) {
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

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfEllipseData& ellipse) {
  ellipse.Centre = StoredPoint(record, 1);
  ellipse.MajorAxisEnd = StoredPoint(record, 4);
  ellipse.Ratio = record.N(7);
  ellipse.StartParameter = record.N(8);
  ellipse.EndParameter = record.N(9);
  ellipse.Thickness = record.Thickness;
  ellipse.Extrusion = record.Extrusion;
  ellipse.Common = StoredCommon(record, inheritedLayer);
}

// The alignment point sits in N(6) to N(8), between height and width factor, and the justification
// goes to Ints[0]. Both are needed later to shift a centred or right-justified text.
void DxfToRecord(const TDxfTextData& text, TDxfEntity& record) {
  record.Kind = TDxfEntityKind::Text;
  StorePoint(text.Insertion, 1, record);
  record.N(4) = text.Rotation;
  record.N(5) = text.Height;
  StorePoint(text.Alignment, 6, record);
  record.N(9) = text.WidthFactor;
  record.Ints[0] = text.HorizontalJustification;
  // DISEGNO_TESTO measures the text by its number of characters, so a text of 40 is both drawn and
  // measured with 30 once it has been stored.
  record.Text = Cut(text.Text, TDxfEntity::kTextLength);
  record.Thickness = text.Thickness;
  record.Extrusion = text.Extrusion;
  StoreCommon(text.Common, record);
  record.LineType = 0;  // texts have no line type
}

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfTextData& text) {
  text.Text = record.Text;
  text.Insertion = StoredPoint(record, 1);
  text.Rotation = record.N(4);
  text.Height = record.N(5);
  text.Alignment = StoredPoint(record, 6);
  text.WidthFactor = record.N(9);
  text.HorizontalJustification = record.Ints[0];
  text.Thickness = record.Thickness;
  text.Extrusion = record.Extrusion;
  text.Common = StoredCommon(record, inheritedLayer);
}

// Both entities share one layout, and the flag ends up in the kind. The same flag must be given to
// DISEGNO_TRACCIA, or the kind check there reports the record.
void DxfToRecord(const TDxfTraceData& trace, bool solid, TDxfEntity& record) {
  record.Kind = solid ? TDxfEntityKind::Solid : TDxfEntityKind::Trace;
  // Corner 0 starts at N(1), corner 1 at N(4), corner 2 at N(7) and corner 3 at N(10), so the four
  // corners fill all twelve numbers.
  for (std::size_t corner = 0; corner < 4; ++corner) StorePoint(trace.Corners[corner], 1 + 3 * corner, record);
  record.Thickness = trace.Thickness;
  record.Extrusion = trace.Extrusion;
  StoreCommon(trace.Common, record);
}

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfTraceData& trace) {
  for (std::size_t corner = 0; corner < 4; ++corner) trace.Corners[corner] = StoredPoint(record, 1 + 3 * corner);
  trace.Thickness = record.Thickness;
  trace.Extrusion = record.Extrusion;
  trace.Common = StoredCommon(record, inheritedLayer);
}

void DxfToRecord(const TDxf3DFaceData& face, TDxfEntity& record) {
  record.Kind = TDxfEntityKind::Face3D;
  for (std::size_t corner = 0; corner < 4; ++corner) StorePoint(face.Corners[corner], 1 + 3 * corner, record);
  // The corners leave none of the twelve numbers free, so the edge flags travel as decimal text: 5
  // is stored as "5" and converted back by the loader below.
  record.Text = std::to_string(face.EdgeFlags);
  StoreCommon(face.Common, record);
}

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxf3DFaceData& face) {
  for (std::size_t corner = 0; corner < 4; ++corner) face.Corners[corner] = StoredPoint(record, 1 + 3 * corner);
  // The storer above writes plain integer digits, so the error position of the conversion is not
  // looked at.
  face.EdgeFlags = DxfStrToInt(record.Text).Value;
  face.Common = StoredCommon(record, inheritedLayer);
}

// The scales come before the rotation in N(4) to N(7). No thickness is written.
void DxfToRecord(const TDxfInsertData& insert, TDxfEntity& record) {
  record.Kind = TDxfEntityKind::Insert;
  StorePoint(insert.Insertion, 1, record);
  record.N(4) = insert.ScaleX;
  record.N(5) = insert.ScaleY;
  record.N(6) = insert.ScaleZ;
  record.N(7) = insert.Rotation;
  // The name comes back from the record in this cut form, and that is what a search for the block
  // has to match.
  record.Text = Cut(insert.BlockName, TDxfEntity::kTextLength);
  record.Extrusion = insert.Extrusion;
  StoreCommon(insert.Common, record);
}

void DxfFromRecord(const TDxfEntity& record, std::int32_t inheritedLayer, TDxfInsertData& insert) {
  insert.BlockName = record.Text;
  insert.Insertion = StoredPoint(record, 1);
  insert.ScaleX = record.N(4);
  insert.ScaleY = record.N(5);
  insert.ScaleZ = record.N(6);
  insert.Rotation = record.N(7);
  insert.Extrusion = record.Extrusion;
  insert.Common = StoredCommon(record, inheritedLayer);
}

// Attribute definitions have a record type with named fields, so there are no numbered slots to
// keep in step, but a new field still has to be added in both directions.
void DxfToRecord(const TDxfAttDefData& attDef, TDxfAttDef& record) {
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

// The common properties are filled one by one because StoredCommon takes an entity record. The
// line type of `attDef` is left as it was, and the layer follows the same rule as for entities.
void DxfFromRecord(const TDxfAttDef& record, std::int32_t inheritedLayer, TDxfAttDefData& attDef) {
  attDef.DefaultValue = record.DefaultValue;
  attDef.Prompt = record.Prompt;
  attDef.Tag = record.Tag;
  attDef.Flags = record.Flags;
  attDef.Insertion = {record.X, record.Y, record.Z};
  attDef.Rotation = record.Rotation;
  attDef.Height = record.Height;
  attDef.Thickness = record.Thickness;
  attDef.Extrusion = record.Extrusion;
  attDef.Common.Colour = record.Colour;
  attDef.Common.LayerIndex = LayerOf(record.LayerIndex, inheritedLayer);
  attDef.Common.Frozen = record.Frozen;
  attDef.Common.Space = record.Space;
}

}  // namespace zo
