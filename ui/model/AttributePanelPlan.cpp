/*
 * Turns the flat attribute list into placed controls in one pass. PlanAttributePanel keeps the
 * nesting level and a counter per level; ClampPlace makes a group and page within the frame from
 * the first two counters, ControlKindOf picks the control, and ControlAdvance moves the page's
 * next free height on. Order matters: an attribute's place depends on the markers before it and on
 * the controls already stacked on its page.
 */
#include "ui/model/AttributePanelPlan.h"

#include "app/EngineLog.h"

namespace zo {

namespace {

bool IsListKind(std::uint8_t kind) { return kind <= kAttribStruttura; }

struct TPlace {
  int Group = 0;
  int Page = 0;
};

// The page a group and page index land on; beyond the frame, the last page
// of the last group (or of the group itself) and a log line.
TPlace ClampPlace(int group, int page, const TLdsAttrib& attrib, bool log) {
  // Only upper bounds are checked, so callers must pass indices of 0 or more. Group index 5
  // becomes group 4, page 8; page 7 of group 0 becomes page 4.
  if (group >= kPanelGroups) {
    if (log)
      LogProc("Pannello attributi: " + attrib.Name + " apre il gruppo " + std::to_string(group + 1) +
              " oltre l'ultimo, messo sull'ultima pagina");
    return {kPanelGroups - 1, kPanelPages[kPanelGroups - 1] - 1};
  }
  const int pages = kPanelPages[static_cast<std::size_t>(group)];
  if (page >= pages) {
    if (log)
      LogProc("Pannello attributi: " + attrib.Name + " apre la pagina " + std::to_string(page + 1) + " del gruppo " +
              std::to_string(group + 1) + " oltre l'ultima, messo sull'ultima pagina");
    return {group, pages - 1};
  }
  return {group, page};
}

}  // namespace

int ControlAdvance(TAttribControlKind kind) {
  switch (kind) {
    case TAttribControlKind::ImageCombo: return 60;
    case TAttribControlKind::CheckList: return 70;
    case TAttribControlKind::Combo:
    case TAttribControlKind::Numeric:
    case TAttribControlKind::Text: return 40;
    default: return 0;
  }
}

int ControlMargin(TAttribControlKind kind) { return kind == TAttribControlKind::Numeric ? 40 : 50; }

TAttribControlKind ControlKindOf(const TLdsAttrib& attrib) {
  if (attrib.Kind == kAttribGroupStart) return TAttribControlKind::None;
  // Tested before the kind, so hidden wins over every other flag.
  if ((attrib.Flags & kFlagHidden) != 0) return TAttribControlKind::None;
  if (IsListKind(attrib.Kind))
    return (attrib.Flags & kFlagImageCombo) != 0 ? TAttribControlKind::ImageCombo : TAttribControlKind::Combo;
  if (attrib.Kind == kAttribMisura) return TAttribControlKind::Numeric;
  if (attrib.Kind == kAttribTesto)
    return (attrib.Flags & kFlagModuleList) != 0 ? TAttribControlKind::CheckList : TAttribControlKind::Text;
  return TAttribControlKind::None;
}

std::vector<TAttribControlPlan> PlanAttributePanel(const TLdsTables& tables) {
  std::vector<TAttribControlPlan> plan;
  std::array<int, kPanelMaxLevel + 1> counters;
  counters.fill(-1);
  // The inner size must be no less than the largest entry of kPanelPages, now 25.
  std::array<std::array<int, 25>, kPanelGroups> nextTop{};
  int level = 0;
  // Attributes count from 1, and NextAttrib is one past the last.
  for (int n = 1; n < tables.Counts.NextAttrib && n <= kLdsMaxAttribs; ++n) {
    const TLdsAttrib& attrib = tables.Attrib(n);
    // An end marker at level 0 closes nothing; it falls through and gets a record of kind None.
    if (attrib.Kind == kAttribGroupEnd && level > 0) {
      --level;
      // Only levels below the one returned to start over. After a page ends the next page counts
      // on; after a group ends, pages begin at 0 again.
      for (int deeper = level + 1; deeper <= kPanelMaxLevel; ++deeper) counters[static_cast<std::size_t>(deeper)] = -1;
      continue;
    }
    // Added before any of the skips below, so hidden attributes and subsections keep a record of
    // kind None.
    TAttribControlPlan& record = plan.emplace_back();
    record.Attribute = n;
    if (attrib.Kind == kAttribGroupStart) {
      if (level >= kPanelMaxLevel) continue;
      const int index = ++counters[static_cast<std::size_t>(level)];
      if (level == 0) {
        record.Kind = TAttribControlKind::Group;
        record.Group = ClampPlace(index, 0, attrib, true).Group;
      } else if (level == 1) {
        const TPlace place = ClampPlace(counters[0], index, attrib, true);
        record.Kind = TAttribControlKind::Page;
        record.Group = place.Group;
        record.Page = place.Page;
      }
      ++level;
      continue;
    }
    const TAttribControlKind kind = ControlKindOf(attrib);
    // Outside every group there is no page to put a control on.
    if (kind == TAttribControlKind::None || level == 0) continue;
    // Directly inside a group, outside its pages, a control goes on page 0. Nothing is logged here
    // because the marker that opened the place has already been reported.
    const TPlace place = ClampPlace(counters[0], level == 1 ? 0 : counters[1], attrib, false);
    // A reference, so the advance below is kept for the page: a Combo, an ImageCombo and a Text
    // get Top 0, 40 and 100.
    int& top = nextTop[static_cast<std::size_t>(place.Group)][static_cast<std::size_t>(place.Page)];
    record.Kind = kind;
    record.Group = place.Group;
    record.Page = place.Page;
    record.Top = top;
    top += ControlAdvance(kind);
  }
  return plan;
}

}  // namespace zo
