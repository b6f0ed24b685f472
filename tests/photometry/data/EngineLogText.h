#pragma once
// The engine log written so far, for tests that look for its lines.

#include <fstream>
#include <sstream>
#include <string>

#include "app/EngineLog.h"

namespace zo::test {

inline std::string EngineLogText() {
  ProgramLog().Flush();
  std::ifstream in(ProgramLog().Path());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace zo::test
