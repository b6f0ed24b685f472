// The notes and code-list rows of the system sheet, from summaries and part
// lists made up for each case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CatalogueTables.h"
#include "export/gui/SheetContent.h"

namespace zo {
namespace {

using TLines = std::vector<std::string>;

// A table of summaries runs through SplitSummaryNotes. The first two lines are dropped, runs of
// dots are removed ("a...b" becomes "ab"), and lines go to the left column until the notes line,
// which itself opens the right one.
TEST(SplitSummaryNotesTest, LinesFromTheThirdSplitAtNotesAndStopAtTheEnd) {
  struct TCase {
    const char* Name;
    TLines Summary, Left, Right;
  };
  const std::vector<TCase> cases = {
      {"two lines or fewer", {"Title", "Aggregate"}, {}, {}},
      {"no notes line", {"T", "A", "one...", "two"}, {"one", "two"}, {}},
      {"the notes line opens the right column",
       {"T", "A", "one", "Notes: a...b", "three"},
       {"one"},
       {"Notes: ab", "three"}},
      {"the end line and every line after it are left out",
       {"T", "A", "one", "Notes", "two", "End of configuration", "after"},
       {"one"},
       {"Notes", "two"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both lists start with an old entry, so a function that appended without clearing them would
    // fail in each case.
    TLines left = {"stale"}, right = {"stale"};
    SplitSummaryNotes(c.Summary, "Notes", "End of configuration", left, right);
    EXPECT_EQ(left, c.Left);
    EXPECT_EQ(right, c.Right);
  }
}

// Makes a part with just the fields these rows use. The branch number goes into Holder2 and the
// holder's name into Holder1.
Lds_partlist_item Part(std::string code, std::string colour, std::string lamp, double quantity, std::int32_t branch,
                       std::string holder = "") {
  Lds_partlist_item part;
  part.Code = std::move(code);
  part.Color = std::move(colour);
  part.Lamp = std::move(lamp);
  part.Qty = quantity;
  part.Holder2 = branch;
  part.Holder1 = std::move(holder);
  return part;
}

TEST(CodeListRowsTest, BranchesCodesColoursLampsAndQuantities) {
  // With empty tables no description can be found, so the expected descriptions are empty.
  const TCatalogueTables noTables;
  const TPartList parts = {Part("ZP50", "084", "", 2, 0),          Part("ZT50", "", "", 1.5, 1, "H1"),
                           Part("ZB50", "X29", "", 2.5, 1),        Part("", "", "LED840", 3, 2),
                           Part("ZO50", "", "", 4, 2)};
  const std::vector<TSheetRow> byBranch = CodeListRows(parts, noTables, "/nowhere/", 2, true, "Branch");
  // A heading comes before the first part of each branch, except branch 0. A code is followed by a
  // dot and its colour, if any, then a space and the holder. Halves round up: 1.5 gives 2 and 2.5
  // gives 3, where rounding to even would give 2.
  const std::vector<TSheetRow> expected = {
      {TSheetRowKind::Item, "ZP50.084 ", "", "2"},    {TSheetRowKind::Heading, "Branch 1", "", ""},
      {TSheetRowKind::Item, "ZT50 H1", "", "2"},      {TSheetRowKind::Item, "ZB50.X29 ", "", "3"},
      {TSheetRowKind::Heading, "Branch 2", "", ""},   {TSheetRowKind::Item, "LED840 ", "", "3"},
      {TSheetRowKind::Item, "ZO50 ", "", "4"}};
  EXPECT_EQ(byBranch, expected);

  const std::vector<TSheetRow> global = CodeListRows(parts, noTables, "/nowhere/", 2, false, "Branch");
  // The same five parts gave seven rows by branch, two of them headings. The size is asserted
  // because the next lines index the rows.
  ASSERT_EQ(global.size(), parts.size()) << "no headings in the overall list";
  EXPECT_EQ(global[0].Code, "ZP50 ") << "the overall list shows no colour";
  EXPECT_EQ(global[3].Code, "LED840 ") << "a lamp line is listed under its lamp";
}

}  // namespace
}  // namespace zo
