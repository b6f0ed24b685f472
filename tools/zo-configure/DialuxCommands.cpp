// dialux-status N|none
//           the answer the DIALux stand-in gives to the next sends (2..7
//           are DIALux's own); "none", the default, makes a send fail as it
//           does without DIALux. Prints "dialux-status N" or "dialux-status none";
//           any other word prints "dialux-status takes a number or none"
//           and fails.
// export [FILE]
//           exports the current configuration (as "reeval" left it) as the
//           DIALux menu does, after what a global view rebuild decides (the active parts and
//           sources, the angles acting on them): with FILE the luminaire is
//           saved as that .uld file, without it sent and saved as NAME.uld
//           in the workstation's temporary folder. Prints every line of the
//           export log as "log LINE", every file the export left in the
//           temporary folder as "file NAME" (in name order), then
//           "exported NAME" or "export failed NAME" ("-" for no name), the
//           latter a failure of the command.
//           An export fails when any light source does not load: its
//           file was not written, or the stand-in's EULUMDAT reader refused
//           it; the log names the source, the file and the reason.
// journal   the calls the last export made to the stand-in, one a line,
//           then "calls N".
//
// Needs --working: the photometric database, the workstation's folders and
// the stand-in models of the demo workspace's symbols folder.

#include "tools/zo-configure/DialuxCommands.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/TokenParsing.h"
#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/ArticleCode.h"
#include "config/ConfigEngine.h"
#include "config/LdsInserts.h"
#include "config/LdsLookups.h"
#include "export/ExportLog.h"
#include "export/ExportLuminaireToDialux.h"
#include "export/ExportMainForm.h"
#include "export/ExportPhotometry.h"
#include "export/UldRecorder.h"
#include "photometry/data/DMFoto.h"
#include "platform/FilePath.h"

namespace zo::tools {
namespace {

namespace fs = std::filesystem;

class TDialuxCommands {
 public:
  explicit TDialuxCommands(const TDriverContext& context) : context_(context) {}

  TCommandResult Status(std::string& arguments) {
    std::string word;
    TakeWord(word, arguments, false);
    int status = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), status);
    if (word == "none" || word.empty()) {
      status_.reset();
      std::cout << "dialux-status none\n";
    } else if (error == std::errc() && end == word.data() + word.size()) {
      status_ = status;
      std::cout << "dialux-status " << status << "\n";
    } else {
      std::cout << "dialux-status takes a number or none\n";
      return TCommandResult::Failed;
    }
    return TCommandResult::Done;
  }

  TCommandResult Export(std::string& arguments) {
    std::string file;
    TakeWord(file, arguments, false);
    if (!context_.Layer) {
      std::cout << "export needs --working\n";
      return TCommandResult::Failed;
    }
    OpenPhotometricModule();
    TExportMainForm form = Rebuild();
    recorder_ = std::make_shared<TUldRecorder>();
    recorder_->SetSendStatus(status_);
    const TWorkstationFolders& folders = AppSettings().Workstation;
    TDatabaseExportPhotometry photometry(*context_.Layer, *foto_);
    TProjectStore store;
    TDialuxExportSetup setup;
    setup.Env.Engine = &context_.Engine;
    setup.Env.Layer = context_.Layer;
    setup.Env.Foto = foto_.get();
    setup.Env.Catalogue = &context_.Engine.Catalogue;
    setup.Env.Photometry = &photometry;
    setup.Env.Folders.Temp = WithTrailingSlash(folders.DirTmp);
    setup.Env.Folders.Print = WithTrailingSlash(folders.DirStampa);
    setup.Env.Folders.Symbols = WithTrailingSlash(folders.DirSimboliDxf);
    setup.Env.Folders.Plans = WithTrailingSlash(folders.DirPiantineDxf);
    setup.Env.Folders.Furniture = WithTrailingSlash(folders.DirArredi);
    setup.Env.Folders.Descriptors = context_.DescriptorFolder;
    setup.Env.UldFilePath = file;
    setup.ConfigurationCode = AppSettings().ConfCode;
    setup.LocalIdentities = localIdentities_.get();
    setup.NetworkIdentities = foto_->A2Hafe.get();
    setup.LanguageColumn = context_.Language;
    setup.Store = &store;
    setup.Creator = recorder_;
    setup.ShowModelCopied = [] { std::cout << "model copied to the furniture folder\n"; };

    TRecordingExportLog log;
    const TScopedExportLog installedLog(log);
    const TScopedExportMainForm installedForm(form);
    std::string name;
    const bool exported = ExportLuminaireToDialux(setup, name);
    for (const std::string& line : log.Lines()) std::cout << "log " << line << "\n";
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(setup.Env.Folders.Temp, ignored))
      files.push_back(entry.path().filename().string());
    std::ranges::sort(files);
    for (const std::string& f : files) std::cout << "file " << f << "\n";
    std::cout << (exported ? "exported " : "export failed ") << (name.empty() ? "-" : name) << "\n";
    return DoneIf(exported);
  }

  TCommandResult Journal() const {
    const std::vector<std::string> none;
    const std::vector<std::string>& calls = recorder_ ? recorder_->Journal() : none;
    for (const std::string& call : calls) std::cout << call << "\n";
    std::cout << "calls " << calls.size() << "\n";
    return TCommandResult::Done;
  }

 private:
  // The photometric module and the local identity table, at the first export.
  void OpenPhotometricModule() {
    if (foto_) return;
    TDataLayer& layer = *context_.Layer;
    foto_ = std::make_unique<TDMFoto>(layer, AppSettings().DirDati, "zo-configure");
    foto_->OpenTables(layer.NetworkConnection(), layer.ConnectionOf(kAliasUser));
    // Without the table the export names no local identities, as the program
    // does on a workstation that lacks it.
    if (!Cmdb_OpenTable(layer, localIdentities_, kAliasLocal, "A2_HAFE.DB", false, "")) localIdentities_.reset();
  }

  // What the global view's rebuild decides for the export: the active
  // parts, the sources they carry, the angles acting on them, the codes.
  TExportMainForm Rebuild() {
    TConfigEngine& engine = context_.Engine;
    TLdsTables& tables = engine.Tables();
    TExportMainForm form;
    form.AngleActive.assign(static_cast<std::size_t>(std::max(tables.Counts.NextAngle, 1)), false);
    for (int s = 1; s < tables.Counts.NextSource; ++s) tables.Source(s).Active = 0;
    for (int i = 1; i < tables.Counts.NextInsert; ++i) {
      if (!IsInsertActive(engine, i)) continue;
      for (int s = 1; s < tables.Counts.NextSource; ++s)
        if (SourceBelongsToInsert(engine, s, i)) tables.Source(s).Active = 1;
      for (int a = 1; a < tables.Counts.NextAngle; ++a)
        if (AngleActsOnInsert(tables, a, i)) form.AngleActive[static_cast<std::size_t>(a)] = true;
    }
    TValueIndexSet set;
    GetCurrentValueIndexes(tables, set);
    const TMainBodyLamp codes = GetMainBodyLampCodes(tables, set);
    form.MainBodyCode = codes.Main;
    form.SecondBodyCode = codes.Body;
    return form;
  }

  const TDriverContext& context_;
  std::optional<std::int32_t> status_;
  std::unique_ptr<TDMFoto> foto_;
  std::unique_ptr<TR8Table> localIdentities_;
  std::shared_ptr<TUldRecorder> recorder_;
};

}  // namespace

void AddDialuxCommands(TCommandTable& commands, const TDriverContext& context) {
  auto dialux = std::make_shared<TDialuxCommands>(context);
  commands["dialux-status"] = [dialux](std::string& arguments) { return dialux->Status(arguments); };
  commands["export"] = [dialux](std::string& arguments) { return dialux->Export(arguments); };
  commands["journal"] = [dialux](std::string&) { return dialux->Journal(); };
}

}  // namespace zo::tools
