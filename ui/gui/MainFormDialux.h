#pragma once
// The DIALux commands as the main form runs them: the export log on the
// form's log panel, the commit of the composition in the global view, the
// export over the run's databases and the workstation's folders, and the
// result handed to the host.

#include <string>

#include "config/ResolveFotomTuples.h"
#include "export/ExportLog.h"
#include "export/ExportMainForm.h"
#include "ui/gui/DialuxCommands.h"
#include "ui/gui/ListExportLog.h"

namespace zo {

class TR8Table;
class TSchedaCatalogo;

class TMainFormDialux {
 public:
  // `localIdentities` is the identity table of the local database (none: the
  // configuration's code-unit sum numbers a "DEFAULT" configuration).
  TMainFormDialux(TSchedaCatalogo& form, TR8Table* localIdentities);

  TDialuxCommands& Commands() { return commands_; }

 private:
  void Commit();
  bool Export(const std::string& uldFilePath, std::string& luminaireName);

  TSchedaCatalogo& form_;
  TR8Table* localIdentities_;
  TListExportLog log_;
  TScopedExportLog installed_;
  TExportMainForm record_;
  TFotomActiveTable fotomActive_{};  // the photometries in force, kept over the run
  std::error_code fileError_;        // why the last export's .uld file was not written
  TDialuxCommands commands_;
};

}  // namespace zo
