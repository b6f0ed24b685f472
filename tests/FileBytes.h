#pragma once
// Whole files as bytes: what a test wrote for the program, or what the program
// wrote for the test to check.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zo::test {

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace zo::test
