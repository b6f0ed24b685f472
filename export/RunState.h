#pragma once
// The state the configuration engine, the views and the exports share for the
// whole run: the project record store with its two working instances, the
// project header record and a few run-wide settings. Created once at
// start-up and kept until the process ends.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/DxfExportOptions.h"
#include "config/ProjectStore.h"
#include "platform/DateTime.h"

namespace zo {

class TConfigEngine;

// The project's names and dates; the report sheets read the third name as
// the project name.
struct TProjectHeader {
  std::array<std::string, 3> Names;
  TDateTime Created;
  TDateTime Modified;
  std::int32_t Counters = 0;
};

struct TRunState {
  std::unique_ptr<TProjectStore> Store;
  std::unique_ptr<TProjectHeader> Header;
  std::int32_t SelectedPhotometryRow = -1;  // of the value list's photometry rows
  bool ViewCommandMode = false;
  TDxfExportOptions DxfOptions;
};

// Resets the run-wide settings, loads the DXF options of the settings file,
// allocates the descriptor tables of the engine, the store with its working
// instances (instance -1000 without a product) and the header dated `today`,
// and leaves no room current. A failure shows its text (12183 for the
// descriptor tables, 645 for the records) and ends the start early; false.
bool InitRunState(TRunState& state, TConfigEngine& engine, const std::string& settingsFile,
                  const std::function<TDateTime()>& today = NowLocal);

// The window the configurator is embedded in, when there is one: it gets
// the path of each successful export's result and one message when the
// configurator closes. The embedding installs it; without one nothing is
// posted.
class IHostHandOff {
 public:
  virtual ~IHostHandOff() = default;
  // The receiver owns the path from here on.
  virtual void PostResult(const std::string& path) = 0;
  virtual void PostCancel() = 0;
};

// The caller keeps it alive while it is installed; null removes it.
void InstallHostHandOff(IHostHandOff* host);
IHostHandOff* InstalledHostHandOff();

// Copies the print folder's files into the furniture folder, then posts the
// path furniture folder + name + ".xml" when that file exists. Without a
// host nothing is posted and the engine log says so in one line.
void PostResultToHost(const std::string& name, const std::string& printFolder, const std::string& furnitureFolder);

// Tells the host the configurator closes; without a host one log line.
void PostCancelToHost();

// The end of the run as the main window closes (free false): the cancel
// message. The run-wide state is freed by its owners at the process's end.
void EndRun(bool free);

}  // namespace zo
