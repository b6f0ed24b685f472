#include "tests/drawing/fuzz/DxfFuzzEntry.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/CxfReadStream.h"
#include "drawing/DxfCompileDriver.h"
#include "drawing/DxfCompiler.h"

namespace zo::fuzz {
namespace {

namespace fs = std::filesystem;

// A folder of the process for the drawing, its compiled file and the work
// files; removed at exit.
class TFuzzFolder {
 public:
  TFuzzFolder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "zo-dxf-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

void CompileDxfBytes(const std::uint8_t* data, std::size_t size) {
  static TFuzzFolder folder;
  static TDxfCompiler compiler(folder.Path().string() + "/");
  const fs::path dxf = folder.Path() / "input.dxf";
  const fs::path cxf = folder.Path() / "input.cxf";
  std::ofstream(dxf, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  std::error_code ignored;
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
