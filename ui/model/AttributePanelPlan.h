#pragma once
// Where the attribute panel puts each attribute of the loaded descriptor:
// one walk over the attributes in index order, in which GERARCHIA_START
// opens a group (level 0), a page (level 1) or a subsection, and
// GERARCHIA_END closes the innermost level. The plan is what the panel
// builds; it holds no widgets, so the rules run without a window.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/LdsTables.h"

namespace zo {

// FLAGS bits the panel reads.
inline constexpr std::int32_t kFlagImageCombo = 0x1;
inline constexpr std::int32_t kFlagHidden = 0x4;
inline constexpr std::int32_t kFlagOnlyAllowed = 0x10;
inline constexpr std::int32_t kFlagModuleList = 0x200;

// The panel's fixed frame: five groups with their numbers of pages, levels
// nested up to 25 deep.
inline constexpr int kPanelGroups = 5;
inline constexpr std::array<int, kPanelGroups> kPanelPages{5, 9, 25, 9, 9};
inline constexpr int kPanelMaxLevel = 25;

enum class TAttribControlKind : std::uint8_t {
  None,       // a record without controls
  Group,      // a group's title
  Page,       // a page: a node of the group's tree
  Combo,      // a list of values, text only
  ImageCombo, // a list of values with their pictures
  Numeric,    // a MISURA edit with its limits
  Text,       // a read-only TESTO edit
  CheckList   // a TESTO attribute shown as a module check list
};

// One record of the panel: every attribute except the GERARCHIA_END that
// close a level. Group and Page are 0-based; -1 where they do not apply.
struct TAttribControlPlan {
  int Attribute = 0;
  TAttribControlKind Kind = TAttribControlKind::None;
  int Group = -1;
  int Page = -1;
  int Top = 0;  // the caption's place on its page; the control sits 18 below
};

// Vertical room a control takes on its page, and the margin left below
// the last one in the group's height.
int ControlAdvance(TAttribControlKind kind);
int ControlMargin(TAttribControlKind kind);

// The whole plan. A group or page beyond the frame is put on the last page
// with a line in the engine log; attributes in a subsection go on the page
// that holds the subsection.
std::vector<TAttribControlPlan> PlanAttributePanel(const TLdsTables& tables);

// The control an attribute of this kind and flags gets; None for hidden
// attributes, the group markers and the kinds above TESTO.
TAttribControlKind ControlKindOf(const TLdsAttrib& attrib);

}  // namespace zo
