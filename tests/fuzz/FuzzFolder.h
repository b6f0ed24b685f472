#pragma once
// A folder of a fuzz target's process for the files its entry writes,
// removed at exit. Entered, it is also the working folder, so that files the
// input names relatively land in it.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zo::fuzz {

class TFuzzFolder {
 public:
  TFuzzFolder(const char* prefix, bool enter) {
    namespace fs = std::filesystem;
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    if (enter) fs::current_path(path_);
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    if (std::filesystem::current_path(ignored) == path_)
      std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TFuzzFolder(const TFuzzFolder&) = delete;
  TFuzzFolder& operator=(const TFuzzFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zo::fuzz
