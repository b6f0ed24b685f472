#pragma once
// Opens the engine log in a temporary folder for one test and reads back the
// lines written to it.

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/EngineLog.h"

namespace zo::test {

class LogCapture {
 public:
  LogCapture() { ProgramLog().Open(folder_.path(), "drawing-test"); }

  std::vector<std::string> Lines() {
    ProgramLog().Flush();
    std::ifstream file(ProgramLog().Path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  // Lines containing `part`.
  std::vector<std::string> LinesWith(const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& line : Lines()) {
      if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
  }

 private:
  TempFolder folder_;
};

}  // namespace zo::test
