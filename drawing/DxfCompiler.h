#pragma once
// The run-wide state of the drawing compiler: the DXF import, the writer of
// the compiled drawing, the transform and plan-view switch the entity output
// applies, the drawing being compiled and the read stream of the scene.
// One instance serves every compile of the run, one compile at a time.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/geometry/Matrix4.h"
#include "drawing/CxfReadStream.h"
#include "drawing/CxfWriter.h"
#include "drawing/DxfImport.h"

namespace zo {

struct TDxfCompiler {
  // `temporaryFolder` ("" or ending with "/") receives the work files of the
  // compile view.
  explicit TDxfCompiler(std::string temporaryFolder = {}) : TemporaryFolder(std::move(temporaryFolder)) {}
  TDxfCompiler(const TDxfCompiler&) = delete;
  TDxfCompiler& operator=(const TDxfCompiler&) = delete;

  TDxfImport Dxf;
  TCxfWriter Writer{Dxf.Header.DxfHeaderInsBase};
  // Applied by every drawing routine after an entity's own transform; the
  // identity throughout a compile.
  TMatrix4 CurrentTransform = IdentityMatrix4;
  // The compile view looks along Z: wide and thick shapes are filled.
  bool PlanView = false;
  // More insertions than any drawing needs; blocks that insert each other
  // several times would otherwise multiply without end, even when they draw nothing.
  static constexpr std::int64_t kMaxExpandedInserts = 1000000;
  // Block insertions expanded by the compile in progress, and how many may be.
  std::int64_t ExpandedInserts = 0;
  std::int64_t ExpandedInsertLimit = kMaxExpandedInserts;
  // The upper-cased full path of the drawing being compiled; empty when idle.
  std::string CompilingDrawing;
  TCxfReadStream CxfReadStream;
  std::string TemporaryFolder;
};

}  // namespace zo
