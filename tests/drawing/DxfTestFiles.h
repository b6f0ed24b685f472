#pragma once
// Small DXF texts for the drawing compiler's tests: written group by group
// into a temporary folder, or taken from the committed fixtures.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zo::test {

using TGroups = std::vector<std::pair<int, std::string>>;

// Two lines per group, the code right-aligned in three characters as DXF
// writers do.
inline std::string DxfText(const TGroups& groups) {
  std::string text;
  for (const auto& [code, value] : groups) {
    std::string codeText = std::to_string(code);
    if (codeText.size() < 3) codeText.insert(0, 3 - codeText.size(), ' ');
    text += codeText + "\n" + value + "\n";
  }
  return text;
}

inline std::filesystem::path WriteTextFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

inline std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(ZO_TEST_DATA_DIR) / "drawing" / name;
}

}  // namespace zo::test
