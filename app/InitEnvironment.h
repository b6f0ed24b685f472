#pragma once
// The start of the run: the environment block, the single-instance test with
// its hand-off file "ProjectToLoad", and the opening of the engine log.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/EnvironmentBlock.h"
#include "platform/InstanceLock.h"

namespace zo {

enum class TEnvironmentResult {
  Ready,                   // the run goes on
  OtherInstanceActivated,  // another instance runs and was asked to come forward: end with exit code 0
  HandOffNotTaken,         // another instance runs but cannot take the document named (the user was told):
                           // end with an error code
  LogNotWritable           // the engine log could not be created (the user was told): end with an error code
};

// Fills the environment block from the command line; with `checkInstance`
// runs the single-instance test, with `openLog` creates the engine log in the
// program file's folder (RunFilesFolder) and writes "Opening log file " + its
// path as its first line, then the locks' notes when they have any (a runtime
// folder refused, no lock). A second call refreshes the same block.
TEnvironmentResult InitEnvironment(const TCommandLine& commandLine, std::string_view title, bool checkInstance,
                                   bool openLog);

// The program file's name without folder and extension ("NoApp" when the
// program file is unknown). Sets the block's ProgramFolder to the program
// file's folder (the current folder when unknown), ending with "/".
std::string GetProgramName(const std::filesystem::path& programFile, TEnvironmentBlock& environment);

// Stores the title in the environment block and looks for a running instance
// of that title: first on the folder of the run's own files (RunFilesFolder),
// where every start of this installation meets whatever its environment,
// then in the user's runtime folder. None: this process becomes the instance
// (see OwnInstanceLock), answering later starts with its hand-off folder,
// and the result is Ready. Found: the document the command line names
// (CommandLineDocumentName), when there is one, is written as the only
// content of "ProjectToLoad" in that folder; the running instance is asked
// to restore and raise its window; the result is OtherInstanceActivated.
// When that instance takes its documents in another folder (another
// installation) or cannot be reached, nobody would open the document: the
// file is removed, the user told, and the result is HandOffNotTaken.
// `lockNotes` receives the locks' notes for the engine log.
TEnvironmentResult ActivateRunningInstance(const TCommandLine& commandLine, std::string_view title,
                                           std::vector<std::string>& lockNotes);

// The lock this process holds as the running instance, or nullptr. The main
// window watches its descriptor for activation requests.
TInstanceLock* OwnInstanceLock();

}  // namespace zo
