/*
 * Writes the input bytes to a DXF file, compiles it and, if that succeeds, takes the extents and
 * reads every record until ReadRecord returns false. The folder, compiler and both file names are
 * reused between calls.
 */
#include "tests/drawing/fuzz/DxfFuzzEntry.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/CxfReadStream.h"
#include "drawing/DxfCompileDriver.h"
#include "drawing/DxfCompiler.h"
#include "tests/fuzz/FuzzFolder.h"

namespace zo::fuzz {

namespace fs = std::filesystem;

void CompileDxfBytes(const std::uint8_t* data, std::size_t size) {
  static TFuzzFolder folder("zo-dxf-fuzz", false);
  static TDxfCompiler compiler(folder.Path().string() + "/");
  const fs::path dxf = folder.Path() / "input.dxf";
  const fs::path cxf = folder.Path() / "input.cxf";
  std::ofstream(dxf, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  std::error_code ignored;
  // Without this, the compiled file of the previous input would still be there when the next one
  // is compiled.
  fs::remove(cxf, ignored);
  if (DxfEnsureCompiledFile(compiler, dxf, cxf)) {
    TCxfBox box;
    CxfExtentsInView(compiler, cxf, box);
    TCxfReadStream stream;
    stream.CxfOpenRead(cxf);
    for (TCxfRecord record; stream.ReadRecord(record);) {
    }
  }
}

}  // namespace zo::fuzz
