// codelist  prints the component code list of the current configuration in
//           the program language (--lang), one line each, then "lines " and
//           their number
// summary   does what a view rebuild does before the part list (every
//           insert's activity, the composition scan), then prints the
//           configuration summary in the program language the same way
//
// Descriptions come from the catalogue tables of the working folder's
// databases (bodies, lamps, colours, the user's bodies and lamps), opened at
// the first of these commands, and from the catalogue text files of the
// descriptor folder. Without --working only the text files describe.

#include "tools/zo-configure/SummaryCommands.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/CompositionScan.h"
#include "config/ConfigEngine.h"
#include "config/ConfigurationSummary.h"
#include "config/DMConf.h"
#include "config/LdsInserts.h"
#include "config/LdsLookups.h"

namespace zo::tools {
namespace {

class TSummaryCommands {
 public:
  explicit TSummaryCommands(const TDriverContext& context) : context_(context) {}

  void CodeList() {
    BindCatalogue();
    TValueIndexSet set;
    GetCurrentValueIndexes(context_.Engine.Tables(), set);
    TPieceCounts counts{};
    std::vector<std::string> lines;
    WriteComponentCodeList(context_.Engine, context_.DescriptorFolder, context_.Language + 1, set, counts, lines);
    Print(lines);
  }

  void Summary() {
    BindCatalogue();
    TConfigEngine& engine = context_.Engine;
    for (int i = 1; i < engine.Tables().Counts.NextInsert && i <= kLdsMaxInserts; ++i) IsInsertActive(engine, i);
    ScanCompositionAttributes(engine);
    TValueIndexSet set;
    GetCurrentValueIndexes(engine.Tables(), set);
    std::vector<std::string> lines;
    ShowAggregateSummaryInLanguage(engine, context_.DescriptorFolder, context_.Language + 1, set, lines);
    Print(lines);
  }

 private:
  static void Print(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::cout << line << "\n";
    std::cout << "lines " << lines.size() << "\n";
  }

  // The description tables, on the data layer of the configuration data
  // module's tables; none without a working folder.
  void BindCatalogue() {
    if (bound_) return;
    bound_ = true;
    TR8Table* sets = context_.Conf.Sets();
    if (!sets) return;
    TCatalogueTables& catalogue = context_.Engine.Catalogue;
    catalogue.Bodies = Open(sets->Layer(), "ZUZEZOV", "CORPI.DB");
    catalogue.Lamps = Open(sets->Layer(), "ZUZEZOV", "LAMPADE.DB");
    catalogue.Colours = Open(sets->Layer(), "ZUZEZOV", "Colori.DB");
    catalogue.UserBodies = Open(sets->Layer(), "FOTOUSR", "Foutcorp.db");
    catalogue.UserLamps = Open(sets->Layer(), "FOTOUSR", "Foutlamp.db");
  }
  TR8Table* Open(TDataLayer& layer, const char* alias, const char* name) {
    std::unique_ptr<TR8Table> table;
    if (!Cmdb_OpenTable(layer, table, alias, name, false, "")) return nullptr;
    tables_.push_back(std::move(table));
    return tables_.back().get();
  }

  const TDriverContext& context_;
  bool bound_ = false;
  std::vector<std::unique_ptr<TR8Table>> tables_;
};

}  // namespace

void AddSummaryCommands(TCommandTable& commands, const TDriverContext& context) {
  auto family = std::make_shared<TSummaryCommands>(context);
  commands["codelist"] = [family](std::string&) {
    family->CodeList();
    return TCommandResult::Done;
  };
  commands["summary"] = [family](std::string&) {
    family->Summary();
    return TCommandResult::Done;
  };
}

}  // namespace zo::tools
