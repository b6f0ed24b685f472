/*
 * Drives a compile through the sections of a DXF file. DxfReadSections asks NextSection for each
 * section name and sends it to the matching reader; tables and blocks are stored in the shared
 * TDxfImport, and entities go to the writer as they are met. An INSERT looks up its stored block,
 * and ExpandBlock walks the block's records, coming back to itself through ExpandNestedInsert with
 * a composed matrix. Blocks must therefore be stored before entities are drawn. The reader's
 * DxfGroupValue carries the last group between these routines, and the writer holds the stop state
 * that the loops test.
 */
#include "drawing/DxfSectionReader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/EngineLog.h"
#include "app/geometry/DxfMatrix.h"
#include "drawing/DxfArcOutput.h"
#include "drawing/DxfBlockMemory.h"
#include "drawing/DxfBlockReader.h"
#include "drawing/DxfDrawingCommon.h"
#include "drawing/DxfEntityDrawing.h"
#include "drawing/DxfEntityReaders.h"
#include "drawing/DxfLogMemory.h"
#include "drawing/DxfLwPolylineDrawing.h"
#include "drawing/DxfPolylineDrawing.h"
#include "drawing/DxfTableReader.h"
#include "platform/Cp1252.h"

namespace zo {
namespace {

// Deeper nesting than any drawing needs; it keeps the expansion's stack bounded.
constexpr std::size_t kMaxInsertDepth = 64;

void WriteLogLine(const std::string& line) {
  ProgramLog().WriteLines({line});
  ProgramLog().Flush();
}

void ReportMissingBlock(const std::string& name) {
  ProgramLog().WriteLines({"                  ERRORE !!!", "  Blocco non trovato nella tabella dei blocchi",
                           "  Nome del blocco da inserire: " + Cp1252ToUtf8(name)});
}

// After a failed section: the memory report around freeing what was read.
void AbandonReading(TDxfCompiler& compiler) {
  DxfLogMemory();
  compiler.Dxf.Reader.Close();
  DxfFreeBlocks(compiler.Dxf);
  DxfLogMemory();
}

// The blocks being expanded, outermost first.
using TExpansionChain = std::vector<const TDxfBlock*>;

// Declared ahead because ExpandBlock and ExpandNestedInsert call each other.
bool ExpandBlock(TDxfCompiler& compiler, std::int32_t inheritedColour, const TDxfBlock& block,
                 const TMatrix4& transform, std::int32_t inheritedLayer, bool insertFrozen, std::int32_t insertSpace,
                 TExpansionChain& chain);

// A nested insert of the block being expanded; false when its block is missing
// or its expansion failed.
bool ExpandNestedInsert(TDxfCompiler& compiler, const TDxfEntity& record, std::int32_t colour,
                        const TMatrix4& transform, TExpansionChain& chain) {
  TDxfInsertData insert;
  DxfFromRecord(record, 0, insert);  // its own layer, as the nested block inherits it
  const TDxfBlock* nested = compiler.Dxf.Blocks.DxfFindBlock(insert.BlockName);
  if (!nested) {
    ReportMissingBlock(insert.BlockName);
    return false;
  }
  // The chain also holds the block being expanded, so when A inserts B and B inserts A, the second
  // A is found in {A, B}. Blocks leave the chain once their records are walked, so two inserts of
  // B side by side in A are no loop. Returning true lets the rest of the parent be drawn.
  if (std::find(chain.begin(), chain.end(), nested) != chain.end()) {
    LogProc("  Il blocco " + Cp1252ToUtf8(insert.BlockName) + " inserisce se stesso: inserimento saltato");
    return true;
  }
  // With 64 blocks open the next one is refused. The stop travels through the writer; a false here
  // would end in the line that reports a skipped block.
  if (chain.size() >= kMaxInsertDepth) {
    // The drawing would lack the deeper levels: it fails rather than pass incomplete.
    compiler.Writer.StopCompile("Compilazione interrotta: annidamento dei blocchi eccessivo Max = " +
                                std::to_string(kMaxInsertDepth) + " (" + Cp1252ToUtf8(insert.BlockName) + ")");
    return true;
  }
  TMatrix4 own;
  InsertTransformMatrix(nested->Base, insert.Insertion, insert.Extrusion, insert.ScaleX, insert.ScaleY, insert.ScaleZ,
                        insert.Rotation, own);
  TMatrix4 composed;
  // The insert's own matrix is combined with that of the surrounding block, so a record at any
  // depth is taken to the drawing by a single matrix.
  DxfMatrixMultiply(own, transform, composed);
  const TDxfCommonProps& common = insert.Common;
  // A colour on the insert wins over the one handed down: colour 0 inside a block drawn in 5 gives
  // 5, colour 2 gives 2.
  return ExpandBlock(compiler, common.Colour != 0 ? common.Colour : colour, *nested, composed, common.LayerIndex,
                     common.Frozen, common.Space, chain);
}

// Draws the records of one block and then its attributes. True also covers a block that is hidden
// or cut short by a limit, since the writer keeps that state; false means a missing nested block
// or a failed polyline. Each push on the chain is matched by a pop on both ways out of the walk.
bool ExpandBlock(TDxfCompiler& compiler, std::int32_t inheritedColour, const TDxfBlock& block,
                 const TMatrix4& transform, std::int32_t inheritedLayer, bool insertFrozen, std::int32_t insertSpace,
                 TExpansionChain& chain) {
  // Either side can hide the insertion: a frozen layer or space 1, on the insert or on the block.
  // This comes before the counters, so hidden insertions use up none of the limit.
  if (insertFrozen || block.Frozen || insertSpace == 1 || block.Space == 1) return true;
  // Once the output is full nothing more can be written: the compile fails.
  if (compiler.Writer.RecordLimitReached()) return true;
  const std::int64_t limit = compiler.ExpandedInsertLimit;
  // The counter lives in the compiler and adds up over separate insertions, which the depth limit
  // does not do: ten inserts per block over six levels already make a million expansions at the
  // deepest level.
  if (++compiler.ExpandedInserts > limit) {
    compiler.Writer.StopCompile("Compilazione interrotta: numero di inserimenti di blocchi eccessivo Max = " +
                                std::to_string(limit));
    return true;
  }
  if (!compiler.Writer.CountWork()) return true;
  // Colour and layer follow opposite priorities. An inherited colour 5 beats a block colour 3,
  // which counts only when the inherited one is 0; a block layer 4 beats an inherited layer 2,
  // which counts only when the block's is 0.
  const std::int32_t colour = inheritedColour == 0 && block.Colour != 0 ? block.Colour : inheritedColour;
  const std::int32_t layer = block.LayerIndex != 0 ? block.LayerIndex : inheritedLayer;
  chain.push_back(&block);
  bool result = true;
  const auto count = static_cast<std::int32_t>(block.Entities.size());
  // The position moves on by the number of records consumed, because a polyline fills several in a
  // row. The writer is asked again before each record, so a stop deep in a nested block also ends
  // the walks around it.
  for (std::int32_t position = 0; position < count && !compiler.Writer.RecordLimitReached();) {
    const TDxfEntity& record = block.Entities[static_cast<std::size_t>(position)];
    std::int32_t steps = 1;
    switch (record.Kind) {
      case TDxfEntityKind::Line: DISEGNO_LINEA(compiler, colour, layer, true, &record, transform); break;
      case TDxfEntityKind::Arc: DISEGNO_ARCO(compiler, colour, layer, true, &record, transform); break;
      case TDxfEntityKind::Circle: DISEGNO_CERCHIO(compiler, colour, layer, true, &record, transform); break;
      case TDxfEntityKind::PolylineVertex:
      case TDxfEntityKind::PolylineLastVertex:
        // The drawing routine gets the first record of the chain and reports in steps how many it
        // took. A failure is remembered, but the records after the polyline are still drawn.
        if (!DrawPolyline(compiler, colour, layer, true, steps, &record, transform)) result = false;
        break;
      case TDxfEntityKind::Trace: DISEGNO_TRACCIA(compiler, colour, layer, true, &record, transform, false); break;
      case TDxfEntityKind::Solid: DISEGNO_TRACCIA(compiler, colour, layer, true, &record, transform, true); break;
      case TDxfEntityKind::Text: DISEGNO_TESTO(compiler, colour, layer, true, &record, transform); break;
      case TDxfEntityKind::Insert:
        // A failed nested expansion ends this block at once, attributes included, and the false
        // ends every block around it up to the top insertion. What was already written is not
        // taken back here.
        if (!ExpandNestedInsert(compiler, record, colour, transform, chain)) {
          chain.pop_back();
          return false;
        }
        break;
      case TDxfEntityKind::Face3D: DISEGNO_FACCIA(compiler, colour, layer, true, &record, transform); break;
      case TDxfEntityKind::Line3D: DISEGNO_3DLINE(compiler, colour, layer, true, &record, transform); break;
      case TDxfEntityKind::Point: DISEGNO_PUNTO(compiler, colour, layer, true, &record, transform); break;
      case TDxfEntityKind::LwPolylineVertex:
      case TDxfEntityKind::LwPolylineEnd:
        if (!DrawLwPolyline(compiler, colour, layer, true, steps, &record, transform)) result = false;
        break;
      case TDxfEntityKind::Ellipse: DISEGNO_ELLISSE(compiler, colour, layer, true, &record, transform); break;
      case TDxfEntityKind::None: break;
    }
    // Every record walked counts, the vertices of a polyline drawn or not.
    const std::int32_t walked = std::max(steps, 1);
    compiler.Writer.CountWork(walked);
    position += walked;
  }
  chain.pop_back();
  // Attributes with a fixed, preset or verified value are drawn with the block;
  // the others come as ATTRIB entities after the INSERT.
  for (const TDxfAttDef& attDef : block.AttDefs) {
    if (!compiler.Writer.CountWork()) break;
    // Odd values have the invisible bit set: flags 2 or 8 are drawn, 0 and 3 are not.
    if (attDef.Flags != 0 && attDef.Flags % 2 == 0) {
      DrawAttributeText(compiler, inheritedColour, layer, true, &attDef, transform);
    }
  }
  return result;
}

}  // namespace

bool DxfExpandInsert(TDxfCompiler& compiler, std::int32_t inheritedColour, const TDxfBlock& block,
                     const TMatrix4& transform, std::int32_t inheritedLayer, bool insertFrozen,
                     std::int32_t insertSpace) {
  // Each top insertion starts with an empty chain, so the search for loops never sees blocks of an
  // earlier insertion.
  TExpansionChain chain;
  return ExpandBlock(compiler, inheritedColour, block, transform, inheritedLayer, insertFrozen, insertSpace, chain);
}

bool DxfInsertEntity(TDxfCompiler& compiler) {
  TDxfInsertData insert;
  leggi_insert(compiler.Dxf.Reader, compiler.Dxf.Tables, insert);
  // Tested before the lookup, so an insert in space 1 reports no missing block. Its groups have
  // been read by then.
  if (insert.Common.Space == 1) return true;
  const TDxfBlock* block = compiler.Dxf.Blocks.DxfFindBlock(insert.BlockName);
  if (!block) {
    ReportMissingBlock(insert.BlockName);
    return false;
  }
  TMatrix4 transform;
  InsertTransformMatrix(block->Base, insert.Insertion, insert.Extrusion, insert.ScaleX, insert.ScaleY, insert.ScaleZ,
                        insert.Rotation, transform);
  return DxfExpandInsert(compiler, insert.Common.Colour, *block, transform, insert.Common.LayerIndex,
                         insert.Common.Frozen, insert.Common.Space);
}

bool DxfReadEntities(TDxfCompiler& compiler) {
  TDxfGroupReader& reader = compiler.Dxf.Reader;
  // The layer table goes out ahead of the entities drawn below.
  compiler.Writer.CxfWriteLayerTable(compiler.Dxf.Tables);
  // Entities read from the file have no block around them: these values stand in for the inherited
  // colour and layer, and the identity matrix leaves points where they are. The false and nullptr
  // arguments take the place of the true and the stored record that ExpandBlock passes.
  constexpr std::int32_t kColour = 7;
  constexpr std::int32_t kLayer = 0;
  const TMatrix4& none = IdentityMatrix4;
  TDxfValue value;
  while (!reader.DxfEof()) {
    if (compiler.Writer.RecordLimitReached()) return false;
    compiler.Dxf.DxfLogBlockMemoryWhenTracing();
    if (reader.ReadGroupInPlace(value) != 0) continue;
    if (!compiler.Writer.CountWork()) return false;
    std::int32_t steps = 1;
    if (value == "ENDSEC" || value == "EOF") {
      reader.DxfGroupValue.assign(value);  // the section loop tells the two apart
      return true;
    } else if (value == "POINT") {
      DISEGNO_PUNTO(compiler, kColour, kLayer, false, nullptr, none);
    } else if (value == "LINE") {
      DISEGNO_LINEA(compiler, kColour, kLayer, false, nullptr, none);
    } else if (value == "ARC") {
      DISEGNO_ARCO(compiler, kColour, kLayer, false, nullptr, none);
    } else if (value == "CIRCLE") {
      DISEGNO_CERCHIO(compiler, kColour, kLayer, false, nullptr, none);
    } else if (value == "ELLIPSE") {
      DISEGNO_ELLISSE(compiler, kColour, kLayer, false, nullptr, none);
    } else if (value == "LWPOLYLINE") {
      // A failed polyline ends the whole section, whereas a failed INSERT further down only costs
      // that insertion and a log line.
      if (!DrawLwPolyline(compiler, kColour, kLayer, false, steps, nullptr, none)) return false;
    } else if (value == "POLYLINE") {
      if (!DrawPolyline(compiler, kColour, kLayer, false, steps, nullptr, none)) return false;
    } else if (value == "TEXT") {
      DISEGNO_TESTO(compiler, kColour, kLayer, false, nullptr, none);
    } else if (value == "ATTRIB" || value == "ATTDEF") {
      DrawAttributeText(compiler, kColour, kLayer, false, nullptr, none);
    } else if (value == "TRACE" || value == "SOLID") {
      // The comparison with SOLID is evaluated before the call, so it tests this entity's name
      // whatever the routine reads next.
      DISEGNO_TRACCIA(compiler, kColour, kLayer, false, nullptr, none, value == "SOLID");
    } else if (value == "3DFACE") {
      DISEGNO_FACCIA(compiler, kColour, kLayer, false, nullptr, none);
    } else if (value == "3DLINE") {
      DISEGNO_3DLINE(compiler, kColour, kLayer, false, nullptr, none);
    } else if (value == "INSERT") {
      if (!DxfInsertEntity(compiler)) ProgramLog().WriteLines({"Il blocco viene saltato: procedure resumed..."});
    }
    // Any other entity (MTEXT, HATCH, DIMENSION ...) is not drawn: its groups are passed over.
  }
  // Reached only when the file ends with neither ENDSEC nor EOF.
  return false;
}

namespace {

// The header variables the compile uses, up to the end of the HEADER section.
void ReadHeaderSection(TDxfImport& dxf) {
  TDxfGroupReader& reader = dxf.Reader;
  TDxfHeader& header = dxf.Header;
  // A reference to the reader's own buffer, so the last group read stays visible to the caller.
  std::string& value = reader.DxfGroupValue;
  while (!reader.DxfEof()) {
    dxf.DxfLogBlockMemoryWhenTracing();
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code == 0) {
      // A group 0 other than ENDSEC belongs to what follows, such as the next SECTION when the
      // ENDSEC is absent; handed back, it is found by NextSection.
      if (value != "ENDSEC") reader.DxfPushBackGroup(code, value);
      return;
    }
    // Values of variables not read here arrive with other codes and are passed over until the next
    // name, group 9.
    if (code != 9) continue;
    if (value == "$FILLMODE") {
      std::int32_t fill = 0;
      reader.leggi_intero(fill);
      header.DxfFillMode = fill > 0;
    } else if (value == "$EXTMIN") {
      reader.DxfReadFloat2(header.DxfHeaderExtMin.x, header.DxfHeaderExtMin.y);
      header.HasExtMin = true;
    } else if (value == "$EXTMAX") {
      reader.DxfReadFloat2(header.DxfHeaderExtMax.x, header.DxfHeaderExtMax.y);
      header.HasExtMax = true;
    } else if (value == "$INSBASE") {
      reader.DxfReadFloat3(header.DxfHeaderInsBase.x, header.DxfHeaderInsBase.y, header.DxfHeaderInsBase.z);
    }
  }
}

// Passes over a section the compile does not read, up to its ENDSEC; the
// next section or "EOF" is handed back.
void SkipSection(TDxfImport& dxf) {
  TDxfGroupReader& reader = dxf.Reader;
  std::string& value = reader.DxfGroupValue;
  while (!reader.DxfEof()) {
    dxf.DxfLogBlockMemoryWhenTracing();
    if (reader.leggi_gruppo(value) != 0) continue;
    if (value == "ENDSEC") return;
    if (value == "SECTION" || value == "EOF") {
      reader.DxfPushBackGroup(0, value);
      return;
    }
  }
}

// The name of the section that the next groups open: "0 SECTION" followed by
// its group 2. Empty at "0 EOF", at the end of the file or for a section
// without a name; `eof` tells the "EOF" group apart.
std::string NextSection(TDxfImport& dxf, bool& eof) {
  TDxfGroupReader& reader = dxf.Reader;
  std::string& value = reader.DxfGroupValue;
  eof = false;
  while (!reader.DxfEof()) {
    dxf.DxfLogBlockMemoryWhenTracing();
    if (reader.leggi_gruppo(value) != 0) continue;
    if (value == "EOF") {
      eof = true;
      return {};
    }
    // A SECTION that is the last group of the file has no name to read; the loop then ends and the
    // result is empty.
    if (value != "SECTION" || reader.DxfEof()) continue;
    const std::int32_t code = reader.leggi_gruppo(value);
    if (code == 2) return value;
    // The group may itself be the next "0 SECTION" or "0 EOF", so it is handed back and examined
    // again from the top of the loop.
    reader.DxfPushBackGroup(code, value);
  }
  return {};
}

}  // namespace

bool DxfReadSections(TDxfCompiler& compiler, bool trace) {
  TDxfImport& dxf = compiler.Dxf;
  TDxfGroupReader& reader = dxf.Reader;
  if (trace) dxf.DxfTraceMemory = true;
  // Entities are drawn once every block is stored: an ENTITIES section met
  // before the BLOCKS section is drawn in a second reading of the file.
  bool blocksRead = false;
  bool entitiesDrawn = false;
  bool entitiesDeferred = false;
  bool eof = false;
  bool entitiesFailed = false;
  while (!eof && !entitiesFailed) {
    const std::string section = NextSection(dxf, eof);
    if (section.empty()) {
      // The "EOF" group has already set the flag in NextSection, so leaving here at the physical
      // end still tells a complete file from a truncated one.
      if (reader.DxfEof()) break;
      continue;
    }
    if (section == "HEADER") {
      ReadHeaderSection(dxf);
    } else if (section == "TABLES") {
      if (!leggi_tabelle(reader, dxf.Tables)) {
        WriteLogLine("Errore nella leggi_tabelle ");
        AbandonReading(compiler);
        return false;
      }
    } else if (section == "BLOCKS") {
      if (!leggi_blocchi(dxf)) {
        WriteLogLine("Errore nella leggi_blocchi ");
        AbandonReading(compiler);
        return false;
      }
      blocksRead = true;
    } else if (section == "ENTITIES" && !entitiesDrawn && !entitiesDeferred && blocksRead) {
      entitiesFailed = !DxfReadEntities(compiler);
      entitiesDrawn = true;
      // DxfReadEntities may consume the "EOF" group itself, and NextSection would then never meet
      // it; the group left in the reader tells.
      eof = reader.DxfGroupValue == "EOF";
    } else if (section == "ENTITIES" && !entitiesDrawn && !entitiesDeferred) {
      // A file without any BLOCKS section takes this way too, and its entities are drawn in the
      // second reading. Further ENTITIES sections are skipped, so only the first is drawn.
      entitiesDeferred = true;
      SkipSection(dxf);
    } else {
      SkipSection(dxf);
    }
  }
  // The second reading needs a first one that reached "EOF"; otherwise the test further down fails
  // the compile.
  if (entitiesDeferred && !entitiesFailed && eof) {
    // Second reading: straight to the ENTITIES section.
    reader.Rewind();
    std::string section;
    // Tables and blocks are kept from the first reading, so other sections are only passed by
    // name. The flag goes to a throwaway variable because eof must stay true for the final test.
    for (bool ignored = false; !reader.DxfEof() && section != "ENTITIES";) section = NextSection(dxf, ignored);
    entitiesFailed = !DxfReadEntities(compiler);
    entitiesDrawn = true;
  }
  // No ENTITIES section was met at all; a deferred one has been handled above or fails below.
  if (!entitiesDrawn && !entitiesDeferred) {
    WriteLogLine("Prematuro EOF ");
    AbandonReading(compiler);
    return false;
  }
  // The writer has logged its own line when the output outgrew its limit.
  if (compiler.Writer.RecordLimitReached()) {
    AbandonReading(compiler);
    return false;
  }
  // Tested after the record limit, because a stopped compile also comes back as failed entities
  // and would get this line as well.
  if (entitiesFailed || !eof) {
    WriteLogLine("Lettura e disegno entita: Prematuro EOF ");
    AbandonReading(compiler);
    return false;
  }
  DxfFreeBlocks(dxf);
  reader.Close();
  return true;
}

}  // namespace zo
