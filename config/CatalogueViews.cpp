/*
 * Builds the catalogue's menu tree from the menu table and reacts to clicks in it. LoadMenuTree
 * walks the table recursively through AddMenuChildren, loading the descriptor a row names so that
 * its attributes can hang below it. A click then goes through HandleMenuTreeMouse to
 * SelectMenuNode, which loads the node's descriptor if needed, re-evaluates and refreshes
 * captions, and an attribute node fills the value list. All of this shares one table cursor and
 * one set of loaded engine tables, so the order of moves and loads matters.
 */
#include "config/CatalogueViews.h"

#include <memory>
#include <vector>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/TokenCutters.h"
#include "app/TokenParsing.h"
#include "app/UserInterface.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/AttribTreeNodes.h"
#include "config/CatalogueDescriptions.h"
#include "config/TextColumn.h"
#include "config/LdsLoad.h"
#include "platform/Field.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

// Sorting by family, parent and sequence puts the children of one parent next to each other, which
// lets the walk stop at the first row that does not belong.
constexpr const char* kMenuIndex = "TAB_Famiglia;TAB_Padre;TAB_Sequenza";

std::string TrimmedField(const TR8Table& table, const char* field) {
  const TField* f = table.FindField(field);
  return f == nullptr || f->IsNull() ? std::string() : std::string(TrimText(f->AsString()));
}

// A missing or null field counts as 0, so a row without a TAB_Invisibile value is visible.
std::int32_t Integer(const TR8Table& table, const char* field) {
  const TField* f = table.FindField(field);
  return f == nullptr || f->IsNull() ? 0 : static_cast<std::int32_t>(f->AsInteger());
}

// Whether the current row is a child of (family, key).
bool RowBelongsTo(const TR8Table& table, std::int32_t family, const std::string& key) {
  // End of table is tested first, before any field of the row is read.
  return !table.Eof() && Integer(table, "TAB_Famiglia") == family &&
         EqualsIgnoringCase(TrimmedField(table, "TAB_Padre"), key);
}

}  // namespace

TCatalogueViews::TCatalogueViews(TConfigEngine& engine) : engine_(engine) {}

bool TCatalogueViews::IsMenuRowVisible() const {
  const TAppSettings& settings = AppSettings();
  bool visible = false;
  // Codes other than these four hide the row. A CompoSpeciale of 100 shows both code 20 and code
  // 100 rows, while 2 shows only those of code 20.
  switch (Integer(*MenuTable, "TAB_Invisibile")) {
    case 0: visible = true; break;
    case 10: visible = settings.CheckSpeciali == 1; break;
    case 20: visible = settings.CompoSpeciale >= 2; break;
    case 100: visible = settings.CompoSpeciale == 100; break;
    default: break;
  }
  if (visible && settings.CheckDatabaseUtente == 0) {
    std::string rules = TrimmedField(*MenuTable, "TAB_Rules");
    UpperCaseAscii(rules);
    if (rules == "UTENTE") visible = false;
  }
  return visible;
}

// The menu table must be open, otherwise the old tree stays. Rows are reached by key, so the index
// is set and any range cancelled before the first search.
void TCatalogueViews::LoadMenuTree(std::int32_t family, std::string_view root) {
  if (MenuTable == nullptr || !MenuTable->Active()) return;
  TR8Table& table = *MenuTable;
  Cmdb_SetIndex(table, kMenuIndex);
  depth_ = 0;
  cycleReported_ = false;
  table.DisableControls();
  Tree.BeginRebuild();
  Tree.Clear();
  Cmdb_CancelRange(table);
  const std::string key(root);
  Cmdb_FindNearest(table, {family, key});
  if (!table.Eof() && EqualsIgnoringCase(TrimmedField(table, "TAB_Padre"), key)) AddMenuChildren(nullptr, family, key);
  table.EnableControls();
  Tree.EndRebuild();
  // The build leaves the last descriptor it loaded in the engine. Clearing the name makes the next
  // SelectMenuNode load its own instead of taking that one as current.
  if (engine_.HasTables()) engine_.Tables().Header.Name.clear();
}

// With rows ROOT to A, A to B and B to A, the second A has the parent keys B, A and ROOT above it,
// so its key A is found and it is not expanded again.
bool TCatalogueViews::KeyOnPath(const TMenuNode* parent, const std::string& key) const {
  // The keys above a row are its parent key and those of its ancestors, the
  // root key last.
  for (const TMenuNode* n = parent; n != nullptr; n = n->Parent())
    if (EqualsIgnoringCase(n->Record.ParentKey, key)) return true;
  return false;
}

// Adds the visible rows under the key and calls itself for each one's own key. The depth count is
// raised on entry and must be lowered on both ways out.
void TCatalogueViews::AddMenuChildren(TMenuNode* parent, std::int32_t family, const std::string& key) {
  TR8Table& table = *MenuTable;
  ++depth_;
  // A row whose key is one of its ancestors' would repeat that branch below
  // itself until the depth limit, doubling at every level where two such
  // rows meet: it is shown, not expanded, and the build says so once.
  if (depth_ > kMaxMenuDepth || KeyOnPath(parent, key)) {
    if (!cycleReported_) {
      cycleReported_ = true;
      UserInterface().ShowCaptionedMessage("Errore", "Ricorsione ciclica nel menu (" + std::to_string(family) + " / " +
                                                         key + ")\rImpossibile continuare.");
    }
    --depth_;
    return;
  }
  // All levels move the same cursor, so each call saves the caller's row and goes back to it
  // before returning; the Next() in the caller's loop relies on that.
  std::unique_ptr<Cmdb_Bookmark> bookmark = Cmdb_GetBookmark(table);
  Cmdb_FindNearest(table, {family, key});
  while (RowBelongsTo(table, family, key)) {
    const std::string child = TrimmedField(table, "TAB_Figlio");
    const bool skipped = EqualsIgnoringCase(key, "ROOT") && (child == "DAYLIGHT" || child == "UTENTE");
    if (IsMenuRowVisible() && !skipped) {
      TAttribFamiglie record;
      record.RowId = Integer(table, "TAB_Id");
      record.Family = Integer(table, "TAB_Famiglia");
      record.ParentKey = TrimmedField(table, "TAB_Padre");
      record.ChildKey = child;
      GetTextByIdOrDefault(TrimmedField(table, "TAB_Descrizione"), Integer(table, "TAB_PuntDescr"), GetLanguageNumber(),
                           record.Caption);
      record.RowData = TrimmedField(table, "TAB_Dati");
      record.Aggregate = TrimmedField(table, "TAB_Rules");
      record.PictureName = TrimmedField(table, "TAB_Attributo");
      // A descriptor is loaded only when it is not the current one. If loading fails, the
      // aggregate is cleared and the row remains a plain menu entry without attribute nodes.
      if (!record.Aggregate.empty() && engine_.HasTables() && record.Aggregate != engine_.Tables().Header.Name &&
          !LdsLoad(engine_, DescriptorFolder, record.Aggregate, LdsLanguageIndex(AppSettings().Lingua))) {
        LogProc("Descrittore del menu non caricato: " + DescriptorFolder + record.Aggregate);
        record.Aggregate.clear();
      }
      // A separate copy, because the record is moved in the same call that takes the caption.
      std::string caption = record.Caption;
      TMenuNode& node = Tree.Add(parent, std::move(caption), std::move(record));
      SetMenuNodeImage(0, 0, node);
      if (!node.Record.Aggregate.empty())
        AddAggregateAttribNodes(engine_, GetLanguageNumber(), Tree, node);
      AddMenuChildren(&node, family, child);
    }
    table.Next();
  }
  // Without its row back the walk of the level above would go on in another
  // branch: it ends there instead.
  if (!Cmdb_GotoBookmark(table, bookmark.get())) {
    // Next() past the last row sets the end of table, which stops the loop of the level above.
    table.Last();
    table.Next();
  }
  Cmdb_FreeBookmark(table, bookmark);
  --depth_;
}

void TCatalogueViews::ClearMenuViews(bool tree, bool values, bool angles) {
  if (tree) {
    Tree.BeginRebuild();
    Tree.Clear();
    Tree.EndRebuild();
  }
  if (values) {
    Values.BeginUpdate();
    Values.ClearValueItems();
    Values.EndUpdate();
  }
  if (angles && ClearAngles) ClearAngles();
}

bool TCatalogueViews::SelectMenuNode(std::string_view aggregate, TMenuNode* previous) {
  if (!engine_.HasTables()) return false;
  TLdsTables& tables = engine_.Tables();
  // The name alone is not enough: tables without attributes are loaded again.
  if (aggregate == tables.Header.Name && tables.Counts.NextAttrib > 1) return true;
  // The value items carry attribute numbers of the old descriptor, so they go before the new one
  // is loaded, and stay gone if loading fails.
  ClearMenuViews(false, true, true);
  if (!LdsLoad(engine_, DescriptorFolder, aggregate, LdsLanguageIndex(AppSettings().Lingua))) return false;
  if (previous != nullptr && !previous->Record.Aggregate.empty() && previous->Record.Aggregate != aggregate)
    ResetAttribNodeCaptions(Tree, previous);
  // Captions are refreshed after the re-evaluation, so that they show its results.
  Reevaluate();
  RefreshAttribNodes(engine_, Tree, Tree.Selected);
  return true;
}

bool TCatalogueViews::HandleMenuTreeMouse(TMenuNode* hit, TMenuNode* passed, TMenuNode* previous,
                                          std::string& timedStatus) {
  timedStatus.clear();
  if (hit == nullptr && passed == nullptr) return false;
  // The hit node only tells that the click met something; the node handled is the passed one, else
  // the tree's selection.
  TMenuNode* node = passed != nullptr ? passed : Tree.Selected;
  if (node == nullptr) return false;
  // A plain menu row has no descriptor: the captions of the previous node are reset and the value
  // and angle views emptied.
  if (node->Record.Aggregate.empty()) {
    ResetAttribNodeCaptions(Tree, previous);
    ClearMenuViews(false, true, true);
    return true;
  }
  if (!SelectMenuNode(node->Record.Aggregate, previous)) {
    ClearMenuViews(false, true, true);
    return true;
  }
  // The status is read after SelectMenuNode, so after a fresh load it reflects the re-evaluation
  // just made.
  if (engine_.ConfErrorFlag && !engine_.LastCheckMessage.empty()) timedStatus = engine_.LastCheckMessage;
  if (node->IsAttribNode()) SetupValueListColumns(node);
  return true;
}

void TCatalogueViews::Reevaluate() {
  // Without a hook the configuration stays as loaded; calling an empty std::function would throw.
  if (engine_.ReevaluateHook) engine_.ReevaluateHook();
}

}  // namespace zo
