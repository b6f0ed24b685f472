#pragma once
// A demo workspace of the benchmarks under a temporary folder, registered as
// the working folder with its own registry and ODBC data sources, a program
// folder (with a copy of the program when one is given) and the engine log
// of this process opened; any message of the run under measure throws.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/EngineLog.h"
#include "app/UserInterface.h"
#include "platform/RegistryStore.h"
#include "tools/zo-demo/DemoWorkspace.h"

extern char** environ;

namespace zo {

// Any message would mean the run did not go as measured.
class TFailingUserInterface final : public TUserInterface {
 public:
  void ShowMessage(std::string_view text, TMessageKind) override { throw std::runtime_error(std::string(text)); }
  void Beep() override {}
  void ProcessMessages() override {}
  void ShowPrompt(std::string_view, std::string_view text) override { throw std::runtime_error(std::string(text)); }
};

class TBenchWorkspace {
 public:
  // program: copied into the program folder when not empty.
  explicit TBenchWorkspace(const std::filesystem::path& program = {}) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/zo-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("ZO_REGISTRY_FOLDER", (folder_ / "registry").c_str(), 1);
    setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    fs::create_directories(folder_ / "runtime");
    fs::permissions(folder_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
    CreateDemoWorkspace(Workspace(), std::nullopt);
    TRegistryStore store(TRegistryStore::DefaultFolder(), TRegistryScope::User);
    store.WriteString("\\SOFTWARE\\MarbelEngineering\\Qx_Conf", "Working", Workspace().string() + "/");
    store.Save();
    fs::create_directories(folder_ / "bin");
    if (!program.empty()) fs::copy_file(program, Program());
    ProgramLog().Open(folder_, "bench");
    InstallUserInterface(&userInterface_);
  }
  ~TBenchWorkspace() {
    InstallUserInterface(nullptr);
    std::filesystem::remove_all(folder_);
  }
  TBenchWorkspace(const TBenchWorkspace&) = delete;
  TBenchWorkspace& operator=(const TBenchWorkspace&) = delete;

  std::filesystem::path Workspace() const { return folder_ / "work"; }
  std::filesystem::path Program() const { return folder_ / "bin" / "zo-configurator"; }
  std::filesystem::path ProgramLogFile() const { return folder_ / "bin" / "zo-configurator.LOG"; }
  // Starts the program copied into the program folder, with this process's environment.
  pid_t LaunchProgram() const {
    const pid_t pid = fork();
    if (pid == 0) {
      const std::string program = Program().string();
      char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
      execve(argv[0], argv, environ);
      _exit(127);
    }
    return pid;
  }
  void RemoveCacheFiles() const {
    for (const auto& entry : std::filesystem::directory_iterator(Workspace()))
      if (entry.path().extension() == ".mec") std::filesystem::remove(entry.path());
  }

 private:
  std::filesystem::path folder_;
  TFailingUserInterface userInterface_;
};

}  // namespace zo
