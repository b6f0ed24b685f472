/*
 * Fills a scene from the inserts of the loaded tables: a drawing for each, then its sources and
 * hooks, positioned by the same placement matrix. Both entry points run Rebuild, which empties the
 * scene, resets the header flags and walks the inserts in index order. The global view clears the
 * Active marks of the sources and sets them again; the side view relies on those marks, so a
 * global rebuild has to come first.
 */
#include "ui/model/CompositionScene.h"

#include <cstdlib>
#include <filesystem>

#include "app/geometry/Matrix4.h"
#include "app/geometry/ProgramPalette.h"
#include "config/ColorFromCode.h"
#include "config/ConfigEngine.h"
#include "config/LdsInserts.h"
#include "scene/OJO.h"
#include "ui/model/CompiledDrawingFolder.h"

namespace zo {
namespace {

enum class TViewKind { Global, Side };

// The insert's colour: the part's own colour code, or the colour its colour
// attribute holds now; the scene's colour when it has none.
TRgbaColour InsertColour(const TLdsTables& tables, const TLdsInsert& insert) {
  // An attribute number outside 1..NextAttrib-1 leaves the index at -1, and the scene colour set
  // below stands.
  std::int32_t index = -1;
  if (insert.ColorAttrib == 0) {
    index = ColorFromValueText(insert.Color);
  } else if (insert.ColorAttrib >= 1 && insert.ColorAttrib < tables.Counts.NextAttrib) {
    index = tables.Attrib(insert.ColorAttrib).ColorValue;
  }
  // Built on the first call and kept, since this runs for each drawing of each rebuild.
  static const TLogicalPalette palette = CreateProgramPalette();
  TRgbaColour colour = kDefaultSceneColour;
  ColorComponentsOfIndex(&palette, index, colour.Red, colour.Green, colour.Blue);
  return colour;
}

// A mask above 0 sets its bits in the header flags, one of 0 or below clears
// the bits of its magnitude.
void ApplyHeaderMask(TLdsHeader& header, std::int32_t mask) {
  if (mask > 0) {
    header.StateFlags |= mask;
  } else {
    // Widened before taking the magnitude, because the lowest 32-bit value has no positive
    // counterpart in 32 bits. A mask of -6 clears bits 2 and 4; 0 clears nothing.
    header.StateFlags &= ~static_cast<std::int32_t>(std::llabs(static_cast<long long>(mask)));
  }
}

std::string DrawingFile(const std::string& grfile) {
  return std::filesystem::path(grfile).stem().string() + ".DXF";
}

// The source's place and the point 150 mm along its direction, both in the scene.
void PlaceSource(TOJO& scene, TLdsSource& source, const TMatrix4& placement, std::int32_t firstDrawing) {
  TransformPoint(source.Position, placement, source.WorldPosition);
  // Worked out in the insert's own coordinates and transformed afterwards, so the insert's
  // rotation turns the direction too. Position (10, 0, 50) with direction (0, 0, -1) aims at (10,
  // 0, -100) before placement.
  const TPoint3D aim{source.Position.x + 150.0 * source.FluxDirection.x,
                     source.Position.y + 150.0 * source.FluxDirection.y,
                     source.Position.z + 150.0 * source.FluxDirection.z};
  TransformPoint(aim, placement, source.WorldAimPoint);
  scene.AddNode(-1, 1, source.WorldPosition, 0, firstDrawing, 0, &source);
}

void PlaceHook(TOJO& scene, TLdsHook& hook, const TMatrix4& placement, const TMatrix4& rotation,
               std::int32_t firstDrawing) {
  hook.Active = 1;
  TransformPoint(hook.Point1, placement, hook.WorldPoint1);
  TransformPoint(hook.Point2, placement, hook.WorldPoint2);
  TPlacedElementRequest request;
  request.Type = hook.Kind;
  request.Id = hook.HookNumber;
  request.DrawingIndex = firstDrawing;
  // The request carries the hook's untransformed points and vectors along with both matrices; the
  // world points above are kept on the hook alone.
  request.PointMatrix = placement;
  request.AxisMatrix = rotation;
  request.First = hook.Point1;
  request.Second = hook.Point2;
  request.Axis1 = hook.Vector1;
  request.Axis2 = hook.Vector2;
  request.Spacing = hook.Size;
  request.Count = hook.NodeValue;
  request.CallerFlag = 1;
  request.CallerRecord = &hook;
  scene.AddPlacedElement(-1, request);
}

TSceneRebuild Rebuild(TViewKind view, TConfigEngine& engine, TOJO& scene, const std::string& drawingsFolder,
                      std::int32_t currentSide, std::vector<bool>* angleActive) {
  scene.ClearScene();
  TSceneRebuild result;
  TLdsTables& tables = engine.Tables();
  // NextAttrib is one past the last index, so 1 means no attributes. The scene is already cleared
  // here, and FirstDrawing stays -1.
  if (tables.Header.Name.empty() || tables.Counts.NextAttrib <= 1) return result;

  TMatrix4 centre;
  InverseTranslationMatrix(tables.Header.Center, centre);
  // The flags are gathered afresh from the active inserts, in index order, so a later insert can
  // clear a bit an earlier one set.
  tables.Header.StateFlags = 0;
  if (view == TViewKind::Global) {
    for (int s = 1; s < tables.Counts.NextSource; ++s) tables.Source(s).Active = 0;
    for (int h = 1; h < tables.Counts.NextHook; ++h) tables.Hook(h).Active = 0;
    angleActive->assign(static_cast<std::size_t>(std::max(tables.Counts.NextAngle, 1)), false);
  }

  for (int i = 1; i < tables.Counts.NextInsert; ++i) {
    if (!IsInsertActive(engine, i)) continue;
    TLdsInsert& insert = tables.Insert(i);
    TMatrix4 own, rotation, placement;
    BuildInsertMatrix(tables, i, own);
    BuildInsertRotationMatrix(tables, i, rotation);
    if (view == TViewKind::Global)
      for (int a = 1; a < tables.Counts.NextAngle; ++a)
        if (AngleActsOnInsert(tables, a, i)) (*angleActive)[static_cast<std::size_t>(a)] = true;
    MatrixMultiplyAffine(own, centre, placement);
    // Applied before the side filter, so the header flags come out of the active inserts of every
    // side, even when one side is shown.
    ApplyHeaderMask(tables.Header, insert.Flags);
    // The side an insert stands on is its third holder.
    if (view == TViewKind::Side && currentSide > 0 && insert.Holder3 != currentSide) continue;

    const std::string file = DrawingFile(insert.FileName);
    // A dummy insert adds no drawing, yet its sources and hooks are still placed below.
    if (file != "DUMMY.DXF") {
      TDrawingRequest request;
      request.DxfFolder = drawingsFolder;
      request.CxfFolder = CompiledDrawingFolder(drawingsFolder, scene.TemporaryFolder(), file);
      request.FileName = file;
      request.Tag = i;
      request.CallerValue2 = i;
      request.Colour = InsertColour(tables, insert);
      request.Placement = placement;
      request.CallerLink = &insert;
      const std::int32_t added = scene.AddDrawing(request);
      // A drawing whose compile failed stays in the scene empty: the part is missing all the same.
      if (added < 0 || !HasCompiledDrawing(request.CxfFolder, file)) {
        // Skipping to the next insert also leaves out the sources and hooks of this one.
        result.Missing.push_back(file);
        continue;
      }
      ++result.Drawings;
      // Stays -1 until a drawing succeeds: if insert 1 is a dummy, its sources and hooks are added
      // with -1, those of later inserts with the first drawing's index.
      if (result.FirstDrawing < 0) result.FirstDrawing = added;
    }
    for (int s = 1; s < tables.Counts.NextSource; ++s) {
      TLdsSource& source = tables.Source(s);
      const bool carried = view == TViewKind::Global ? SourceBelongsToInsert(engine, s, i)
                                                     : source.InsertIndex == i && source.Active != 0;
      if (!carried) continue;
      source.Active = 1;
      PlaceSource(scene, source, placement, result.FirstDrawing);
    }
    for (int h = 1; h < tables.Counts.NextHook; ++h)
      if (tables.Hook(h).InsertIndex == i) PlaceHook(scene, tables.Hook(h), placement, rotation, result.FirstDrawing);
  }
  return result;
}

}  // namespace

TSceneRebuild RebuildGlobalScene(TConfigEngine& engine, TOJO& scene, const std::string& drawingsFolder,
                                 std::vector<bool>& angleActive) {
  return Rebuild(TViewKind::Global, engine, scene, drawingsFolder, 0, &angleActive);
}

TSceneRebuild RebuildSideScene(TConfigEngine& engine, TOJO& scene, const std::string& drawingsFolder,
                               std::int32_t currentSide) {
  return Rebuild(TViewKind::Side, engine, scene, drawingsFolder, currentSide, nullptr);
}

}  // namespace zo
