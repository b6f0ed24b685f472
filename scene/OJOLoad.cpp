// Loading compiled drawings into a scene: every coordinate is placed once,
// here, so that drawing and picking work in world coordinates.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/EngineLog.h"
#include "app/geometry/Plane.h"
#include "drawing/DxfCompileDriver.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"
#include "platform/TextCompare.h"
#include "scene/OJO.h"

namespace zo {

namespace {

// Turns a drawing request into a compiled file, scene extents and a list of elements in world
// coordinates. AddDrawing fills the slot, PrepareDrawing compiles and takes the box from the file,
// and LoadDrawingRecords reads the records one by one, placing, storing and then interpreting
// them. Running values such as the current colour and the face number pass between records in a
// TLoadState, so file order matters. When the file gives no usable box, the one measured from the
// records widens the scene instead.
constexpr double kFarLoad = 2147483647.0;
// The largest amount by which an element list's capacity grows at a time.
constexpr std::int32_t kCapacityStep = 10000;

// Tries the exact path first and then a lookup ignoring case. The error_code overloads make a
// failed query count as not found and not throw.
bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) return true;
  const auto found = FindPathIgnoringCase(path);
  return found && std::filesystem::is_regular_file(*found, error);
}

std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return path;
  // Without a match the path comes back as given, so the failure shows when the caller opens it.
  return FindPathIgnoringCase(path).value_or(path);
}

std::string BaseName(std::string_view fileName) {
  // Drops the folder and the extension: piante/casa.dxf gives casa.
  return std::filesystem::path(ToNativePath(fileName)).stem().string();
}

bool IsFinite(const TPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

TPoint3D Placed(const TPoint3D& p, const TMatrix4& placement) {
  TPoint3D result;
  TransformPoint(p, placement, result);
  return result;
}


constexpr std::array<std::size_t, 4> kCorners{cxf::kPoint1, cxf::kPoint2, cxf::kPoint3, cxf::kPoint4};

// Each bit of the corner number picks high over low on one axis: bit 0 for x, bit 1 for y, bit 2
// for z. Corner 5 is therefore high x, low y, high z, and 0 to 7 covers the box.
TPoint3D BoxCorner(const TPoint3D& low, const TPoint3D& high, int corner) {
  return {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
}

// How many of a record type's points are placed.
int PlacedPointCount(std::int32_t type) {
  switch (static_cast<TCxfRecordType>(type)) {
    case TCxfRecordType::Line:
      return 2;
    case TCxfRecordType::Face:
    case TCxfRecordType::FilledFace:
    case TCxfRecordType::Polyline3:
      return 4;
    case TCxfRecordType::TextHead:
    case TCxfRecordType::Point:
      return 1;
    default:
      // Zero means the record holds no points to move and keeps its payload as stored.
      return 0;
  }
}

// Places the points of the record (and a text head's height). False, the
// record to be left out, when a coordinate is not finite before or after
// placement; the box of an extents record is checked but kept as stored.
bool PlaceRecord(TCxfRecord& record, const TMatrix4& placement) {
  const std::int32_t type = record.Type();
  if (type == static_cast<std::int32_t>(TCxfRecordType::Extents)) {
    const TPoint3D low = record.GetPoint(cxf::kPoint1);
    const TPoint3D high = record.GetPoint(cxf::kPoint2);
    // The stored box stays unplaced because HandleLoadedRecord and AddBackPlanes apply the
    // placement to it themselves; placing it here as well would do so twice.
    for (int corner = 0; corner < 8; ++corner) {
      if (!IsFinite(Placed(BoxCorner(low, high, corner), placement))) return false;
    }
    return true;
  }
  if (type == static_cast<std::int32_t>(TCxfRecordType::TextHead)) {
    const TPoint3D origin = Placed({0, 0, 0}, placement);
    const TPoint3D size = Placed({record.GetDouble(cxf::kTextHeight), 0, 0}, placement);
    // Measuring between two placed points cancels the translation and leaves the scale: a height
    // of 2.5 under a placement that doubles sizes becomes 5.
    const double height = Distance3D(origin.x, origin.y, origin.z, size.x, size.y, size.z);
    if (!std::isfinite(height) || !std::isfinite(record.GetDouble(cxf::kTextAngle))) return false;
    record.PutDouble(cxf::kTextHeight, height);
  }
  for (int k = 0; k < PlacedPointCount(type); ++k) {
    const std::size_t offset = kCorners[static_cast<std::size_t>(k)];
    const TPoint3D p = Placed(record.GetPoint(offset), placement);
    if (!IsFinite(p)) return false;
    // Points are written back one at a time, so a false return can leave the record half placed.
    // The caller must drop it, as LoadDrawingRecords does.
    record.PutPoint(offset, p);
  }
  return true;
}

// Serves the log count alone: a record of another type is still stored as an element.
bool IsKnownType(std::int32_t type) {
  switch (static_cast<TCxfRecordType>(type)) {
    case TCxfRecordType::Line:
    case TCxfRecordType::Colour:
    case TCxfRecordType::LineType:
    case TCxfRecordType::Face:
    case TCxfRecordType::FilledFace:
    case TCxfRecordType::TextHead:
    case TCxfRecordType::TextCount:
    case TCxfRecordType::TextChunk:
    case TCxfRecordType::MeshStart:
    case TCxfRecordType::MeshEnd:
    case TCxfRecordType::Extents:
    case TCxfRecordType::Layer:
    case TCxfRecordType::Point:
    case TCxfRecordType::Polyline3:
      return true;
  }
  return false;
}

bool IsFace(std::int32_t type) {
  return type == static_cast<std::int32_t>(TCxfRecordType::Face) ||
         type == static_cast<std::int32_t>(TCxfRecordType::FilledFace);
}

float Length(const TPoint3D& a, const TPoint3D& b) {
  return static_cast<float>(Distance3D(a.x, a.y, a.z, b.x, b.y, b.z));
}

}  // namespace

// A member of the load state declared in OJO.h, so not file-local.
struct TLoadBox {
  TPoint3D Min{kFarLoad, kFarLoad, kFarLoad};
  TPoint3D Max{-kFarLoad, -kFarLoad, -kFarLoad};

  void Widen(const TPoint3D& p) {
    Min = {std::min(Min.x, p.x), std::min(Min.y, p.y), std::min(Min.z, p.z)};
    Max = {std::max(Max.x, p.x), std::max(Max.y, p.y), std::max(Max.z, p.z)};
  }
};

// What loading one drawing carries from record to record.
struct TLoadState {
  TLoadBox Box;
  // Set by a colour record and used for the elements after it, until the next colour record.
  std::int32_t ColourNumber = 0;
  // Numbers the faces from 1, back planes included; placed elements store this number as their
  // Face.
  std::int32_t FaceCount = 0;
  bool HasExtentsRecord = false;
  TPoint3D ExtentsMin;  // the extents record as stored, before placement
  TPoint3D ExtentsMax;
  std::int32_t Unreadable = 0;
  std::int32_t UnknownTypes = 0;
  std::int32_t StrayLayers = 0;
  // Set when the element list takes no more records; reading stops and no back planes are added.
  bool Refused = false;
  TRgbaColour ForcedColour;
  bool ForceColour = false;
};

// Returns the new drawing's index, or -1 when neither source nor compiled file exists or no slot
// can be had. The file check comes first, so a missing drawing takes no slot.
std::int32_t TOJO::AddDrawing(const TDrawingRequest& request) {
  const std::string name = BaseName(request.FileName);
  if (!DrawingFileExists(name, request.DxfFolder, request.CxfFolder)) {
    LogProc("Disegno non trovato: " + request.DxfFolder + name);
    return -1;
  }
  const std::int32_t i = DrawingCount();
  if (!EnsureDrawingSlot(i)) return -1;
  tj_drawing& drawing = *DrawingAt(i);
  drawing.Kind = request.Kind;
  drawing.Name = name;
  drawing.DxfFolder = request.DxfFolder;
  drawing.CxfFolder = request.CxfFolder;
  drawing.Label = request.Label;
  drawing.UseColour = request.UseColour;
  drawing.ForceElementColour = request.ForceElementColour;
  drawing.Tag = request.Tag;
  drawing.Owner = request.Owner;
  drawing.CallerValue1 = request.CallerValue1;
  drawing.CallerValue2 = request.CallerValue2;
  drawing.CallerLink = request.CallerLink;
  drawing.BackPlanes = request.BackPlanes;
  drawing.Placement = request.Placement;
  drawing.SkipFaces = request.SkipFaces;
  // The owner is told before any record is loaded, so at this moment the drawing has no elements
  // yet.
  if (request.Owner) request.Owner->DrawingAdded(i);
  if (request.MakeCurrent) currentDrawing_ = i;
  if (request.UseColour) drawing.Colour = request.Colour;
  if (request.ForceElementColour) drawing.SecondColour = request.Colour;

  // Read before the flag is set, because the first drawing makes PrepareDrawing start the extents
  // afresh.
  const bool first = !hasDrawing_;
  hasDrawing_ = true;
  const bool boxTaken = PrepareDrawing(i, first);
  const bool measured = LoadDrawingRecords(i, request.ForceElementColour, request.BackPlanes, request.Colour);
  if (!boxTaken && measured) {
    // A compiled drawing without a usable extents record still shows.
    WidenSceneExtents(drawing.Min, drawing.Max, IdentityMatrix4);
    ResetMarkers();
  }
  if (request.ZoomAll) ZoomAll();
  return i;
}

// Returns true when the scene box needs nothing from the records. That includes a failed
// compilation, after which AddDrawing does not widen the extents. False means the file's box could
// not be used.
bool TOJO::PrepareDrawing(std::int32_t drawingIndex, bool first) {
  const tj_drawing& drawing = *DrawingAt(drawingIndex);
  if (!DxfEnsureCompiled(compiler_, drawing.DxfFolder, drawing.CxfFolder, drawing.Name)) {
    if (first) {
      extents_ = {};
      ResetMarkers();
    }
    return true;
  }
  TCxfBox box{{kFarLoad, kFarLoad, kFarLoad}, {-kFarLoad, -kFarLoad, -kFarLoad}};
  const bool opened = CxfExtentsInView(compiler_, Resolved(CompiledFileName(drawingIndex)), box);
  // Has to precede the widening, which can only enlarge the extents and would otherwise keep the
  // earlier limits.
  if (first) ResetExtents();
  // A missing, inverted or non-finite box would throw the scene's extents to
  // the far limits.
  const bool usable = opened && IsFinite(box.Min) && IsFinite(box.Max) && box.Min.x <= box.Max.x &&
                      box.Min.y <= box.Max.y && box.Min.z <= box.Max.z;
  if (usable) WidenSceneExtents(box.Min, box.Max, drawing.Placement);
  // The markers are derived from the extents, so they are set again after the widening.
  ResetMarkers();
  return usable;
}

void TOJO::WidenSceneExtents(const TPoint3D& low, const TPoint3D& high, const TMatrix4& placement) {
  // Under a rotation any corner can become the extreme one. A 2 by 1 box turned 45 degrees about
  // its origin spans x from -0.71 to 1.41, while its low and high corners alone would give 0 to
  // 0.71.
  for (int corner = 0; corner < 8; ++corner) {
    const TPoint3D p = Placed(BoxCorner(low, high, corner), placement);
    extents_.Min = {std::min(extents_.Min.x, p.x), std::min(extents_.Min.y, p.y), std::min(extents_.Min.z, p.z)};
    extents_.Max = {std::max(extents_.Max.x, p.x), std::max(extents_.Max.y, p.y), std::max(extents_.Max.z, p.z)};
  }
}

// Replaces the drawing's elements with the file's records and returns whether any limit of its box
// was measured. A missing drawing or a file that does not open gives false; in the second case the
// old elements are already gone.
bool TOJO::LoadDrawingRecords(std::int32_t drawingIndex, bool forceElementColour, bool backPlanes,
                              TRgbaColour colour) {
  tj_drawing* found = DrawingAt(drawingIndex);
  if (!found) return false;
  ++contentSerial_;
  tj_drawing& drawing = *found;
  drawing.Elements.clear();
  drawing.NodeElementCount = 0;
  const std::filesystem::path path = Resolved(CompiledFileName(drawingIndex));
  TCxfReadStream stream;
  if (!stream.CxfOpenRead(path)) return false;

  TLoadState state;
  state.ForceColour = forceElementColour;
  state.ForcedColour = colour;
  TCxfRecord record;
  // The position advances in the loop header, so records skipped with continue are counted and
  // later offsets stay right.
  for (std::int64_t position = 0; stream.ReadRecord(record); position += kCxfRecordSize) {
    const std::int32_t type = record.Type();
    // Skipped faces still mark the drawing as having faces, but they add no element, do not widen
    // the box and claim no placed elements.
    if (IsFace(type) && drawing.SkipFaces) {
      drawing.HasFaces = true;
      continue;
    }
    if (!PlaceRecord(record, drawing.Placement)) {
      ++state.Unreadable;
      continue;
    }
    if (!IsKnownType(type)) ++state.UnknownTypes;
    if (record.Layer() < -1 || record.Layer() >= kSceneLayerCount) ++state.StrayLayers;
    if (!AddDrawingElement(drawingIndex, record)) {
      state.Refused = true;
      break;
    }
    // Valid until the next append, which may move the list to new storage.
    tj_element& element = drawing.Elements.back();
    // Offsets beyond the int32 range are stored as -1.
    element.FilePosition = position <= INT32_MAX ? static_cast<std::int32_t>(position) : -1;
    SetElementSelected(element, false);
    element.Drawing = &drawing;
    HandleLoadedRecord(drawing, drawingIndex, element, state);
  }
  if (backPlanes && !state.Refused) AddBackPlanes(drawing, drawingIndex, state);

  // Only the values that moved away from their start are taken.
  bool measured = false;
  auto take = [&measured](double running, double start, double& value) {
    // The exact comparison works because an untouched limit still holds the very constant it
    // started with.
    if (running == start) return;
    value = running;
    measured = true;
  };
  take(state.Box.Min.x, kFarLoad, drawing.Min.x);
  take(state.Box.Min.y, kFarLoad, drawing.Min.y);
  take(state.Box.Min.z, kFarLoad, drawing.Min.z);
  take(state.Box.Max.x, -kFarLoad, drawing.Max.x);
  take(state.Box.Max.y, -kFarLoad, drawing.Max.y);
  take(state.Box.Max.z, -kFarLoad, drawing.Max.z);

  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  const std::string file = path.filename().string();
  // A remainder means the file ends in the middle of a record.
  if (!error && size % kCxfRecordSize != 0) {
    LogProc(file + ": record incompleto alla fine del file ignorato");
  }
  if (state.Unreadable > 0) {
    LogProc(file + ": " + std::to_string(state.Unreadable) + " record con coordinate non valide ignorati");
  }
  if (state.UnknownTypes > 0) {
    LogProc(file + ": " + std::to_string(state.UnknownTypes) + " record di tipo sconosciuto");
  }
  if (state.StrayLayers > 0) {
    LogProc(file + ": " + std::to_string(state.StrayLayers) + " record con layer fuori limite");
  }
  if (state.Refused) LogProc(file + ": troppi elementi, caricamento interrotto");
  return measured;
}

// A forced colour wins, then a face's own colour in drawings of kind 3, then the running colour
// number.
TRgbaColour TOJO::LoadedColour(const tj_drawing& drawing, const TCxfRecord& record, const TLoadState& state) const {
  if (state.ForceColour) return state.ForcedColour;
  if (drawing.Kind == 3 && IsFace(record.Type())) {
    const std::int32_t trueColour = record.GetInt32(cxf::kFaceEnd);
    // A negative value means the face has no colour of its own. Otherwise the lowest byte comes
    // first: 0x0A141E gives {30, 20, 10, 255}.
    if (trueColour >= 0) {
      return {static_cast<std::uint8_t>(trueColour & 0xFF), static_cast<std::uint8_t>((trueColour >> 8) & 0xFF),
              static_cast<std::uint8_t>((trueColour >> 16) & 0xFF), 255};
    }
  }
  return DxfColourToRgb(state.ColourNumber);
}

// The layer number is checked before it is used as an index. The name comes from the layer record,
// so that record has to precede the entities on the layer for them to be counted as nodes.
bool TOJO::IsOnNodeLayer(const tj_drawing& drawing, std::int32_t layer) const {
  return IsSceneLayer(layer) &&
         CompareText(drawing.Layers[static_cast<std::size_t>(layer)].Name, kNodeLayerName, true) == 0;
}

void TOJO::HandleLoadedRecord(tj_drawing& drawing, std::int32_t drawingIndex, tj_element& element,
                              TLoadState& state) {
  const TCxfRecord& record = element.Record;
  switch (static_cast<TCxfRecordType>(record.Type())) {
    case TCxfRecordType::Line:
    case TCxfRecordType::Polyline3:
      // The points were placed by PlaceRecord, so they go into the box as they are.
      for (int k = 0; k < PlacedPointCount(record.Type()); ++k) {
        state.Box.Widen(record.GetPoint(kCorners[static_cast<std::size_t>(k)]));
      }
      element.Colour = LoadedColour(drawing, record, state);
      if (IsOnNodeLayer(drawing, record.Layer())) ++drawing.NodeElementCount;
      break;
    case TCxfRecordType::Colour:
      state.ColourNumber = record.GetInt32(cxf::kValue);
      break;
    case TCxfRecordType::Face:
    case TCxfRecordType::FilledFace:
      AddFace(drawing, element, state, true);
      break;
    case TCxfRecordType::Extents: {
      const TPoint3D low = record.GetPoint(cxf::kPoint1);
      const TPoint3D high = record.GetPoint(cxf::kPoint2);
      // The record still holds the stored box, so its eight corners are placed here.
      for (int corner = 0; corner < 8; ++corner) state.Box.Widen(Placed(BoxCorner(low, high, corner), drawing.Placement));
      state.HasExtentsRecord = true;
      // Kept unplaced for AddBackPlanes, which runs after the last record; if a file has several
      // boxes, the last one counts.
      state.ExtentsMin = low;
      state.ExtentsMax = high;
      break;
    }
    case TCxfRecordType::Layer: {
      const std::int32_t number = record.Layer();
      if (!IsSceneLayer(number)) break;
      tj_layer& layer = drawing.Layers[static_cast<std::size_t>(number)];
      layer.ColourNumber = record.GetInt32(cxf::kLayerColour);
      layer.LineType = record.GetInt32(cxf::kLayerLineType);
      layer.Flags = record.GetByte(cxf::kLayerFrozen);
      // Converted before it is shortened, because Utf8Substr works on UTF-8 text.
      layer.Name = Utf8Substr(Cp1252ToUtf8(record.GetShortString(cxf::kLayerName, cxf::kLayerNameLength)), 0, 35);
      // Called once the layer's colour, line type, flags and name are stored.
      ApplyLayerFinish(drawingIndex, number);
      break;
    }
    case TCxfRecordType::Point:
      // Points count as node elements but do not widen the box.
      if (IsOnNodeLayer(drawing, record.Layer())) ++drawing.NodeElementCount;
      break;
    default:
      // Text heads are placed already; line types, texts, mesh brackets and
      // records of other types keep their payload as stored.
      break;
  }
}

// Expects corners already in world coordinates. It serves both faces read from the file and the
// generated back planes, which pass false for widenAllCorners.
void TOJO::AddFace(tj_drawing& drawing, tj_element& element, TLoadState& state, bool widenAllCorners) {
  std::array<TPoint3D, 4> corners;
  for (std::size_t k = 0; k < 4; ++k) corners[k] = element.Record.GetPoint(kCorners[k]);
  // Raised before the number is used, so the first face is 1 and 0 stays free to mean no face.
  ++state.FaceCount;
  AttachElementsToFace(state.FaceCount, drawing, corners);
  drawing.HasFaces = true;
  element.Colour = LoadedColour(drawing, element.Record, state);
  // The third length is the diagonal between the second and fourth corners; with the four sides it
  // gives the edges of the two triangles that make up the quad.
  element.EdgeLengths = {Length(corners[0], corners[1]), Length(corners[1], corners[2]),
                         Length(corners[1], corners[3]), Length(corners[2], corners[3]),
                         Length(corners[3], corners[0])};
  const bool plane = FacePlane(corners, element.Plane);
  SetElementHasPlane(element, plane);
  if (!widenAllCorners) {
    // A back plane adds its first corner alone, whether or not it has a plane.
    state.Box.Widen(corners[0]);
  } else if (plane) {
    for (const TPoint3D& corner : corners) state.Box.Widen(corner);
  }
}

// Adds two faces across the box's x and z range, at its high y and 20 beyond. Without an extents
// record there is nothing to build them from.
void TOJO::AddBackPlanes(tj_drawing& drawing, std::int32_t drawingIndex, TLoadState& state) {
  if (!state.HasExtentsRecord) return;
  const TPoint3D& low = state.ExtentsMin;
  const TPoint3D& high = state.ExtentsMax;
  for (const double y : {high.y, high.y + 20}) {
    TCxfRecord face(TCxfRecordType::Face, -1);
    const std::array<TPoint3D, 4> corners{
        TPoint3D{low.x, y, low.z}, TPoint3D{low.x, y, high.z}, TPoint3D{high.x, y, high.z}, TPoint3D{high.x, y, low.z}};
    // The corners are set out in the drawing's own coordinates and placed afterwards, so the
    // offset of 20 follows the drawing's rotation and scale. These faces do not pass through
    // PlaceRecord.
    for (std::size_t k = 0; k < 4; ++k) face.PutPoint(kCorners[k], Placed(corners[k], drawing.Placement));
    if (!AddDrawingElement(drawingIndex, face)) return;
    tj_element& element = drawing.Elements.back();
    element.Drawing = &drawing;
    AddFace(drawing, element, state, false);
  }
}

// Appends a copy of the record, or returns false when the list is full and its capacity has passed
// kElementLimit. Growing can move the elements, so pointers and references to them must not be
// kept across a call.
bool TOJO::AddDrawingElement(std::int32_t drawingIndex, const TCxfRecord& record) {
  tj_drawing* drawing = DrawingAt(drawingIndex);
  if (!drawing) return false;
  ++contentSerial_;
  if (drawing->ElementCount() + 1 > drawing->ElementCapacity) {
    // Tested against the capacity before it grows, so the final capacity can exceed the limit by
    // up to one step.
    if (drawing->ElementCapacity > kElementLimit) return false;
    // Grows by twice the capacity, counted as at least 100 and capped at the step: 0, 200, 600,
    // 1800, 5400, 15400, then 10000 more at a time.
    drawing->ElementCapacity += std::min(std::max(drawing->ElementCapacity, 100) * 2, kCapacityStep);
    drawing->Elements.reserve(static_cast<std::size_t>(drawing->ElementCapacity));
  }
  tj_element& element = drawing->Elements.emplace_back();
  element.Record = record;
  return true;
}

// Computes in double and narrows at the end. On false the caller's plane is left as it was, so the
// element's plane flag has to be checked before the values are used.
bool TOJO::FacePlane(std::span<const TPoint3D, 4> corners, std::array<float, 4>& plane) {
  double a = 0, b = 0, c = 0, d = 0;
  if (!PolygonPlane(corners, a, b, c, d)) return false;
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) return false;
  plane = {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d)};
  return true;
}

bool TOJO::GetDrawingExtents(std::int32_t drawingIndex, TSceneExtents& extents) const {
  const tj_drawing* drawing = GetDrawing(drawingIndex);
  if (!drawing) return false;
  extents = {drawing->Min, drawing->Max};
  return true;
}

bool TOJO::GetSceneExtents(TSceneExtents& extents) const {
  if (!IsReady()) return false;
  extents = extents_;
  return true;
}

// Elements are numbered from 1 here, and other numbers give null. The pointer holds until the
// drawing's elements are added to, reloaded or freed.
tj_element* TOJO::GetDrawingElement(std::int32_t drawingIndex, std::int32_t number) const {
  tj_drawing* drawing = DrawingAt(drawingIndex);
  if (!drawing || number < 1 || number > drawing->ElementCount()) return nullptr;
  return &drawing->Elements[static_cast<std::size_t>(number) - 1];
}

void TOJO::FreeDrawingElements(std::int32_t drawingIndex) {
  tj_drawing* drawing = DrawingAt(drawingIndex);
  if (!drawing) return;
  ++contentSerial_;
  drawing->Elements.clear();
  // Clearing alone keeps the vector's storage; this asks for it to be given back.
  drawing->Elements.shrink_to_fit();
  // Must go to zero with the storage, or AddDrawingElement would take the room as still reserved.
  drawing->ElementCapacity = 0;
}

void TOJO::FreeAllDrawingElements() {
  for (std::int32_t i = 0; i < DrawingCount(); ++i) FreeDrawingElements(i);
}

bool DrawingFileExists(std::string_view name, std::string_view dxfFolder, std::string_view cxfFolder) {
  const std::string base = BaseName(name);
  // The folder is joined to the name as plain text, so it has to end with a separator. Either the
  // source or the compiled file is enough.
  return IsFile(std::string(dxfFolder) + base + ".dxf") || IsFile(std::string(cxfFolder) + base + ".cxf");
}

bool ElementHasPlane(const tj_element& element) { return (element.Flags & tj_element::kPlaneValid) != 0; }
void SetElementHasPlane(tj_element& element, bool on) {
  // Changes the one bit and keeps the others, so the plane and selection marks do not disturb each
  // other.
  element.Flags = on ? element.Flags | tj_element::kPlaneValid : element.Flags & ~tj_element::kPlaneValid;
}
bool ElementIsSelected(const tj_element& element) { return (element.Flags & tj_element::kSelected) != 0; }
void SetElementSelected(tj_element& element, bool on) {
  element.Flags = on ? element.Flags | tj_element::kSelected : element.Flags & ~tj_element::kSelected;
}

}  // namespace zo
