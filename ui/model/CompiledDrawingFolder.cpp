/*
 * Picks the folder a drawing's .cxf is read from and checks whether it is there, matching names
 * regardless of case.
 */
#include "ui/model/CompiledDrawingFolder.h"

#include <unistd.h>

#include <filesystem>

#include "drawing/CxfReadStream.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

fs::path Resolved(const fs::path& path) {
  std::error_code error;
  if (fs::exists(path, error)) return path;
  // When nothing matches, the path comes back unchanged, so the callers' own existence tests
  // simply fail on it.
  return FindPathIgnoringCase(path).value_or(path);
}

fs::path WithExtension(const std::string& folder, const std::string& file, const char* extension) {
  return Resolved(folder + fs::path(file).stem().string() + extension);
}

bool TakesFiles(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

}  // namespace

std::string CompiledDrawingFolder(const std::string& drawingsFolder, const std::string& temporaryFolder,
                                  const std::string& file) {
  if (temporaryFolder.empty() || TakesFiles(drawingsFolder)) return drawingsFolder;
  const fs::path dxf = WithExtension(drawingsFolder, file, ".dxf");
  std::error_code error;
  // Without a DXF there is nothing to compile, and an up-to-date .cxf needs no compiling, so both
  // cases stay with the drawings folder although it takes no files.
  if (!fs::exists(dxf, error) || CxfIsUpToDate(dxf, WithExtension(drawingsFolder, file, ".cxf"))) return drawingsFolder;
  return temporaryFolder;
}

bool HasCompiledDrawing(const std::string& folder, const std::string& file) {
  std::error_code error;
  return fs::is_regular_file(WithExtension(folder, file, ".cxf"), error);
}

}  // namespace zo
