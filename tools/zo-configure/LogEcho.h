// zo-configure's engine log: it lives in a private folder, and what is
// written to it is copied to standard error after every command.
#pragma once

#include <cstddef>
#include <fstream>
#include <iostream>

#include "app/EngineLog.h"
#include "tools/common/WorkFolder.h"

namespace zo::tools {

class TLogEcho {
 public:
  TLogEcho() {
    if (!folder_.Path().empty()) ProgramLog().Open(folder_.Path(), "zo-configure");
  }
  ~TLogEcho() { Echo(); }
  TLogEcho(const TLogEcho&) = delete;
  TLogEcho& operator=(const TLogEcho&) = delete;

  void Echo() {
    if (!ProgramLog().IsOpen()) return;
    ProgramLog().Flush();
    std::ifstream log(ProgramLog().Path(), std::ios::binary);
    log.seekg(static_cast<std::streamoff>(echoed_));
    for (char c; log.get(c); ++echoed_) std::cerr.put(c);
    std::cerr.flush();
  }

 private:
  TWorkFolder folder_{"zo-configure"};
  std::size_t echoed_ = 0;
};

}  // namespace zo::tools
