#include "tests/lisp/fuzz/LispFuzzEntry.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"

namespace zo::fuzz {
namespace {

namespace fs = std::filesystem;

// The working folder of the process while it runs, so that the files rules
// open, write and load by relative names stay in it; removed at exit.
class TFuzzFolder {
 public:
  TFuzzFolder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "zo-lisp-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    fs::current_path(path_);
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(path_, ignored);
  }

 private:
  fs::path path_;
};

}  // namespace

void EvaluateRuleBytes(const std::uint8_t* data, std::size_t size) {
  static TFuzzFolder folder;
  static TLvLispCore core;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The second evaluation goes through the caches of texts and forms read before.
  for (int pass = 0; pass < 2; ++pass) {
    const TLvCell* result = core.EvalText(text, false);
    const std::string printed = TLvCell::PrintString(result);
    if (printed.empty()) std::abort();  // every value prints as something
  }
}

}  // namespace zo::fuzz
