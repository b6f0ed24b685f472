/*
 * Turns the DXF groups of one entity into its data structure. Each reader resets the structure,
 * then gives ReadEntityGroups a callback that tries the shared groups first, then the entity's own
 * codes, then a list of codes passed over in silence. A code that none of these accepts is
 * reported and reading goes on. Names of layers and line types are resolved through the tables
 * while reading, so the tables must be filled before the entities are read.
 */
#include "drawing/DxfEntityReaders.h"

#include "drawing/DxfGroupCodes.h"
#include "drawing/DxfNumber.h"

namespace zo {
namespace {

// Reads the groups of one entity up to the next code-0 group, which is handed
// back; `onGroup` answers whether it knew the group, unknown ones are reported.
template <typename OnGroup>
void ReadEntityGroups(TDxfGroupReader& reader, const char* label, std::int32_t first, OnGroup onGroup) {
  // One value serves all groups of the entity, so a callback that keeps a text has to copy it, as
  // WithoutFinalReturn does.
  TDxfValue value;
  while (!reader.DxfEof()) {
    const std::int32_t code = reader.ReadGroupInPlace(value);
    if (code == 0) {
      // Code 0 names the next entity. Without handing it back the caller would miss that entity's
      // type and take its groups for something else. At the end of the file there is nothing to
      // hand back, and the entity keeps what was read so far.
      reader.PushBackGroupInPlace(code, value);
      return;
    }
    // An unknown code costs no more than its own group: the loop carries on with the next one.
    if (!onGroup(code, value)) reader.DxfReportError(label, first, code);
  }
}

// How a reader treats the line type: whether the layer sets it, and whether
// the entity's own group 6 does (else group 6 is passed over).
struct TLineTypeUse {
  // When off, group 8 leaves the line type alone; texts and attributes use this.
  bool FromLayer = true;
  // Group 6 counts as known even when this is off, so it is not reported.
  bool FromGroup6 = true;
};

// Answers false without changing anything when the code is not a shared one, so callers can chain
// it with their own tests.
bool ReadCommonGroup(std::int32_t code, const TDxfValue& value, const TDxfTables& tables,
                     TDxfCommonProps& common, TLineTypeUse lineTypeUse = {}) {
  switch (code) {
    case 8: {
      const TDxfLayerProps layer = tables.DxfLayerLookup(value);
      // The layer supplies defaults that later groups replace: layer colour 7 followed by a group
      // 62 of 1 gives 1. In the reverse order the layer's 7 would win, so the result depends on
      // group 8 coming before 62 and 6.
      common.Colour = layer.Colour;
      if (lineTypeUse.FromLayer) common.LineType = layer.LineType;
      common.LayerIndex = layer.LayerIndex;
      common.Frozen = layer.Frozen;
      return true;
    }
    case 62:
      common.Colour = DxfInteger(value);
      return true;
    case 6:
      if (lineTypeUse.FromGroup6) common.LineType = tables.DxfLineTypeByName(value);
      return true;
    case 67: {
      const TDxfIntConversion space = DxfStrToInt(value);
      // The space changes only if the check finds no error; otherwise it keeps its former value.
      // The group counts as known in both cases.
      if (!DxfCheckNumber(space.ErrorPosition)) common.Space = space.Value;
      return true;
    }
    default:
      return false;
  }
}

// Texts of attributes and labels may end with a carriage return of their own.
std::string WithoutFinalReturn(std::string_view value) {
  // One return is removed at most, and those inside the text stay. The empty test is needed
  // because back() must not be called on an empty view.
  if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  return std::string(value);
}

// Groups 10-13, 20-23 and 30-33 as x, y and z of the four corners.
bool ReadCornerGroup(std::int32_t code, const TDxfValue& value, std::array<TPoint3D, 4>& corners) {
  static constexpr double TPoint3D::*kAxes[] = {&TPoint3D::x, &TPoint3D::y, &TPoint3D::z};
  // The subtraction is unsigned, so a code below 10 wraps to a huge offset and fails the same
  // upper limit as a code that is too high.
  const std::uint32_t offset = static_cast<std::uint32_t>(code) - 10;
  const std::uint32_t corner = offset % 10;
  // Code 21 has offset 11, thus corner 1 and axis 1: the y of the second corner. Code 14 is
  // refused because its corner is 4, and code 40 because its offset of 30 is past the third axis.
  if (offset >= 10 * std::size(kAxes) || corner >= corners.size()) return false;
  corners[corner].*kAxes[offset / 10] = DxfReal(value);
  return true;
}

}  // namespace

// DXF spaces the axes of a point ten codes apart: base 11 takes 11 as x, 21 as y and 31 as z.
// False means the point was not touched, so the next test in a chain can try the code.
bool ReadPointGroup(std::int32_t code, std::int32_t base, const TDxfValue& value, TPoint3D& point) {
  if (code == base) {
    point.x = DxfReal(value);
  } else if (code == base + 10) {
    point.y = DxfReal(value);
  } else if (code == base + 20) {
    point.z = DxfReal(value);
  } else {
    return false;
  }
  return true;
}

// Groups 210, 220 and 230.
bool ReadExtrusionGroup(std::int32_t code, const TDxfValue& value, TPoint3D& extrusion) {
  return ReadPointGroup(code, 210, value, extrusion);
}

void leggi_point(TDxfGroupReader& reader, const TDxfTables& tables, TDxfPointData& point) {
  // The structure may hold an earlier entity, and groups missing from the file must leave defaults
  // rather than its values.
  point = TDxfPointData{};
  ReadEntityGroups(reader, "LINEA", 0, [&](std::int32_t code, const TDxfValue& value) {
    if (ReadCommonGroup(code, value, tables, point.Common) || ReadPointGroup(code, 10, value, point.Point) ||
        ReadExtrusionGroup(code, value, point.Extrusion)) {
      return true;
    }
    if (code == 38) {
      // Group 38, the elevation, writes the same z as group 30; whichever comes later in the file
      // counts.
      point.Point.z = DxfReal(value);
    } else if (code == 39) {
      point.Thickness = DxfReal(value);
    } else {
      // These codes are accepted without being used, which keeps them out of the error reports.
      return IsOneOfCodes(code, {5, 50, 100, 330, 360});
    }
    return true;
  });
}

void leggi_line(TDxfGroupReader& reader, const TDxfTables& tables, TDxfLineData& line) {
  line = TDxfLineData{};
  ReadEntityGroups(reader, "LINEA", 0, [&](std::int32_t code, const TDxfValue& value) {
    if (ReadCommonGroup(code, value, tables, line.Common) || ReadPointGroup(code, 10, value, line.Start) ||
        ReadPointGroup(code, 11, value, line.End) || ReadExtrusionGroup(code, value, line.Extrusion)) {
      return true;
    }
    if (code == 38) {
      // One elevation sets both ends: a 38 of 5 lays the line flat at z = 5, unless a later 30 or
      // 31 changes an end.
      line.Start.z = line.End.z = DxfReal(value);
    } else if (code == 39) {
      line.Thickness = DxfReal(value);
    } else if (code == 1002) {
      // Group 1002 carries the braces of extended data. The value goes to the reader itself, so
      // this callback needs it as well as the loop around it.
      reader.DxfSkipAppGroup(value);
    } else {
      return IsOneOfCodes(code, {5, 100, 330, 360, 380, 1001});
    }
    return true;
  });
}

void leggi_3dline(TDxfGroupReader& reader, const TDxfTables& tables, TDxf3DLineData& line) {
  line = TDxf3DLineData{};
  ReadEntityGroups(reader, "3DLINE", 0, [&](std::int32_t code, const TDxfValue& value) {
    // Groups 38 and 39 are in the passed-over list, so elevation and thickness have no effect on
    // this entity. Extrusion groups are not expected here and would be reported.
    return ReadCommonGroup(code, value, tables, line.Common) || ReadPointGroup(code, 10, value, line.Start) ||
           ReadPointGroup(code, 11, value, line.End) || IsOneOfCodes(code, {5, 38, 39, 100, 330, 360});
  });
}

void leggi_arc(TDxfGroupReader& reader, const TDxfTables& tables, TDxfArcData& arc) {
  arc = TDxfArcData{};
  ReadEntityGroups(reader, "ARCO", 0, [&](std::int32_t code, const TDxfValue& value) {
    if (ReadCommonGroup(code, value, tables, arc.Common) || ReadPointGroup(code, 10, value, arc.Centre) ||
        ReadExtrusionGroup(code, value, arc.Extrusion)) {
      return true;
    }
    switch (code) {
      case 38: arc.Centre.z = DxfReal(value); return true;
      case 39: arc.Thickness = DxfReal(value); return true;
      case 40: arc.Radius = DxfReal(value); return true;
      // In an ARC both angles are in degrees and are kept that way.
      case 50: arc.StartAngle = DxfReal(value); return true;
      case 51: arc.EndAngle = DxfReal(value); return true;
      default: return IsOneOfCodes(code, {5, 100, 330, 360});
    }
  });
}

void leggi_circle(TDxfGroupReader& reader, const TDxfTables& tables, TDxfCircleData& circle) {
  circle = TDxfCircleData{};
  ReadEntityGroups(reader, "CERCHIO", 0, [&](std::int32_t code, const TDxfValue& value) {
    // Groups 50 and 51 are not accepted here, unlike for an arc, and would be reported.
    if (ReadCommonGroup(code, value, tables, circle.Common) || ReadPointGroup(code, 10, value, circle.Centre) ||
        ReadExtrusionGroup(code, value, circle.Extrusion)) {
      return true;
    }
    switch (code) {
      case 38: circle.Centre.z = DxfReal(value); return true;
      case 39: circle.Thickness = DxfReal(value); return true;
      case 40: circle.Radius = DxfReal(value); return true;
      default: return IsOneOfCodes(code, {5, 100, 330, 360});
    }
  });
}

void leggi_ellipse(TDxfGroupReader& reader, const TDxfTables& tables, TDxfEllipseData& ellipse) {
  ellipse = TDxfEllipseData{};
  ReadEntityGroups(reader, "ELLIPSE", 0, [&](std::int32_t code, const TDxfValue& value) {
    // Group 11 is the end of the major axis relative to the centre, which is why an elevation in
    // group 38 changes the centre alone.
    if (ReadCommonGroup(code, value, tables, ellipse.Common) ||
        ReadPointGroup(code, 10, value, ellipse.Centre) || ReadPointGroup(code, 11, value, ellipse.MajorAxisEnd) ||
        ReadExtrusionGroup(code, value, ellipse.Extrusion)) {
      return true;
    }
    switch (code) {
      case 38: ellipse.Centre.z = DxfReal(value); return true;
      case 39: ellipse.Thickness = DxfReal(value); return true;
      case 40: ellipse.Ratio = DxfReal(value); return true;
      // Groups 41 and 42 are ellipse parameters in radians, not angles in degrees as for an arc.
      case 41: ellipse.StartParameter = DxfReal(value); return true;
      case 42: ellipse.EndParameter = DxfReal(value); return true;
      default: return IsOneOfCodes(code, {5, 100, 330, 360});
    }
  });
}

void leggi_text(TDxfGroupReader& reader, const TDxfTables& tables, TDxfTextData& text) {
  text = TDxfTextData{};
  // Neither the layer nor group 6 sets a line type, matching the storer, which writes 0, and
  // DISEGNO_TESTO, which sets none.
  const TLineTypeUse noLineType{false, false};
  ReadEntityGroups(reader, "TESTO", 0, [&](std::int32_t code, const TDxfValue& value) {
    if (ReadCommonGroup(code, value, tables, text.Common, noLineType) ||
        ReadPointGroup(code, 10, value, text.Insertion) || ReadPointGroup(code, 11, value, text.Alignment) ||
        ReadExtrusionGroup(code, value, text.Extrusion)) {
      return true;
    }
    switch (code) {
      case 1: text.Text = WithoutFinalReturn(value); return true;
      case 38: text.Insertion.z = DxfReal(value); return true;
      case 39: text.Thickness = DxfReal(value); return true;
      case 40: text.Height = DxfReal(value); return true;
      case 41: text.WidthFactor = DxfReal(value); return true;
      case 50: text.Rotation = DxfReal(value); return true;
      case 70:
        // This empties what has been read so far, so it depends on group 1 coming before group 70.
        // The empty text then makes DISEGNO_TESTO draw nothing.
        if (DxfInteger(value) == 1) text.Text.clear();  // an invisible attribute
        return true;
      // The insertion point must be complete by now. With an insertion at (5, 2), the alignment
      // starts as (5, 2); a following group 11 of 9 makes it (9, 2), and group 21 then replaces
      // the 2.
      case 72:
        // Files give the alignment point after 72; without one it is the insertion point.
        text.Alignment = text.Insertion;
        text.HorizontalJustification = DxfInteger(value);
        return true;
      default: return IsOneOfCodes(code, {5, 6, 7, 51, 71, 73, 100, 330, 360});
    }
  });
}

void leggi_attdef(TDxfGroupReader& reader, const TDxfTables& tables, TDxfAttDefData& attDef) {
  attDef = TDxfAttDefData{};
  const TLineTypeUse noLineType{false, false};
  ReadEntityGroups(reader, "TESTO", 0, [&](std::int32_t code, const TDxfValue& value) {
    if (ReadCommonGroup(code, value, tables, attDef.Common, noLineType) ||
        ReadPointGroup(code, 10, value, attDef.Insertion) || ReadExtrusionGroup(code, value, attDef.Extrusion)) {
      return true;
    }
    switch (code) {
      case 1: attDef.DefaultValue = WithoutFinalReturn(value); return true;
      case 2: attDef.Tag = WithoutFinalReturn(value); return true;
      case 3: attDef.Prompt = WithoutFinalReturn(value); return true;
      case 38: attDef.Insertion.z = DxfReal(value); return true;
      case 39: attDef.Thickness = DxfReal(value); return true;
      case 40: attDef.Height = DxfReal(value); return true;
      case 50: attDef.Rotation = DxfReal(value); return true;
      // The flags are kept here and judged by DrawAttributeText, where leggi_text instead clears
      // the text at once.
      case 70: attDef.Flags = DxfInteger(value); return true;
      default:
        // The alignment point (11, 21, 31), width factor and justification are passed over, so an
        // attribute is drawn from its insertion point.
        return IsOneOfCodes(code, {5, 6, 7, 11, 21, 31, 41, 51, 71, 72, 73, 74, 100, 330, 360});
    }
  });
}

void leggi_trace(TDxfGroupReader& reader, const TDxfTables& tables, TDxfTraceData& trace) {
  trace = TDxfTraceData{};
  ReadEntityGroups(reader, "TRACCIA", 0, [&](std::int32_t code, const TDxfValue& value) {
    if (ReadCommonGroup(code, value, tables, trace.Common) || ReadExtrusionGroup(code, value, trace.Extrusion)) {
      return true;
    }
    // The extrusion codes are no danger here: 210 has offset 200, far beyond the three axes.
    if (ReadCornerGroup(code, value, trace.Corners)) return true;
    if (code == 38) {
      const double z = DxfReal(value);
      // The elevation replaces the z of all four corners, including values already read from
      // groups 30 to 33.
      for (TPoint3D& corner : trace.Corners) corner.z = z;
    } else if (code == 39) {
      trace.Thickness = DxfReal(value);
    } else {
      return IsOneOfCodes(code, {5, 100, 330, 360});
    }
    return true;
  });
}

void leggi_3dface(TDxfGroupReader& reader, const TDxfTables& tables, TDxf3DFaceData& face) {
  face = TDxf3DFaceData{};
  ReadEntityGroups(reader, "FACCIA 3D", 0, [&](std::int32_t code, const TDxfValue& value) {
    // No extrusion is read, as the corners of a 3DFACE are in world coordinates.
    if (ReadCommonGroup(code, value, tables, face.Common) || ReadCornerGroup(code, value, face.Corners)) return true;
    if (code == 70) {
      face.EdgeFlags = DxfInteger(value);
      return true;
    }
    return IsOneOfCodes(code, {5, 38, 39, 100, 330, 360});
  });
}

void leggi_insert(TDxfGroupReader& reader, const TDxfTables& tables, TDxfInsertData& insert) {
  insert = TDxfInsertData{};
  // An insertion takes the line type of its layer, while its own group 6 is passed over.
  const TLineTypeUse layerLineTypeOnly{true, false};
  ReadEntityGroups(reader, "INSERT", -1, [&](std::int32_t code, const TDxfValue& value) {
    if (ReadCommonGroup(code, value, tables, insert.Common, layerLineTypeOnly) ||
        ReadPointGroup(code, 10, value, insert.Insertion) || ReadExtrusionGroup(code, value, insert.Extrusion)) {
      return true;
    }
    switch (code) {
      case 2: insert.BlockName = value; return true;
      // A scale missing from the file keeps the default of the structure; the three are
      // independent, so setting X does not change Y or Z.
      case 41: insert.ScaleX = DxfReal(value); return true;
      case 42: insert.ScaleY = DxfReal(value); return true;
      case 43: insert.ScaleZ = DxfReal(value); return true;
      case 50: insert.Rotation = DxfReal(value); return true;
      case 1002: reader.DxfSkipAppGroup(value); return true;
      default:
        // Group 66 announces attributes after the insertion. It can be passed over because each of
        // them starts with its own code 0, where this reader stops.
        return IsOneOfCodes(code, {3, 5, 6, 66, 100, 330, 360, 1000, 1001, 1040, 1070, 1071});
    }
  });
}

}  // namespace zo
