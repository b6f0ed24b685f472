/*
 * Sets up the records shared by the whole run and passes export results to an embedding window.
 * InitRunState works in a fixed order, from options through descriptor tables and store to the
 * header, and stops at the first failure. The installed host is separate, file-wide state that the
 * two post functions read at each call.
 */
#include "export/RunState.h"

#include <filesystem>
#include <system_error>

#include "app/EngineLog.h"
#include "app/FileUtilities.h"
#include "app/modules/Texts.h"
#include "config/ConfigEngine.h"

namespace zo {

namespace {

// Not owned here; null while no window is installed.
IHostHandOff* installedHost = nullptr;

constexpr int kTextNoDescriptorTables = 12183;
constexpr int kTextNoMemory = 645;

}  // namespace

bool InitRunState(TRunState& state, TConfigEngine& engine, const std::string& settingsFile,
                  const std::function<TDateTime()>& today) {
  state.SelectedPhotometryRow = -1;
  state.ViewCommandMode = false;
  state.DxfOptions = LoadDxfExportOptions(settingsFile);
  // Records of an earlier call go first, so Header is null after a failure.
  state.Store.reset();
  state.Header.reset();
  if (!LdsAllocTables(engine)) {
    ShowPrompt(TextById(kTextNoDescriptorTables));
    return false;
  }
  state.Store = std::make_unique<TProjectStore>();
  TInstanceRecord* work = state.Store->GetInstance(-1000);
  if (!work || !state.Store->GetInstance(-1001)) {
    ShowPrompt(TextById(kTextNoMemory));
    return false;
  }
  work->ProductIndex = -1;
  state.Header = std::make_unique<TProjectHeader>();
  // Read once, so a new project has equal creation and change dates.
  const TDateTime now = today();
  state.Header->Created = now;
  state.Header->Modified = now;
  state.Store->RoomIndex = -1;
  return true;
}

void InstallHostHandOff(IHostHandOff* host) { installedHost = host; }

IHostHandOff* InstalledHostHandOff() { return installedHost; }

void PostResultToHost(const std::string& name, const std::string& printFolder, const std::string& furnitureFolder) {
  // "/a/print" becomes "/a/print/"; an empty folder stays empty and skips the copy.
  const std::string source =
      printFolder.empty() || printFolder.back() == '/' ? printFolder : printFolder + "/";
  const std::string path = furnitureFolder + name + ".xml";
  if (!source.empty() && !furnitureFolder.empty()) CopyMatchingFiles(source, furnitureFolder, "*.*");
  std::error_code ignored;
  // Without a result file neither a message nor a log line follows.
  if (!std::filesystem::is_regular_file(path, ignored)) return;
  if (!installedHost) {
    LogProc("PostResultToHost: no host window, " + path + " not handed over");
    return;
  }
  installedHost->PostResult(path);
}

void PostCancelToHost() {
  if (!installedHost) {
    LogProc("PostCancelToHost: no host window");
    return;
  }
  installedHost->PostCancel();
}

void EndRun(bool free) {
  // The owners of the run-wide state free it at the process's end.
  if (!free) PostCancelToHost();
}

}  // namespace zo
