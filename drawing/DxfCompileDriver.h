#pragma once
// The entry of the drawing compiler: a part drawing is compiled from its DXF
// file into its compiled drawing when that is missing, empty or older, and
// the compiled drawing's box is read back for the scene.

#include <filesystem>
#include <string>
#include <string_view>

#include "app/geometry/Point3D.h"
#include "drawing/CompileView.h"
#include "drawing/DxfCompiler.h"

namespace zo {

// Whether the compiled drawing cxfFolder + name + ".cxf" exists once it has
// been brought up to date with dxfFolder + name + ".dxf". `name` may carry a
// folder and an extension; only its bare name is used. The folders are used
// as given (empty, or ending with a separator); a file not found under its
// exact name is looked up ignoring case.
bool DxfEnsureCompiled(TDxfCompiler& compiler, std::string_view dxfFolder, std::string_view cxfFolder,
                       std::string_view name);

// Compiles the drawing; false, with the compiled file deleted and the reason
// in the engine log, when anything failed. A request for the drawing being
// compiled answers true at once.
bool DxfCompile(TDxfCompiler& compiler, std::string_view dxfFolder, std::string_view cxfFolder,
                std::string_view name);

// DxfEnsureCompiled for a DXF file and a compiled file named freely, as the
// command-line compiler takes them.
bool DxfEnsureCompiledFile(TDxfCompiler& compiler, const std::filesystem::path& dxfPath,
                           const std::filesystem::path& cxfPath);

// Resets the writer and the reader for a compile in `view` and allocates the
// work tables; false when memory runs out.
bool DxfInitTables(TDxfCompiler& compiler, const TCompileView& view);
void DxfFreeTables(TDxfCompiler& compiler);

// Gives the compiled drawing the modification time of its DXF file.
void DxfStampCxfDate(const std::filesystem::path& dxfPath, const std::filesystem::path& cxfPath);

struct TCxfBox {
  TPoint3D Min;
  TPoint3D Max;
};

// The box of the compiled drawing of `name` (extension replaced by ".cxf")
// through CurrentTransform; it also ends the writer state of the last compile.
// False, `box` untouched, when the file cannot be opened; a file without an
// extents record gives the inverted box of ±2147483647.
bool CxfExtentsInView(TDxfCompiler& compiler, const std::filesystem::path& name, TCxfBox& box);

}  // namespace zo
