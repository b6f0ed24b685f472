// zo-ldsc [--lang N] FOLDER NAME
//
// Loads the descriptor FOLDER/NAME as the configurator does: a current .cd
// is read, otherwise the .lds is compiled into a new .cd. The current folder
// is the program folder, so the compiler log "ldslog" (the error lines, or
// the listing after a good compile) is written there. The engine log lines
// go to standard error.
//
//   --lang N  the program language 0..4 (0 Italian, 1 English, 2 German,
//             3 French, 4 Spanish; default 0), which selects the DESCR_ and
//             QUERY_ lines the compiler takes
//
// Exit code 0 when the descriptor was loaded, 1 when not, 2 for wrong
// arguments (with the usage on standard error).

#include <stdlib.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "app/EngineLog.h"
#include "app/EnvironmentBlock.h"
#include "config/ConfigEngine.h"
#include "config/LdsLoad.h"
#include "platform/FilePath.h"
#include "tools/common/WorkFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: zo-ldsc [--lang N] FOLDER NAME\n";

// The engine log in a private folder, copied to standard error at the end.
class TLogToStderr {
 public:
  TLogToStderr() {
    if (!folder_.Path().empty()) zo::ProgramLog().Open(folder_.Path(), "zo-ldsc");
  }
  ~TLogToStderr() {
    if (!zo::ProgramLog().IsOpen()) return;
    zo::ProgramLog().Flush();
    std::ifstream log(zo::ProgramLog().Path(), std::ios::binary);
    std::cerr << log.rdbuf();
  }
  TLogToStderr(const TLogToStderr&) = delete;
  TLogToStderr& operator=(const TLogToStderr&) = delete;

 private:
  zo::tools::TWorkFolder folder_{"zo-ldsc"};
};

}  // namespace

int main(int argc, char** argv) {
  std::int32_t language = 0;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--lang") {
    const std::string_view value = argc > 2 ? argv[2] : "";
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), language);
    if (error != std::errc() || end != value.data() + value.size() || language < 0 || language > 4) {
      std::cerr << "zo-ldsc: --lang takes 0..4\n" << kUsage;
      return 2;
    }
    first = 3;
  }
  if (argc - first != 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::error_code error;
  zo::EnvBlock().ProgramFolder = zo::WithTrailingSlash(fs::current_path(error).string());
  bool loaded = false;
  {
    TLogToStderr log;
    zo::TConfigEngine engine;
    if (zo::LdsAllocTables(engine))
      loaded = zo::LdsLoad(engine, zo::WithTrailingSlash(argv[first]), argv[first + 1], zo::LdsLanguageIndex(language));
  }
  return loaded ? 0 : 1;
}
