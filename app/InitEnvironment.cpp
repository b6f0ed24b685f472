#include "app/InitEnvironment.h"

#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "app/EngineLog.h"
#include "app/RunFilesFolder.h"
#include "app/UserInterface.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"
#include "platform/LocaleSeparators.h"

namespace zo {
namespace {

constexpr std::size_t kStationNameLength = 20;
constexpr std::size_t kTitleLength = 80;

// The folder of the program file (the current folder when it is unknown),
// or the user's state folder when that one takes no files.
std::filesystem::path FilesFolder(const TCommandLine& commandLine) {
  if (!commandLine.ProgramFile.empty()) return RunFilesFolder(commandLine.ProgramFile.parent_path());
  std::error_code error;
  return RunFilesFolder(std::filesystem::current_path(error));
}

void WriteHandOffFile(const std::filesystem::path& folder, const std::string& project) {
  const std::filesystem::path path = folder / "ProjectToLoad";
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::ofstream(path, std::ios::binary) << project;  // a failure is not worth more than a lost hand-off
}

}  // namespace

std::string GetProgramName(const std::filesystem::path& programFile, TEnvironmentBlock& environment) {
  std::string name = "NoApp";
  std::filesystem::path folder;
  if (!programFile.empty()) {
    name = programFile.stem().string();
    folder = programFile.parent_path();
  } else {
    std::error_code error;
    folder = std::filesystem::current_path(error);
  }
  environment.ProgramFolder = folder.empty() ? std::string() : WithTrailingSlash(folder.string());
  return name;
}

TEnvironmentResult ActivateRunningInstance(const TCommandLine& commandLine, std::string_view title,
                                           std::vector<std::string>& lockNotes) {
  EnvBlock().Title = Utf8Substr(title, 0, kTitleLength);
  const std::filesystem::path folder = FilesFolder(commandLine);
  auto workspace = std::make_shared<TWorkspaceLock>(folder, EnvBlock().Title);
  if (!workspace->Note().empty()) lockNotes.push_back(workspace->Note());
  const bool workspaceHeld = workspace->State() == TWorkspaceLock::TState::HeldByRunningInstance;
  if (!workspaceHeld) {
    auto lock = std::make_shared<TInstanceLock>(EnvBlock().Title);
    if (!lock->Note().empty()) lockNotes.push_back(lock->Note());
    if (lock->State() != TInstanceLock::TState::HeldByRunningInstance) {
      // Without a usable lock the run goes on as the only instance.
      if (lock->State() == TInstanceLock::TState::Acquired) {
        lock->SetActivationAnswer(folder.string());
        if (workspace->State() == TWorkspaceLock::TState::Acquired && !workspace->RecordSocket(lock->SocketPath()))
          lockNotes.push_back("Instance lock: the socket cannot be recorded in " + folder.string() +
                              ": a start with another runtime folder cannot reach this instance");
        EnvBlock().InstanceLock = std::move(lock);
      }
      if (workspace->State() == TWorkspaceLock::TState::Acquired) EnvBlock().WorkspaceLock = std::move(workspace);
      return TEnvironmentResult::Ready;
    }
  }
  // The running instance works in another folder: a relative name is made absolute here.
  const std::string document = CommandLineDocumentName(commandLine);
  if (!document.empty()) WriteHandOffFile(folder, document);
  // The instance on this workspace is reached where it says it listens; one
  // met only in the runtime folder is another installation's, or one of a
  // version before the workspace lock.
  const std::optional<std::string> answer =
      workspaceHeld ? TInstanceLock::RequestActivationOnWorkspace(folder, EnvBlock().Title, !document.empty())
                    : TInstanceLock::RequestActivation(EnvBlock().Title, !document.empty());
  UserInterface().Beep();
  if (document.empty()) return TEnvironmentResult::OtherInstanceActivated;
  // An instance that does not say where it takes documents is taken at its word.
  std::error_code error;
  if (answer && (answer->empty() || std::filesystem::equivalent(*answer, folder, error)))
    return TEnvironmentResult::OtherInstanceActivated;
  // Left there, the file would open unasked at a later start of this installation.
  std::filesystem::remove(folder / "ProjectToLoad", error);
  UserInterface().ShowMessage(
      "Not opened: " + document + ". " +
          (answer ? "The Zo configurator running is another installation: it takes documents in " + *answer + "."
                  : "The Zo configurator running did not answer."),
      TMessageKind::Error);
  return TEnvironmentResult::HandOffNotTaken;
}

TInstanceLock* OwnInstanceLock() { return EnvBlock().InstanceLock.get(); }

TEnvironmentResult InitEnvironment(const TCommandLine& commandLine, std::string_view title, bool checkInstance,
                                   bool openLog) {
  TEnvironmentBlock& environment = EnvBlock();
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  environment.TempFolder = error ? std::string("/tmp/") : WithTrailingSlash(temp.string());

  environment.Title = Utf8Substr(title, 0, kTitleLength);
  environment.StationName = Utf8Substr(GetProgramName(commandLine.ProgramFile, environment), 0, kStationNameLength);
  environment.ProgramIniName = environment.StationName + ".INI";

  const TLocaleSeparators separators = ReadLocaleSeparators();
  environment.DecimalSeparator = separators.Decimal;
  environment.ThousandSeparator = separators.Thousands;

  std::vector<std::string> lockNotes;
  if (checkInstance)
    if (const TEnvironmentResult instance = ActivateRunningInstance(commandLine, title, lockNotes);
        instance != TEnvironmentResult::Ready)
      return instance;

  if (openLog) {
    std::filesystem::path failedPath;
    const auto path = ProgramLog().Open(FilesFolder(commandLine), environment.StationName, &failedPath);
    if (!path) {
      UserInterface().ShowMessage("Unable to write " + failedPath.string(), TMessageKind::Error);
      return TEnvironmentResult::LogNotWritable;
    }
    environment.LogFileName = path->string();
    LogProc("Opening log file " + environment.LogFileName);
    for (const std::string& note : lockNotes) LogProc(note);
    ProgramLog().Flush();
  }
  return TEnvironmentResult::Ready;
}

}  // namespace zo
