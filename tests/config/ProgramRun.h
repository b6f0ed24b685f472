#pragma once
// Runs a driver of tools/ as a program with an input text and collects its
// exit code, standard output and standard error.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"

namespace zo::test {

namespace run_fs = std::filesystem;

struct TRun {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

inline std::string Read(const run_fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the program with the arguments and the input text; `launcher`, when
// given, is a command line that starts the program ("unshare -m ...").
inline TRun RunProgram(const TempFolder& folder, const std::string& program, const std::string& arguments,
                       const std::string& input = "", const std::string& launcher = "") {
  const run_fs::path in = folder.path() / "stdin.txt";
  const run_fs::path out = folder.path() / "stdout.txt";
  const run_fs::path err = folder.path() / "stderr.txt";
  std::ofstream(in, std::ios::binary) << input;
  // In the test's folder: a descriptor the program compiles leaves its compiler log there.
  const std::string command = "cd '" + folder.path().string() + "' && " + launcher + " " + std::string(ZO_BINARY_DIR) + "/tools/" +
                              program + "/" + program + " " + arguments + " <'" + in.string() + "' >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err)};
}

}  // namespace zo::test
