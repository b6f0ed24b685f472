/*
 * Brings a compiled drawing up to date with its DXF file and reads its box back. The public
 * entries turn their arguments into a pair of paths; EnsureCompiledPaths compiles only when
 * needed, and CompilePaths runs one compile: view, reader, writer, tables, sections, then close
 * and stamp or erase. All of them share the one TDxfCompiler, whose CompilingDrawing marks the
 * drawing in progress. CxfExtentsInView resets the transform and writer state of that same object,
 * so it belongs after a compile, not within one.
 */
#include "drawing/DxfCompileDriver.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/EngineLog.h"
#include "app/geometry/CompileViewBinding.h"
#include "drawing/DxfLogMemory.h"
#include "drawing/DxfSectionReader.h"
#include "drawing/UpperCasePath.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

constexpr double kFarthestCompiled = 2147483647.0;

struct TDrawingPaths {
  std::filesystem::path Dxf;
  std::filesystem::path Cxf;
};

// A path as given, or the existing file whose name differs only in case.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  // A path that cannot be tested counts as absent. With no match in any case the path comes back
  // as given, which is what a compiled file not yet made needs.
  std::error_code error;
  if (std::filesystem::exists(path, error)) return path;
  return FindPathIgnoringCase(path).value_or(path);
}

TDrawingPaths DrawingPaths(std::string_view dxfFolder, std::string_view cxfFolder, std::string_view name) {
  // Only the last extension is dropped: "parts/Bolt.dxf" gives "Bolt", but a bare "M8.5" gives
  // "M8". The folder is joined as plain text, so "out" without a separator would give
  // "outBolt.dxf".
  const std::string base = std::filesystem::path(ToNativePath(name)).stem().string();
  return {Resolved(std::string(dxfFolder) + base + ".dxf"), Resolved(std::string(cxfFolder) + base + ".cxf")};
}

// A folder of that name does not count, and an error reads as absent.
bool FileExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// A file that is already missing is no error here.
void EraseFile(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// `name` is the drawing as the log names it.
bool CompilePaths(TDxfCompiler& compiler, const TDrawingPaths& paths, const std::string& sourceName,
                  const std::string& name);

bool EnsureCompiledPaths(TDxfCompiler& compiler, const TDrawingPaths& paths, const std::string& sourceName,
                         const std::string& name) {
  if (CxfIsUpToDate(paths.Dxf, paths.Cxf) || CompilePaths(compiler, paths, sourceName, name)) {
    // Tested even after success, because a nested request for the running drawing answers true
    // before its compiled file is finished.
    return FileExists(paths.Cxf);
  }
  // CompilePaths returns before its own erase when the view cannot be made; this removes the
  // outdated file in that case too.
  EraseFile(paths.Cxf);
  return false;
}

bool CompilePaths(TDxfCompiler& compiler, const TDrawingPaths& paths, const std::string& sourceName,
                  const std::string& name) {
  // A nested request for the drawing being compiled leaves the running compile alone.
  if (UpperCasePath(paths.Dxf) == compiler.CompilingDrawing) return true;

  TCompileView view;
  view.TemporaryFolder = compiler.TemporaryFolder;
  if (!DefinisciProiezioneProspettica("DUMMY", {}, {0, 0, 0}, {1000, 1000, 1000}, 0, 0, 1000, 1000, 0, 0, 1e9, 0,
                                      compiler.CompilingDrawing, view)) {
    ProgramLog().WriteLines({"Errore nella creazione della vista temporanea"});
    return false;
  }
  const TCompileViewBinding planView(view.Theta);
  TDxfGroupReader& reader = compiler.Dxf.Reader;
  bool ok = false;
  if (!reader.Open(paths.Dxf)) {
    ProgramLog().WriteLines({"Errore nella apertura del file sorgente " + sourceName});
  } else {
    // Set only once the source is open, in upper case so that the comparison above ignores case.
    // It is cleared on the common way out below.
    compiler.CompilingDrawing = UpperCasePath(paths.Dxf);
    ProgramLog().WriteLines({" In corso lettura " + name + " ... "});
    DxfLogMemory();
    // No drawing inherits the header of the one before it.
    compiler.Dxf.Header.Reset();
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(paths.Dxf, sizeError);
    // A size that cannot be read is passed on as 0 and does not stop the compile.
    compiler.Writer.SourceBytes = sizeError ? 0 : static_cast<std::int64_t>(size);
    if (!compiler.Writer.CxfOpenWrite(paths.Cxf)) {
      ProgramLog().WriteLines({"Errore nella apertura del file compilato"});
      DxfLogMemory();
      reader.Close();
    } else if (!DxfInitTables(compiler, view)) {
      ProgramLog().WriteLines({"Errore nell'inizializzazione dxfin 3"});
      DxfLogMemory();
      reader.Close();
    } else {
      try {
        ok = DxfReadSections(compiler, false);
      } catch (const std::bad_alloc&) {
        // Whatever ran out of memory, the drawing cannot be complete.
        DxfOutOfMemory();
        reader.Close();
      }
      // Reached after the caught std::bad_alloc as well, so the work tables are released either
      // way.
      DxfFreeTables(compiler);
    }
  }
  // A file that could not be written completely is never left behind as current.
  const bool closed = compiler.Writer.CxfCloseWrite();
  compiler.CompilingDrawing.clear();
  if (ok && !closed) {
    ProgramLog().WriteLines({"Errore nella chiusura del file compilato"});
    ok = false;
  }
  if (ok) {
    // Must come after the close, since a later write would give the file a new modification time.
    DxfStampCxfDate(paths.Dxf, paths.Cxf);
  } else {
    // This also deletes a compiled file left by an earlier compile, for instance when the DXF file
    // cannot be opened.
    EraseFile(paths.Cxf);
  }
  ReleaseView(view);
  return ok;
}

}  // namespace

bool DxfEnsureCompiled(TDxfCompiler& compiler, std::string_view dxfFolder, std::string_view cxfFolder,
                       std::string_view name) {
  return EnsureCompiledPaths(compiler, DrawingPaths(dxfFolder, cxfFolder, name),
                             std::string(dxfFolder) + std::string(name), std::string(name));
}

bool DxfCompile(TDxfCompiler& compiler, std::string_view dxfFolder, std::string_view cxfFolder,
                std::string_view name) {
  return CompilePaths(compiler, DrawingPaths(dxfFolder, cxfFolder, name), std::string(dxfFolder) + std::string(name),
                      std::string(name));
}

bool DxfEnsureCompiledFile(TDxfCompiler& compiler, const std::filesystem::path& dxfPath,
                           const std::filesystem::path& cxfPath) {
  return EnsureCompiledPaths(compiler, {Resolved(dxfPath), Resolved(cxfPath)}, dxfPath.string(),
                             dxfPath.filename().string());
}

// CompilePaths resets the header before calling this; a reset afterwards would undo the fill mode
// set here.
bool DxfInitTables(TDxfCompiler& compiler, const TCompileView& view) {
  TCxfWriter& writer = compiler.Writer;
  writer.CompileMode = true;
  writer.CurrentColour = -1;
  writer.CurrentLineType = -1;
  writer.CurrentRecordNumber = -1;
  // An angle this close to zero counts as a plan view, so rounding in the view's set-up does not
  // matter.
  compiler.PlanView = std::abs(view.Theta) < 1e-5;
  compiler.Dxf.Header.DxfFillMode = true;
  compiler.Dxf.Reader.Reset();
  compiler.Dxf.Tables.Clear();
  // Free gives up the old room before Reserve asks for a full table's, so the two are not held
  // together. Reserving now makes a shortage show before any section is read.
  compiler.Dxf.Blocks.Free();
  try {
    compiler.Dxf.Tables.Reserve();
    compiler.Dxf.Blocks.Reserve();
  } catch (const std::bad_alloc&) {
    return false;
  }
  compiler.CurrentTransform = IdentityMatrix4;
  compiler.ExpandedInserts = 0;
  return true;
}

void DxfFreeTables(TDxfCompiler& compiler) {
  compiler.Dxf.Tables.Clear();
  compiler.Dxf.Blocks.Free();
}

void DxfStampCxfDate(const std::filesystem::path& dxfPath, const std::filesystem::path& cxfPath) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(dxfPath, error);
  // When the source's time cannot be read, the compiled file keeps its own; neither failure is
  // reported.
  if (error) return;
  std::filesystem::last_write_time(cxfPath, time, error);
}

// The state below is reset before the file is opened, so it changes even when the answer is false.
bool CxfExtentsInView(TDxfCompiler& compiler, const std::filesystem::path& name, TCxfBox& box) {
  compiler.CurrentTransform = IdentityMatrix4;
  compiler.Writer.CompileMode = false;
  compiler.Writer.CurrentColour = -1;
  compiler.Writer.CurrentLineType = -1;
  compiler.PlanView = false;
  TCxfReadStream stream;
  if (!stream.CxfOpenRead(std::filesystem::path(name).replace_extension(".cxf"))) return false;
  // Starts inverted, the minimum at the far positive end and the maximum at the far negative one,
  // so the first corner replaces both.
  TCxfBox inView{{kFarthestCompiled, kFarthestCompiled, kFarthestCompiled}, {-kFarthestCompiled, -kFarthestCompiled, -kFarthestCompiled}};
  TCxfRecord record;
  while (stream.ReadRecord(record)) {
    // Other records are passed over; the first extents record decides and ends the reading.
    if (record.Type() != static_cast<std::int32_t>(TCxfRecordType::Extents)) continue;
    const TPoint3D low = record.GetPoint(cxf::kPoint1);
    const TPoint3D high = record.GetPoint(cxf::kPoint2);
    // The three bits of `corner` choose low or high for x, y and z: corner 5 (binary 101) is high
    // x, low y, high z. All eight are needed because under a rotation the two stored corners alone
    // need not be the extremes.
    for (int corner = 0; corner < 8; ++corner) {
      TPoint3D p{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
      TransformPoint(p, compiler.CurrentTransform, p);
      inView.Min = {std::min(inView.Min.x, p.x), std::min(inView.Min.y, p.y), std::min(inView.Min.z, p.z)};
      inView.Max = {std::max(inView.Max.x, p.x), std::max(inView.Max.y, p.y), std::max(inView.Max.z, p.z)};
    }
    break;
  }
  box = inView;
  return true;
}

}  // namespace zo
