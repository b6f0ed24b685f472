#include "config/CompositionScan.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/TokenCutters.h"
#include "app/data/TextCase.h"
#include "config/LdsAvailability.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

// Attributes hidden from the scan: Flags bits 1 and 9.
constexpr std::int32_t kHiddenFlags = 2 | 512;

// The current value of attribute n; empty past the attributes in use.
std::string ValueAt(const TLdsTables& tables, int n) {
  if (n < 1 || n >= tables.Counts.NextAttrib || n > kLdsMaxAttribs) return {};
  return tables.Attrib(n).CurrentValue;
}

std::optional<std::int32_t> IntegerOf(std::string_view text) {
  try {
    return ParseIntegerText(text);
  } catch (const ENumberOverflow&) {
    return std::nullopt;
  }
}

// The side number 1..4 of a GER_ value; anything else stands on side 1.
std::int32_t SideOf(std::string_view value) {
  const std::optional<std::int32_t> side = IntegerOf(value);
  return side && *side >= 1 && *side <= 4 ? *side : 1;
}

// The text before the first "_", in capitals; a name without "_" has none.
std::string Prefix(std::string_view name) {
  const std::size_t cut = name.find('_');
  return cut == std::string_view::npos ? std::string() : UpperCase(name.substr(0, cut));
}

// The element group being read: one not yet closed, or the last one closed,
// which later attributes still reach but a second end does not close again.
class TBranchCursor {
 public:
  explicit TBranchCursor(std::vector<TBranchRecord>& branches) : branches_(branches) {}

  void Open(int n) {
    open_ = TBranchRecord{n, -1, {}};
    closed_ = false;
  }
  void Close() {
    if (!open_) return;
    branches_.push_back(std::move(*open_));
    open_.reset();
    closed_ = true;
  }
  TBranchRecord* Current() {
    if (open_) return &*open_;
    return closed_ ? &branches_.back() : nullptr;
  }

 private:
  std::vector<TBranchRecord>& branches_;
  std::optional<TBranchRecord> open_;
  bool closed_ = false;
};

}  // namespace

double ParseLeadingNumber(std::string_view text) {
  const std::size_t bracket = text.find('(');
  std::string number(bracket == std::string_view::npos ? text : TrimText(text.substr(0, bracket)));
  std::replace(number.begin(), number.end(), ',', '.');
  try {
    return ParseRealText(number).value_or(0.0);
  } catch (const ENumberOverflow&) {
    return 0.0;
  }
}

void ScanCompositionAttributes(TConfigEngine& engine) {
  TCompositionScan& scan = engine.Composition;
  scan = TCompositionScan{};
  const TLdsTables& tables = engine.Tables();
  bool inBranches = false;
  bool inElements = false;
  TBranchCursor cursor(scan.Branches);
  for (int n = 1; n < tables.Counts.NextAttrib && n <= kLdsMaxAttribs; ++n) {
    if (!IsAttribAvailable(engine, n)) continue;
    const TLdsAttrib& attrib = tables.Attrib(n);
    if ((attrib.Flags & kHiddenFlags) != 0) continue;
    const std::string& name = attrib.Name;
    if (name == "LINEA") scan.Line = attrib.CurrentValue;
    if (name == "TIPOLAMP") scan.LampType = attrib.CurrentValue;
    if (name == "G02" || name == "GE00") {
      (name == "G02" ? inBranches : inElements) = true;
      continue;
    }
    if (name == "G02_END" || name == "GE00_END" || !inBranches) continue;
    if (name.size() == 6 && name.starts_with("GRAMO") && name[5] >= '1' && name[5] <= '4') {
      CAT_Lati& side = scan.Sides[static_cast<std::size_t>(name[5] - '1')];
      side.Present = 1;
      side.SideName = "LATO" + name.substr(5);
      side.Length = ParseLeadingNumber(ValueAt(tables, n + 2));
    }
    if (!inElements) continue;
    if (attrib.Kind == kAttribGroupStart) {
      cursor.Open(n);
      continue;
    }
    if (attrib.Kind == kAttribGroupEnd) {
      cursor.Close();
      continue;
    }
    const std::string prefix = Prefix(name);
    if (prefix == "GEC") continue;
    if (prefix == "GER") {
      if (TBranchRecord* record = cursor.Current()) record->Side = SideOf(attrib.CurrentValue);
      continue;
    }
    // A corner size that is no integer counts as none rather than ending the scan.
    if (prefix == "GET" && attrib.CurrentValue == "ANGO")
      scan.AngleLength = IntegerOf(ValueAt(tables, n + 3)).value_or(0);
    if (TBranchRecord* record = cursor.Current()) record->Members.push_back(std::to_string(n));
  }
}

}  // namespace zo
