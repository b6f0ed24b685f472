// The words after a driver's descriptor name: values ATTRIBUTE=VALUE, then
// the output files. A word that looks like a value is never taken as a file
// name, so a missing file name is a wrong command line, not a file named
// after a value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/common/HeadlessEngine.h"

namespace zo {
namespace {

struct TWords {
  const char* What;
  std::vector<std::string> Words;
  std::size_t FileCount;
  bool Taken;
  tools::TAttributeValues Values;
  std::vector<std::string> Files;
};

TEST(CommandWords, ValuesAreNeverFileNames) {
  const std::vector<TWords> table = {
      // The honest command lines.
      {"two sheets", {"sys.pdf", "asm.pdf"}, 2, true, {}, {"sys.pdf", "asm.pdf"}},
      {"values, then two sheets",
       {"MONTAGGIO=PARETE", "LUNGHEZZA=3080", "sys.pdf", "asm.pdf"},
       2,
       true,
       {{"MONTAGGIO", "PARETE"}, {"LUNGHEZZA", "3080"}},
       {"sys.pdf", "asm.pdf"}},
      {"an empty value, a value holding \"=\"", {"NOTA=", "NOTA=a=b", "out.png"}, 1, true,
       {{"NOTA", ""}, {"NOTA", "a=b"}}, {"out.png"}},
      {"a file in a folder whose name holds \"=\"", {"LUNGHEZZA=3080", "runs/x=1/out.png"}, 1, true,
       {{"LUNGHEZZA", "3080"}}, {"runs/x=1/out.png"}},
      {"a file beginning with \"=\"", {"=out.png"}, 1, true, {}, {"=out.png"}},
      // A sheet missing: the last value is no sheet's name.
      {"one sheet after values", {"MONTAGGIO=PARETE", "LUNGHEZZA=3080", "sys.pdf"}, 2, false, {}, {}},
      {"no picture after a value", {"LUNGHEZZA=3080"}, 1, false, {}, {}},
      {"values only", {"MONTAGGIO=PARETE", "LUNGHEZZA=3080"}, 2, false, {}, {}},
      {"no words", {}, 1, false, {}, {}},
      // A word among the values that is none.
      {"a stray word", {"MONTAGGIO", "sys.pdf", "asm.pdf"}, 2, false, {}, {}},
      {"a value with no name", {"=3080", "sys.pdf", "asm.pdf"}, 2, false, {}, {}},
      {"three files for two", {"a.pdf", "sys.pdf", "asm.pdf"}, 2, false, {}, {}},
  };
  for (const TWords& row : table) {
    tools::TAttributeValues values;
    std::vector<std::string> files;
    const bool taken = tools::ParseValuesAndFiles(row.Words, row.FileCount, values, files);
    EXPECT_EQ(taken, row.Taken) << row.What;
    if (!row.Taken) continue;
    EXPECT_EQ(values, row.Values) << row.What;
    EXPECT_EQ(files, row.Files) << row.What;
  }
}

}  // namespace
}  // namespace zo
