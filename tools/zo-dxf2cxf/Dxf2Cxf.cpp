// zo-dxf2cxf IN.dxf [OUT.cxf]: compiles a DXF drawing as the scene has it
// compiled. OUT defaults to IN with the extension ".cxf". The drawing is
// compiled only when OUT is missing, empty or older than IN; a compiled file
// gets IN's modification time. The compiler's engine-log lines are written to
// standard error. Exit code 0 when OUT is up to date afterwards, 1 when the
// compile failed (OUT is then deleted), 2 for a wrong command line.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/EngineLog.h"
#include "drawing/DxfCompileDriver.h"
#include "drawing/DxfCompiler.h"
#include "tools/common/WorkFolder.h"

namespace {

void CopyToStandardError(const std::filesystem::path& log) {
  std::ifstream file(log, std::ios::binary);
  std::cerr << file.rdbuf();
  std::cerr.flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: zo-dxf2cxf IN.dxf [OUT.cxf]\n";
    return 2;
  }
  const std::filesystem::path dxf = argv[1];
  const std::filesystem::path cxf = argc == 3 ? std::filesystem::path(argv[2])
                                              : std::filesystem::path(dxf).replace_extension(".cxf");
  const zo::tools::TWorkFolder work("zo-dxf2cxf");
  if (work.Path().empty() || !zo::ProgramLog().Open(work.Path(), "zo-dxf2cxf")) {
    std::cerr << "zo-dxf2cxf: cannot create a work folder\n";
    return 1;
  }
  zo::TDxfCompiler compiler(work.Path().string() + "/");
  const bool compiled = zo::DxfEnsureCompiledFile(compiler, dxf, cxf);
  zo::ProgramLog().Flush();
  CopyToStandardError(zo::ProgramLog().Path());
  return compiled ? 0 : 1;
}
