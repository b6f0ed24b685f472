#include "tests/lisp/fuzz/LispFuzzEntry.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "lisp/LvCell.h"
#include "lisp/LvLispCore.h"
#include "tests/fuzz/FuzzFolder.h"

namespace zo::fuzz {

void EvaluateRuleBytes(const std::uint8_t* data, std::size_t size) {
  // Files that rules open, write and load by relative names stay in it.
  static TFuzzFolder folder("zo-lisp-fuzz", true);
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
