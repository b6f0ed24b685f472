// zo-report --working DIR NAME [ATTRIBUTE=VALUE...] [--picture FILE] SYSTEM.pdf ASSEMBLY.pdf
// Starts the configuration engine on the working folder (a demo workspace of
// zo-demo, say), loads the descriptor NAME, sets the given values one after
// the other with a re-evaluation after each, rebuilds the global view's
// scene as the main window does, and writes the system sheet and the
// assembly sheet as PDF files. FILE is the product picture of both sheets.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise;
// the assembly drawing needs OpenGL there (Xvfb with xcb gives it).
//
// Output: "system PAGES" and "assembly PAGES drawing yes|no" on standard
// output; the engine log goes to standard error. Exit code 0; 1 when the
// start-up halts, the descriptor does not load, a value names no attribute,
// is refused or is replaced by the rules (standard error names attribute,
// value and reason: "zo-report: LINEA NESSUNO: is not one of its values"),
// the picture cannot be read or a sheet cannot be written; 2 for a wrong
// command line (a sheet name missing: a word ATTRIBUTE=VALUE is a value,
// never a sheet's name). Relative paths are the caller's, not the working folder's.

#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QPdfWriter>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/NumericLocale.h"
#include "app/modules/DMGlobalP.h"
#include "config/ConfigurationSummary.h"
#include "config/LdsLookups.h"
#include "export/gui/AssemblyDrawing.h"
#include "export/gui/ReportExport.h"
#include "export/gui/SheetContent.h"
#include "export/gui/Sheets.h"
#include "photometry/data/DMFoto.h"
#include "scene/OJO.h"
#include "tools/common/HeadlessEngine.h"
#include "tools/common/WorkFolder.h"
#include "ui/model/CompositionScene.h"

namespace {

struct TCommand {
  std::string Working;
  std::string Name;
  zo::tools::TAttributeValues Values;
  std::string Picture;
  std::string SystemPdf;
  std::string AssemblyPdf;
};

bool ParseArguments(int argc, char** argv, TCommand& command) {
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return false;
      const std::string value = argv[++i];
      if (argument == "--working") {
        command.Working = value;
      } else if (argument == "--picture") {
        command.Picture = std::filesystem::absolute(value).string();
      } else {
        return false;
      }
      continue;
    }
    plain.push_back(argument);
  }
  std::vector<std::string> sheets;
  if (command.Working.empty() || plain.empty() ||
      !zo::tools::ParseValuesAndFiles(std::span(plain).subspan(1), 2, command.Values, sheets))
    return false;
  command.Name = plain[0];
  // The start-up moves into the working folder: a relative path means the caller's folder.
  command.SystemPdf = std::filesystem::absolute(sheets[0]).string();
  command.AssemblyPdf = std::filesystem::absolute(sheets[1]).string();
  return true;
}

std::int32_t PagesOf(const zo::TBandReport& report) {
  QPdfWriter counter(QString{});
  return static_cast<std::int32_t>(report.PageStarts(counter).size());
}

int Run(const TCommand& command, const std::filesystem::path& work) {
  const QImage picture(QString::fromStdString(command.Picture));
  if (!command.Picture.empty() && picture.isNull()) {
    std::cerr << "zo-report: cannot read the picture " << command.Picture << "\n";
    return 1;
  }
  zo::tools::THeadlessEngine headless("zo-report");
  if (!headless.StartConfigured(command.Working, command.Name, command.Values)) return 1;
  zo::TConfigEngine& engine = headless.Engine();
  // The sheets describe bodies, lamps and colours from the catalogue tables,
  // bound as the main window binds them.
  zo::TDMFoto foto(*headless.Layer(), zo::AppSettings().DirDati, "zo-report");
  foto.OpenTables(&headless.Global()->LvHdbcNet.Connection(), &headless.Global()->UserConnection().Connection());
  engine.Catalogue = {foto.dbCorp.get(), foto.dbLamp.get(), foto.dbColo.get(), foto.dbuCorp.get(),
                      foto.dbuLamp.get()};
  zo::TDxfCompiler compiler(work.string() + "/");
  zo::TOJO scene(compiler, nullptr);
  // The global view's options as the main window sets them.
  scene.SetShowSymbols(true);
  std::vector<bool> angleActive;
  zo::RebuildGlobalScene(engine, scene, zo::WithTrailingSlash(zo::AppSettings().Workstation.DirPiantineDxf),
                         angleActive);
  zo::TValueIndexSet set;
  zo::GetCurrentValueIndexes(engine.Tables(), set);
  std::vector<std::string> summary;
  const std::string descriptors = zo::WithTrailingSlash(zo::AppSettings().DefaultComposizioni);
  zo::ShowAggregateSummary(engine, descriptors, set, summary);

  const zo::TSystemSheet system = zo::MakeSystemSheet(engine, descriptors, summary, picture);
  const zo::TBandReport systemReport = zo::SystemSheetReport(system);
  const QImage drawing = zo::RenderAssemblyDrawing(scene, engine.Composition, 0);
  const zo::TAssemblySheet assembly = zo::MakeAssemblySheet(engine, descriptors, picture, drawing);
  const zo::TBandReport assemblyReport = zo::AssemblySheetReport(assembly);
  if (!zo::WriteReportPdf(systemReport, system.Title, command.SystemPdf) ||
      !zo::WriteReportPdf(assemblyReport, assembly.Title, command.AssemblyPdf)) {
    std::cerr << "zo-report: cannot write the sheets\n";
    return 1;
  }
  std::cout << "system " << PagesOf(systemReport) << "\n";
  std::cout << "assembly " << PagesOf(assemblyReport) << " drawing " << (drawing.isNull() ? "no" : "yes") << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TCommand command;
  if (!ParseArguments(argc, argv, command)) {
    std::cerr << "usage: zo-report --working DIR NAME [ATTRIBUTE=VALUE...] [--picture FILE] SYSTEM.pdf ASSEMBLY.pdf\n";
    return 2;
  }
  if (getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const QApplication application(argc, argv);
  zo::UseCNumericLocale();
  const zo::tools::TWorkFolder work("zo-report");
  if (work.Path().empty() || !zo::ProgramLog().Open(work.Path(), "zo-report")) {
    std::cerr << "zo-report: cannot create a work folder\n";
    return 1;
  }
  const int result = Run(command, work.Path());
  zo::tools::EchoProgramLog();
  return result;
}
