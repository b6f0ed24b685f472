#include "ui/model/CatalogueSearch.h"

#include "app/AppSettings.h"
#include "app/TokenParsing.h"
#include "config/LdsAvailability.h"
#include "config/LdsLoad.h"
#include "config/LdsLookups.h"
#include "config/ReevaluateConfiguration.h"

namespace zo {
namespace {

std::string Upper(std::string text) {
  UpperCaseAscii(text);
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The first usable value of the node's attribute that matches, 0 for none.
// In description mode the texts of the node before it and of that node's
// parent are what matches, so every value of the attribute qualifies alike.
int MatchingValue(TConfigEngine& engine, int a, TSearchMode mode, const std::string& text, const TMenuNode* before,
                  std::string& valueText) {
  TLdsTables& tables = engine.Tables();
  const std::uint8_t kind = tables.Attrib(a).Kind;
  if (kind != kAttribListino && kind != kAttribStruttura) return 0;
  const std::string beforeText = before != nullptr ? Upper(before->Text) : std::string();
  const std::string parentText =
      before != nullptr && before->Parent() != nullptr ? Upper(before->Parent()->Text) : std::string();
  const bool describedHere = !text.empty() && (beforeText == text || parentText == text ||
                                               StartsWith(beforeText, text) || StartsWith(parentText, text));
  for (int v = 1; v <= tables.Attrib(a).ValueCount; ++v) {
    std::string value;
    std::uint8_t flag = 0;
    if (!GetAttribValue(tables, a, v, value, flag)) continue;
    const bool matches = mode == TSearchMode::Code ? value == text : describedHere;
    if (!matches) continue;
    bool usable = tables.AttribState(a).AllowedFlags[static_cast<std::size_t>(v - 1)];
    if (!usable) {
      std::int32_t number = 0, condition = 0;
      usable = ApplyValueConstraints(engine, a, value, number, value, a, condition) == kConstraintChoiceHolds;
    }
    if (usable) {
      valueText = value;
      return v;
    }
  }
  return 0;
}

// Opens the hit as a press on the tree and a press on its value would.
void OpenHit(TCatalogueViews& views, TMenuNode* node, const std::string& value, TSearchHit& hit) {
  TMenuNode* previous = views.Tree.Selected;
  views.Tree.Selected = node;
  views.HandleMenuTreeMouse(nullptr, node, previous, hit.Status);
  views.Values.Selected = -1;
  for (std::size_t i = 0; i < views.Values.Items.size(); ++i)
    if (views.Values.Items[i].Caption == value) {
      views.Values.Selected = static_cast<int>(i);
      break;
    }
  std::string message;
  views.HandleValueListMouse(false, message);
  hit.Node = node;
  hit.Value = value;
}

}  // namespace

TSearchHit SearchProductCode(TCatalogueViews& views, TSearchState& state, std::string text) {
  TSearchHit hit;
  if (text.empty()) return hit;
  text = Upper(std::move(text));
  TMenuTree& tree = views.Tree;
  TConfigEngine& engine = views.Engine();
  if (tree.First() == nullptr || !engine.HasTables()) return hit;
  // The first candidate always loads its descriptor afresh.
  engine.Tables().Header.Name.clear();

  TMenuNode* start = tree.Selected;
  if (state.Mode == TSearchMode::Description && !state.NextPending) start = tree.First();
  TMenuNode* current = start != nullptr ? tree.Next(*start) : tree.First();
  if (current == nullptr) current = tree.First();
  TMenuNode* before = tree.Previous(*current);
  if (before == nullptr) before = current;

  while (current != nullptr) {
    const TAttribFamiglie& record = current->Record;
    bool loaded = true;
    if (!record.Aggregate.empty() && record.Aggregate != engine.Tables().Header.Name) {
      loaded = LdsLoad(engine, views.DescriptorFolder, record.Aggregate, LdsLanguageIndex(AppSettings().Lingua));
      if (loaded) ReevaluateConfiguration(engine);
    }
    std::string value;
    if (loaded && record.Attrib >= 1 && MatchingValue(engine, record.Attrib, state.Mode, text, before, value) > 0) {
      OpenHit(views, current, value, hit);
      break;
    }
    before = current;
    current = tree.Next(*current);
    if (current == nullptr && start != nullptr) current = tree.First();
    if (current == start) break;
  }
  state.NextPending = false;
  // The candidates loaded on the way are not what the user chose: no product is loaded.
  if (hit.Node == nullptr) engine.Tables().Header.Name.clear();
  return hit;
}

}  // namespace zo
