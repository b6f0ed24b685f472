#pragma once
// The environment block: the one record of the run, filled by InitEnvironment
// before any window exists and kept until the process ends. It is also the
// one owner of the program and temporary folders; the settings record reads
// them from here.

#include <memory>
#include <string>

#include "platform/InstanceLock.h"
#include "platform/WorkspaceLock.h"

namespace zo {

struct TEnvironmentBlock {
  // The program file's name without folder and extension, at most 20
  // characters; "NoApp" when the program file is unknown.
  std::string StationName;
  // Number separators of the user's locale.
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  // The program's title, at most 80 characters; it also names the running instance.
  std::string Title;
  // StationName + ".INI", no folder.
  std::string ProgramIniName;
  // Full path of the engine log chosen at start-up; empty while no log is open.
  std::string LogFileName;
  // The program file's folder, ending with "/". The settings load replaces it
  // by the working folder, the folder of the main INI file.
  std::string ProgramFolder;
  // The system's temporary folder, ending with "/".
  std::string TempFolder;
  // The lock this process holds as the running instance, when it holds one.
  // Kept here so that a fresh block also starts a fresh instance test.
  std::shared_ptr<TInstanceLock> InstanceLock;
  // The lock on the folder of the run's own files, which every start on it
  // meets whatever its environment, when this process holds it.
  std::shared_ptr<TWorkspaceLock> WorkspaceLock;
};

// The environment block of the run.
TEnvironmentBlock& EnvBlock();

}  // namespace zo
