// code               prints "code " and the article code of the current
//                    configuration (empty when no part qualifies)
// partlist [holders] does what a view rebuild does before the part list
//                    (every insert's activity, the composition scan), builds
//                    the part list, by branch with "holders", and prints one
//                    line per item:
//                      part COMPOSED code=C color=C lamp=L qty=Q holder1=H holder2=N insert=N
//                    then "lines " and their number; any other argument
//                    prints "usage: partlist [holders]" and fails

#include "tools/zo-configure/PartListCommands.h"

#include <charconv>
#include <iostream>
#include <string>

#include "app/TokenParsing.h"
#include "config/ArticleCode.h"
#include "config/CompositionScan.h"
#include "config/ConfigEngine.h"
#include "config/LdsInserts.h"
#include "config/LdsLookups.h"
#include "config/PartList.h"

namespace zo::tools {
namespace {

std::string Number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

void PrintCode(TConfigEngine& engine) {
  TValueIndexSet set;
  GetCurrentValueIndexes(engine.Tables(), set);
  std::cout << "code " << GetArticleCode(engine, set) << "\n";
}

TCommandResult PrintPartList(TConfigEngine& engine, std::string& arguments) {
  std::string word;
  TakeWord(word, arguments, false);
  if (!word.empty() && word != "holders") {
    std::cout << "usage: partlist [holders]\n";
    return TCommandResult::Failed;
  }
  for (int i = 1; i < engine.Tables().Counts.NextInsert && i <= kLdsMaxInserts; ++i) IsInsertActive(engine, i);
  ScanCompositionAttributes(engine);
  TPartList list;
  BuildPartList(engine, list, word == "holders");
  for (const Lds_partlist_item& item : list) {
    std::cout << "part " << item.ComposedCode << " code=" << item.Code << " color=" << item.Color
              << " lamp=" << item.Lamp << " qty=" << Number(item.Qty) << " holder1=" << item.Holder1
              << " holder2=" << item.Holder2 << " insert=" << item.InsertNumber << "\n";
  }
  std::cout << "lines " << list.size() << "\n";
  return TCommandResult::Done;
}

}  // namespace

void AddPartListCommands(TCommandTable& commands, const TDriverContext& context) {
  TConfigEngine& engine = context.Engine;
  commands["code"] = [&engine](std::string&) {
    PrintCode(engine);
    return TCommandResult::Done;
  };
  commands["partlist"] = [&engine](std::string& arguments) { return PrintPartList(engine, arguments); };
}

}  // namespace zo::tools
