#include "config/AttribTreeNodes.h"

#include <array>

#include "config/LdsLookups.h"
#include "config/TextColumn.h"

namespace zo {
namespace {

bool IsLoadedAggregate(const TConfigEngine& engine, const TAttribFamiglie& record) {
  return engine.HasTables() && record.Aggregate == engine.Tables().Header.Name;
}

// The menu row above the node: the node itself or the nearest node before it
// in tree order that is no attribute node.
TMenuNode* MenuRowOf(const TMenuTree& tree, TMenuNode* node) {
  while (node != nullptr && node->IsAttribNode()) node = tree.Previous(*node);
  return node;
}

// Calls visit for every attribute node of the aggregate in the subtree of
// the menu row. A row of another descriptor can hang below the row, with
// attribute nodes of its own: those are left alone.
template <typename Visit>
void ForAggregateNodes(const TMenuTree& tree, const TMenuNode& row, const std::string& aggregate, Visit visit) {
  const int level = row.Level();
  for (TMenuNode* n = tree.Next(row); n != nullptr && n->Level() > level; n = tree.Next(*n))
    if (n->IsAttribNode() && n->Record.Aggregate == aggregate) visit(*n);
}

}  // namespace

int AttribKindPicture(std::uint8_t kind) {
  switch (kind) {
    case kAttribListino: return kPictureListino;
    case kAttribColore: return kPictureColore;
    case kAttribStruttura: return kPictureStruttura;
    case kAttribSorgente: return kPictureSorgente;
    case kAttribGroupStart:
    case kAttribGroupEnd: return kPictureGroup;
    case kAttribMisura: return kPictureMisura;
    default: return kPictureNormal;
  }
}

int AttribOverlay(std::string_view v, std::int32_t r) {
  if (v == "N_A") return r > 0 ? kOverlayMadeUnavailable : kOverlayUnavailable;
  return r > 0 ? kOverlayChanged : kNoOverlay;
}

std::string CaptionWithValue(const TConfigEngine& engine, std::string_view caption, std::string_view value) {
  const std::string shown = value == "N_A" ? std::string() : NoneToDisplay(engine, value);
  std::string text(caption);
  if (!shown.empty()) text += " (" + shown + ")";
  return text;
}

void AddAggregateAttribNodes(TConfigEngine& engine, std::int32_t language, TMenuTree& tree, TMenuNode& menuNode) {
  const TLdsTables& tables = engine.Tables();
  // One node per level 0..20; a level outside the stack reads as empty, so
  // a colour attribute below the deepest level becomes a top-level node.
  std::array<TMenuNode*, kMaxAttribNodeLevel + 1> stack{};
  const auto entry = [&stack](int level) -> TMenuNode* {
    return level >= 0 && level <= kMaxAttribNodeLevel ? stack[static_cast<std::size_t>(level)] : nullptr;
  };
  const int base = menuNode.Level();
  if (base <= kMaxAttribNodeLevel) stack[static_cast<std::size_t>(base)] = &menuNode;
  int current = base;
  for (int i = 1; i < tables.Counts.NextAttrib && i <= kLdsMaxAttribs; ++i) {
    const TLdsAttrib& attrib = tables.Attrib(i);
    if (attrib.Kind == kAttribGroupEnd && current > base) {
      --current;
      continue;
    }
    TAttribFamiglie record;
    record.Attrib = i;
    record.Value = attrib.CurrentValue;
    GetTextByIdOrDefault(attrib.Description, attrib.TDescription, language, record.Caption);
    record.Aggregate = tables.Header.Name;
    TMenuNode* parent = entry(attrib.Kind == kAttribColore ? current + 1 : current);
    std::string caption = record.Caption;
    TMenuNode& node = tree.Add(parent, std::move(caption), std::move(record));
    // A node that fell back to the top level must not take the place of the
    // menu row, under which the following attributes hang.
    const int level = node.Level();
    if (level > base && level <= kMaxAttribNodeLevel) stack[static_cast<std::size_t>(level)] = &node;
    if (attrib.Kind == kAttribGroupStart && current < kMaxAttribNodeLevel) ++current;
    SetMenuNodeImage(attrib.Kind, i, node);
  }
}

void SetMenuNodeImage(std::uint8_t kind, int attrib, TMenuNode& node) {
  if (node.Record.Aggregate.empty())
    node.Image = kPictureFolder;
  else if (attrib == 0)
    node.Image = kPictureAggregate;
  else
    node.Image = AttribKindPicture(kind);
  node.Overlay = kNoOverlay;
}

void UpdateAttribNode(TConfigEngine& engine, TMenuTree& tree, int a, std::string_view v, TMenuNode* start) {
  if (a <= 0 || start == nullptr) return;
  const int level = start->Level();
  TMenuNode* found = nullptr;
  for (TMenuNode* n = start; n != nullptr && (n == start || n->Level() > level); n = tree.Next(*n)) {
    if (n->Record.Attrib == a) {
      found = n;
      break;
    }
  }
  if (found == nullptr) return;
  // A value the engine refuses leaves the attribute and its node as they were.
  if (!SetAttribValue(engine, a, v)) return;
  found->Record.Value = std::string(v);
  found->Overlay = AttribOverlay(v, engine.Tables().Attrib(a).CheckResult);
  found->Text = AttribNodeCaption(engine, a, v, found->Record);
  tree.Changed(*found);
}

void RefreshAttribNodes(TConfigEngine& engine, TMenuTree& tree, TMenuNode* node) {
  if (node == nullptr || !IsLoadedAggregate(engine, node->Record)) return;
  const TMenuNode* row = MenuRowOf(tree, node);
  if (row == nullptr) return;
  const TLdsTables& tables = engine.Tables();
  ForAggregateNodes(tree, *row, tables.Header.Name, [&](TMenuNode& n) {
    if (n.Record.Attrib > kLdsMaxAttribs) return;
    const TLdsAttrib& attrib = tables.Attrib(n.Record.Attrib);
    n.Overlay = AttribOverlay(attrib.CurrentValue, attrib.CheckResult);
    n.Text = CaptionWithValue(engine, n.Record.Caption, attrib.CurrentValue);
    tree.Changed(n);
  });
}

void ResetAttribNodeCaptions(TMenuTree& tree, TMenuNode* node) {
  if (node == nullptr) return;
  const TMenuNode* row = MenuRowOf(tree, node);
  if (row == nullptr) return;
  ForAggregateNodes(tree, *row, node->Record.Aggregate, [&](TMenuNode& n) {
    n.Text = n.Record.Caption;
    tree.Changed(n);
  });
}

std::string AttribNodeCaption(const TConfigEngine& engine, int a, std::string_view v, const TAttribFamiglie& record) {
  std::string text;
  if (a > 0 && a <= kLdsMaxAttribs) {
    const std::int32_t j = FindAttribValue(engine.Tables(), a, v);
    std::uint8_t flag = 0;
    if (j > 0 && !GetAttribValue(engine.Tables(), a, j, text, flag)) text.clear();
  }
  return CaptionWithValue(engine, record.Caption, text);
}

}  // namespace zo
