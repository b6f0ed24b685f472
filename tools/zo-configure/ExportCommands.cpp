// ldt FOLDER   writes the EULUMDAT files of the light sources of the current
//              configuration into FOLDER (created when missing), as the
//              DIALux export does: the sources of the parts that apply, each
//              as SOURCE_n.LDT. Prints
//                "ldt sources N flux F watts W"
//              (F and W the total texts, "-" when empty), then per source
//                "n FILE lamp LAMP lamps K flux F watts W curve CURVE"
//              or, for a source whose file was not written,
//                "n FILE not written"
//              Before these, every line of the export log as "log LINE"
//              (a file the folder would not take, a curve that does not
//              load, a file the reader refuses, say).
//              Needs --working; without it prints "ldt needs --working"
//              and fails. Fails when any file was not written.

#include "tools/zo-configure/ExportCommands.h"

#include <filesystem>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>

#include "app/AppSettings.h"
#include "app/TokenParsing.h"
#include "app/data/TableAccess.h"
#include "config/ConfigEngine.h"
#include "config/LdsInserts.h"
#include "config/LdsTables.h"
#include "export/ExportContext.h"
#include "export/ExportLog.h"
#include "export/ExportPhotometry.h"
#include "export/WriteSourceEulumdatFiles.h"
#include "photometry/data/DMFoto.h"
#include "platform/FilePath.h"
#include "platform/NumberFormat.h"

namespace zo::tools {
namespace {

std::string Shown(const std::string& text) { return text.empty() ? "-" : text; }

// A total as the export's total texts give it, "-" for none: at most two
// decimals, no trailing zeros.
std::string Total(double value) {
  if (!(value >= 1e-5)) return "-";
  std::string text = FormatFixed(value, 2);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The sources of the parts that apply, as the global view's rebuild marks them.
void MarkActiveSources(TConfigEngine& engine) {
  TLdsTables& tables = engine.Tables();
  for (int s = 1; s < tables.Counts.NextSource; ++s) tables.Source(s).Active = 0;
  for (int i = 1; i < tables.Counts.NextInsert; ++i) {
    if (!IsInsertActive(engine, i)) continue;
    for (int s = 1; s < tables.Counts.NextSource; ++s)
      if (SourceBelongsToInsert(engine, s, i)) tables.Source(s).Active = 1;
  }
}

TCommandResult Ldt(const TDriverContext& context, std::string& arguments) {
  std::string folder;
  TakeWord(folder, arguments, false);
  if (!context.Layer) {
    std::cout << "ldt needs --working\n";
    return TCommandResult::Failed;
  }
  // A folder that cannot be made fails each file, which the log tells.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  TDataLayer& layer = *context.Layer;
  TDMFoto foto(layer, AppSettings().DirDati, "zo-configure");
  foto.OpenTables(Cmdb_ConnectionOf(layer, "ZUZEZOV"), Cmdb_ConnectionOf(layer, "FOTOUSR"));
  TDatabaseExportPhotometry photometry(layer, foto);
  TExportContext export_;
  export_.Env.Engine = &context.Engine;
  export_.Env.Layer = &layer;
  export_.Env.Foto = &foto;
  export_.Env.Photometry = &photometry;
  export_.Env.Folders.Temp = WithTrailingSlash(folder);
  MarkActiveSources(context.Engine);
  TRecordingExportLog log;
  {
    const TScopedExportLog installedLog(log);
    WriteSourceEulumdatFiles(export_);
  }

  std::ostringstream out;
  out.imbue(std::locale::classic());
  for (const std::string& line : log.Lines()) out << "log " << line << "\n";
  // The totals count the light of the files written, not of those refused.
  double flux = 0, watts = 0;
  std::ostringstream sources;
  sources.imbue(std::locale::classic());
  bool written = true;
  for (int n = 1; n <= export_.SourceCount; ++n) {
    const TExportSource& source = export_.Source(n);
    if (!source.FileFailure.empty()) {
      sources << n << " " << source.FileName << " not written\n";
      written = false;
      continue;
    }
    flux += source.Flux;
    watts += source.Watts;
    sources << n << " " << source.FileName << " lamp " << Shown(source.LampCode) << " lamps " << source.LampCount
            << " flux " << source.Flux << " watts " << source.Watts << " curve " << Shown(source.CurveCode) << "\n";
  }
  out << "ldt sources " << export_.SourceCount << " flux " << Total(flux) << " watts " << Total(watts) << "\n"
      << sources.str();
  std::cout << out.str();
  return DoneIf(written);
}

}  // namespace

void AddExportCommands(TCommandTable& commands, const TDriverContext& context) {
  commands["ldt"] = [&context](std::string& arguments) { return Ldt(context, arguments); };
}

}  // namespace zo::tools
