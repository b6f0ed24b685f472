// tree FAMILY ROOT
//   Rebuilds the catalogue tree of the family (an integer) under the root key
//   from the menu table A2_TREE of the network database, loading every
//   descriptor a visible row names from the descriptor folder, and prints it
//   one node a line in tree order: two blanks a level, the caption, then
//   " [" picture "]" and, when the node has one, " +" overlay. Pictures:
//   0 folder, 1 row with a descriptor, 2 LISTINO, 3 COLORE, 4 STRUTTURA,
//   5 SORGENTE, 6 other attributes, 7 group start or end, 8 MISURA. The
//   last line is "nodes " and the number of nodes. Messages of the build go
//   to standard error.
//
//   "usage: tree FAMILY ROOT" for missing or wrong arguments; "no menu
//   table" without --working or when the table cannot be opened. Both fail
//   the command; a root without rows is an empty tree, "nodes 0".

#include "tools/zo-configure/TreeCommands.h"

#include <iostream>
#include <memory>
#include <string>

#include "app/TokenParsing.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/CatalogueViews.h"
#include "platform/NumberParse.h"

namespace zo::tools {
namespace {

void PrintTree(const TMenuTree& tree) {
  for (const TMenuNode* n = tree.First(); n != nullptr; n = tree.Next(*n)) {
    std::cout << std::string(static_cast<std::size_t>(2 * n->Level()), ' ') << n->Text << " [" << n->Image << "]";
    if (n->Overlay != kNoOverlay) std::cout << " +" << n->Overlay;
    std::cout << "\n";
  }
  std::cout << "nodes " << tree.Count() << "\n";
}

TCommandResult Tree(const TDriverContext& context, std::string& arguments) {
  std::string familyText;
  std::string root;
  TakeWord(familyText, arguments, false);
  TakeWord(root, arguments, false);
  const std::optional<std::int32_t> family = ParseIntegerText(familyText);
  if (!family || root.empty()) {
    std::cout << "usage: tree FAMILY ROOT\n";
    return TCommandResult::Failed;
  }
  std::unique_ptr<TR8Table> table;
  if (context.Layer == nullptr || !Cmdb_OpenTable(*context.Layer, table, "ZUZEZOV", "A2_TREE", true, "")) {
    std::cout << "no menu table\n";
    return TCommandResult::Failed;
  }
  TCatalogueViews views(context.Engine);
  views.MenuTable = table.get();
  views.DescriptorFolder = context.DescriptorFolder;
  views.LoadMenuTree(*family, root);
  PrintTree(views.Tree);
  Cmdb_CloseTable(table);
  return TCommandResult::Done;
}

}  // namespace

void AddTreeCommands(TCommandTable& commands, const TDriverContext& context) {
  commands["tree"] = [&context](std::string& arguments) { return Tree(context, arguments); };
}

}  // namespace zo::tools
