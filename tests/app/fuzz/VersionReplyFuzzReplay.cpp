// zo-version-reply-fuzz-replay FOLDER...: runs the fuzz entry over every file of the
// folders (not their sub-folders), as the fuzzer would run it. A crash or a
// sanitizer report ends the process; otherwise it prints how many files ran.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "tests/app/fuzz/VersionReplyFuzzEntry.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[i], error)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    if (error) {
      std::cerr << "zo-version-reply-fuzz-replay: cannot list " << argv[i] << "\n";
      return 1;
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream stream(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::cout << file.string() << std::endl;
    zo::fuzz::ReadVersionReplyBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << files.size() << " files replayed\n";
  return 0;
}
