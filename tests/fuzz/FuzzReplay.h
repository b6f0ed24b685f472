#pragma once
// The main routine of a fuzz replay: runs a fuzz entry over every file of the
// folders named on the command line (not their sub-folders, not .gitkeep),
// in name order, as the fuzzer would run it. A crash or a sanitizer report
// ends the process; otherwise it prints how many files ran.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace zo::fuzz {

using TFuzzEntry = void (*)(const std::uint8_t* data, std::size_t size);

inline int ReplayFolders(int argc, char** argv, const char* tool, TFuzzEntry entry) {
  namespace fs = std::filesystem;
  // Listed whole, as absolute paths, before the first input runs: an entry
  // may change the working folder.
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(fs::absolute(argv[i]), error))
      if (item.is_regular_file() && item.path().filename() != ".gitkeep") files.push_back(item.path());
    if (error) {
      std::cerr << tool << ": cannot list " << argv[i] << "\n";
      return 1;
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream stream(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::cout << file.string() << std::endl;
    entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << files.size() << " files replayed\n";
  return 0;
}

}  // namespace zo::fuzz
