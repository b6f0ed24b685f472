// libFuzzer target: arbitrary bytes as a rule text.
//
// With ZO_FUZZ_HISTORY naming a folder, every input is also written there
// before it runs, in order, in a folder of this process: an input may fail
// only after what earlier ones left on the shared core, which the crash file
// alone does not hold. "zo-lisp-fuzzer HISTORY/PID/*" runs the sequence
// again on one core. A process that ends normally removes its folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/lisp/fuzz/LispFuzzEntry.h"

namespace {

class TInputHistory {
 public:
  // Absolute: the entry changes the working folder at its first input.
  explicit TInputHistory(const std::filesystem::path& folder)
      : folder_(std::filesystem::absolute(folder) / std::to_string(getpid())) {
    std::filesystem::create_directories(folder_);
  }
  ~TInputHistory() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TInputHistory(const TInputHistory&) = delete;
  TInputHistory& operator=(const TInputHistory&) = delete;

  void Add(const std::uint8_t* data, std::size_t size) {
    char name[16];
    std::snprintf(name, sizeof name, "%08zu", count_++);
    std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                           static_cast<std::streamsize>(size));
  }

 private:
  std::filesystem::path folder_;
  std::size_t count_ = 0;
};

std::unique_ptr<TInputHistory> OpenHistory() {
  const char* folder = std::getenv("ZO_FUZZ_HISTORY");
  return folder != nullptr && *folder != '\0' ? std::make_unique<TInputHistory>(folder) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<TInputHistory> history = OpenHistory();
  if (history) history->Add(data, size);
  zo::fuzz::EvaluateRuleBytes(data, size);
  return 0;
}
