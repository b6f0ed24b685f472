#pragma once
// Compiles small DXF drawings written group by group and reads back the
// records of the compiled drawing and the engine-log lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DxfTestFiles.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "drawing/CxfReadStream.h"
#include "drawing/DxfCompileDriver.h"
#include "drawing/DxfCompiler.h"

namespace zo::test {

// The header variables most drawings of the tests need.
inline TGroups Header(double extMinX, double extMinY, double extMaxX, double extMaxY, int fillMode = 1) {
  return {{0, "SECTION"}, {2, "HEADER"},
          {9, "$EXTMIN"}, {10, std::to_string(extMinX)}, {20, std::to_string(extMinY)}, {30, "0"},
          {9, "$EXTMAX"}, {10, std::to_string(extMaxX)}, {20, std::to_string(extMaxY)}, {30, "0"},
          {9, "$FILLMODE"}, {70, std::to_string(fillMode)}, {0, "ENDSEC"}};
}

// Layers named in order, each with its colour.
inline TGroups Layers(const std::vector<std::pair<std::string, int>>& layers, const std::string& frozen = "") {
  TGroups groups{{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}};
  for (const auto& [name, colour] : layers) {
    groups.insert(groups.end(), {{0, "LAYER"}, {2, name}, {70, name == frozen ? "1" : "0"},
                                 {62, std::to_string(colour)}});
  }
  groups.insert(groups.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}});
  return groups;
}

inline TGroups Section(const std::string& name, const TGroups& body) {
  TGroups groups{{0, "SECTION"}, {2, name}};
  groups.insert(groups.end(), body.begin(), body.end());
  groups.push_back({0, "ENDSEC"});
  return groups;
}

inline TGroups Block(const std::string& name, const TGroups& body, const std::string& layer = "0",
                     const std::string& baseX = "0") {
  TGroups groups{{0, "BLOCK"}, {8, layer}, {2, name}, {70, "0"}, {10, baseX}, {20, "0"}, {30, "0"}};
  groups.insert(groups.end(), body.begin(), body.end());
  groups.insert(groups.end(), {{0, "ENDBLK"}, {8, layer}});
  return groups;
}

inline TGroups Join(std::initializer_list<TGroups> parts) {
  TGroups groups;
  for (const TGroups& part : parts) groups.insert(groups.end(), part.begin(), part.end());
  return groups;
}

// A whole drawing: the parts, then an ENTITIES section and "EOF".
inline TGroups Drawing(std::initializer_list<TGroups> parts, const TGroups& entities) {
  TGroups groups = Join(parts);
  const TGroups section = Section("ENTITIES", entities);
  groups.insert(groups.end(), section.begin(), section.end());
  groups.push_back({0, "EOF"});
  return groups;
}

class DxfCompileTest : public ::testing::Test {
 protected:
  DxfCompileTest() { std::filesystem::create_directories(folder.path() / "tmp"); }

  // Writes part.dxf, compiles it and returns the records of part.cxf (none
  // when the compile failed).
  std::vector<TCxfRecord> Compile(const std::string& text) {
    WriteTextFile(folder.path() / "part.dxf", text);
    compiled = DxfCompile(compiler, Folder(), Folder(), "part");
    return Records(folder.path() / "part.cxf");
  }
  std::vector<TCxfRecord> Compile(const TGroups& groups) { return Compile(DxfText(groups)); }

  static std::vector<TCxfRecord> Records(const std::filesystem::path& path) {
    std::vector<TCxfRecord> records;
    TCxfReadStream stream;
    if (!stream.CxfOpenRead(path)) return records;
    for (TCxfRecord record; stream.ReadRecord(record);) records.push_back(record);
    return records;
  }

  static std::vector<TCxfRecord> OfType(const std::vector<TCxfRecord>& records, TCxfRecordType type) {
    std::vector<TCxfRecord> found;
    for (const TCxfRecord& record : records) {
      if (record.Type() == static_cast<std::int32_t>(type)) found.push_back(record);
    }
    return found;
  }

  // The records after the layer table: the drawing's state and geometry.
  static std::vector<std::int32_t> Types(const std::vector<TCxfRecord>& records) {
    std::vector<std::int32_t> types;
    for (const TCxfRecord& record : records) types.push_back(record.Type());
    return types;
  }

  std::string Folder() const { return folder.path().string() + "/"; }

  TempFolder folder;
  LogCapture log;
  TDxfCompiler compiler{folder.path().string() + "/tmp/"};
  bool compiled = false;
};

}  // namespace zo::test
