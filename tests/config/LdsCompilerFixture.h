#pragma once
// Compiles descriptor sources through LdsLoad with the compiler's log in a
// temporary folder, for the compiler tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DescriptorBuilder.h"
#include "TempFolder.h"
#include "config/LdsCompiler.h"
#include "config/LdsLoad.h"
#include "platform/Cp1252.h"

namespace zo::test {

class CompilerFixture {
 public:
  CompilerFixture() { engine_.Compiler = &compiler_; }

  std::string Folder() const { return folder_.path().string() + "/"; }
  std::string Lds(const std::string& name = "T") const { return Folder() + name + ".lds"; }
  std::string Cd(const std::string& name = "T") const { return Folder() + name + ".cd"; }

  // Writes the source as T.lds and loads it.
  bool Compile(const std::string& source, std::uint8_t language = 2) {
    std::filesystem::remove(Cd());
    std::ofstream(Lds(), std::ios::binary) << source;
    return LdsLoad(engine_, Folder(), "T", language);
  }

  // The log's bytes as written: CP1252, lines ended by CR LF.
  std::string RawLog() const { return ReadText(folder_.path() / "ldslog"); }

  // The log as UTF-8 with '\n' line ends; a line end other than CR LF shows
  // as "<CR>" or "<LF>".
  std::string Log() const {
    const std::string raw = RawLog();
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw.compare(i, 2, "\r\n") == 0) {
        text += '\n';
        ++i;
      } else {
        text += raw[i] == '\r' ? "<CR>" : raw[i] == '\n' ? "<LF>" : std::string(1, raw[i]);
      }
    }
    return Cp1252ToUtf8(text);
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream text(Log());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  TLdsTables& Tables() { return engine_.Tables(); }

 protected:
  TempFolder folder_;
  AllocatedEngine engine_;
  TLdsCompiler compiler_{Folder()};
};

}  // namespace zo::test
