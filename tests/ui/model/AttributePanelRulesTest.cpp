// The attribute panel's rules on small hand-made descriptors: where each
// attribute goes (groups, pages, subsections, hidden attributes, the frame's
// limits), what a list, a measure and a page node show after a
// re-evaluation, and how module lists are read.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/LdsLookups.h"
#include "tests/ui/model/fuzz/DocumentFixture.h"
#include "ui/model/AttributePanelPlan.h"
#include "ui/model/AttributeRefill.h"

namespace zo {
namespace {

using K = TAttribControlKind;

// Checks how a table of attributes becomes the panel: where each control goes, what lists,
// measures and page nodes show, and how module lists and limits are turned into text. Each fixture
// test builds its own table with Add, whose call order is itself test data, since the group starts
// and ends around an attribute decide its place. The tests then change values or flags in the
// table directly and ask the rule functions again. For the side rules, FillListAttribute writes
// the side flags that MeasureEnabled reads, so the list has to be filled before the measure is
// asked.
class AttributePanelRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LdsAllocTables(engine_));
    TLdsTables& tables = engine_.Tables();
    // Attributes and values are numbered from 1, so the first Add of a test returns 1.
    tables.Counts.NextAttrib = 1;
    tables.Counts.NextValue = 1;
    tables.Header.Name = "FIX";
  }

  // Returns the number of the new attribute, read from the counter before the fixture call moves
  // it on. The defaults suit group starts and ends, whose values mostly do not matter here.
  int Add(const std::string& name, TLdsAttribKind kind, const std::vector<std::string>& values = {"DUMMY"},
          const std::string& current = "", std::int32_t flags = 0) {
    const int a = engine_.Tables().Counts.NextAttrib;
    test::AddFixtureAttrib(engine_.Tables(), name, kind, values, current);
    engine_.Tables().Attrib(a).Flags = flags;
    engine_.Tables().Attrib(a).Description = name;
    return a;
  }
  // Takes value numbers counted from 1, while the flags count from 0: value 4 sets flag 3. A 0
  // would index far outside the flags.
  void Allow(int a, std::initializer_list<int> values) {
    for (int v : values) engine_.Tables().AttribState(a).AllowedFlags[static_cast<std::size_t>(v - 1)] = true;
  }

  TConfigEngine engine_;
};

// One record of the expected plan. A group or page of -1 means the attribute has no such place,
// and Top is the offset of the control within its page.
struct TExpected {
  int Attribute;
  K Kind;
  int Group;
  int Page;
  int Top;
};

// Nesting depth tells the starts apart: G1 at the first level is a group, P1 at the second a page,
// SUB at the third a subsection without a control of its own, whose content stays on the page
// around it.
TEST_F(AttributePanelRulesTest, PlansGroupsPagesSubsectionsAndHiddenAttributes) {
  Add("PRIMA", kAttribListino);                                      // 1: before every group
  Add("G1", kAttribGroupStart);                                      // 2
  Add("LINEA", kAttribListino, {"A"}, "A", kFlagImageCombo);         // 3: in the group, no page open
  Add("NASCOSTO", kAttribListino, {"A"}, "A", kFlagHidden);          // 4
  Add("P1", kAttribGroupStart);                                      // 5
  Add("LUNGHEZZA", kAttribMisura, {"0"}, "10");                      // 6
  Add("SUB", kAttribGroupStart);                                     // 7: a subsection
  Add("NOTA", kAttribTesto, {"x"}, "x");                             // 8
  Add("SUB_END", kAttribGroupEnd);                                   // 9
  Add("P1_END", kAttribGroupEnd);                                    // 10
  Add("P2", kAttribGroupStart);                                      // 11
  Add("MODINI", kAttribTesto, {"x"}, "10W-10", kFlagModuleList);     // 12
  Add("P2_END", kAttribGroupEnd);                                    // 13
  Add("G1_END", kAttribGroupEnd);                                    // 14
  Add("STRAY_END", kAttribGroupEnd);                                 // 15: closes nothing
  Add("G2", kAttribGroupStart);                                      // 16
  Add("ALTRO", kAttribListino, {"A"}, "A");                          // 17
  // LINEA comes before any page and takes page 0, which P1 then shares, so LUNGHEZZA begins at 60
  // below it and NOTA at 100, 40 further down. The hidden attribute 4 takes no room. Ends that
  // close something (9, 10, 13, 14) get no record, while the stray end 15 gets an empty one and
  // does not upset the group that follows.
  const std::vector<TExpected> expected{
      {1, K::None, -1, -1, 0},      {2, K::Group, 0, -1, 0},     {3, K::ImageCombo, 0, 0, 0},
      {4, K::None, -1, -1, 0},      {5, K::Page, 0, 0, 0},       {6, K::Numeric, 0, 0, 60},
      {7, K::None, -1, -1, 0},      {8, K::Text, 0, 0, 100},     {11, K::Page, 0, 1, 0},
      {12, K::CheckList, 0, 1, 0},  {15, K::None, -1, -1, 0},    {16, K::Group, 1, -1, 0},
      {17, K::Combo, 1, 0, 0}};
  const std::vector<TAttribControlPlan> plan = PlanAttributePanel(engine_.Tables());
  // Must stop the test on a mismatch, as the loop indexes both lists by the same k.
  ASSERT_EQ(plan.size(), expected.size());
  for (std::size_t k = 0; k < plan.size(); ++k) {
    SCOPED_TRACE(expected[k].Attribute);
    EXPECT_EQ(plan[k].Attribute, expected[k].Attribute);
    EXPECT_EQ(plan[k].Kind, expected[k].Kind);
    EXPECT_EQ(plan[k].Group, expected[k].Group);
    EXPECT_EQ(plan[k].Page, expected[k].Page);
    EXPECT_EQ(plan[k].Top, expected[k].Top);
  }
}

// The frame has five groups of nine pages, numbered from 0, so the last place is group 4, page 8.
// What goes beyond is kept there instead of being dropped.
TEST_F(AttributePanelRulesTest, GroupsAndPagesBeyondTheFrameGoOnTheLastPage) {
  // Six groups; the second with ten pages where it has nine.
  for (int g = 1; g <= 6; ++g) {
    Add("G" + std::to_string(g), kAttribGroupStart);
    const int pages = g == 2 ? 10 : 1;
    for (int p = 1; p <= pages; ++p) {
      Add("P" + std::to_string(g) + "_" + std::to_string(p), kAttribGroupStart);
      Add("A" + std::to_string(g) + "_" + std::to_string(p), kAttribListino, {"A"}, "A");
      Add("E", kAttribGroupEnd);
    }
    Add("E", kAttribGroupEnd);
  }
  const std::vector<TAttribControlPlan> plan = PlanAttributePanel(engine_.Tables());
  // The fallback is -9 because -1 is a value that a real record can hold.
  const auto placeOf = [&](const std::string& name) {
    const int a = FindAttrib(engine_.Tables(), name);
    for (const TAttribControlPlan& record : plan)
      if (record.Attribute == a) return std::pair(record.Group, record.Page);
    return std::pair(-9, -9);
  };
  EXPECT_EQ(placeOf("A2_9"), std::pair(1, 8));
  // The tenth page of a group falls back to the ninth of the same group.
  EXPECT_EQ(placeOf("A2_10"), std::pair(1, 8));
  EXPECT_EQ(placeOf("A5_1"), std::pair(4, 0));
  // The sixth group goes to page 8 of the fifth, not to page 0 where A5_1 stands, and its page
  // node goes with it.
  EXPECT_EQ(placeOf("A6_1"), std::pair(4, 8));
  EXPECT_EQ(placeOf("P6_1"), std::pair(4, 8));
  // The page beyond holds its control below the one already there.
  const int beyond = FindAttrib(engine_.Tables(), "A2_10");
  const auto record = std::find_if(plan.begin(), plan.end(), [&](const auto& r) { return r.Attribute == beyond; });
  ASSERT_NE(record, plan.end());
  // A2_9 already stands at 0 on this page and a plain list takes 40, so A2_10 starts at 40 instead
  // of covering it.
  EXPECT_EQ(record->Top, 40);
}

// Without kFlagOnlyAllowed the values not allowed stay in the list, marked as such; with it they
// are left out.
TEST_F(AttributePanelRulesTest, ListShowsAllowedValuesAndSilversTheOthers) {
  const int open = Add("OPEN", kAttribListino, {"A", "DUMMY", "", "NONE", "B"}, "B");
  const int only = Add("ONLY", kAttribListino, {"A", "B", "C"}, "C", kFlagOnlyAllowed);
  const int na = Add("NA", kAttribListino, {"A"}, "N_A");
  const int none = Add("EMPTY", kAttribListino, {}, "");
  Allow(open, {1, 4});
  Allow(only, {1, 3});
  TSideSections sides{};
  const std::optional<TListFill> all = FillListAttribute(engine_, open, sides);
  ASSERT_TRUE(all);
  // Of the five values, DUMMY and the empty one are dropped. B is third in the list but keeps its
  // table number 5, so Selected (a list position, 2) and ValueIndex must not be mixed up.
  ASSERT_EQ(all->Items.size(), 3U);
  EXPECT_EQ(all->Items[0].Text, "A");
  EXPECT_TRUE(all->Items[0].Allowed);
  EXPECT_EQ(all->Items[1].Text, " ");  // NONE
  EXPECT_EQ(all->Items[2].ValueIndex, 5);
  EXPECT_FALSE(all->Items[2].Allowed);
  // The current value stays selected although it is not allowed.
  EXPECT_EQ(all->Selected, 2);
  EXPECT_TRUE(all->Enabled);

  const std::optional<TListFill> allowed = FillListAttribute(engine_, only, sides);
  ASSERT_TRUE(allowed);
  ASSERT_EQ(allowed->Items.size(), 2U);
  EXPECT_EQ(allowed->Items[1].ValueIndex, 3);
  // Only A and C remain, so the current C is at position 1 while its value number is 3.
  EXPECT_EQ(allowed->Selected, 1);

  // A current value of N_A still gives a list, but a disabled one; an attribute without values
  // gives no list at all.
  EXPECT_FALSE(FillListAttribute(engine_, na, sides)->Enabled);
  EXPECT_FALSE(FillListAttribute(engine_, none, sides));
}

// Side 3 has its flag at sides[2]. The side number comes from the name BINARIO_3, as the attribute
// itself is number 1.
TEST_F(AttributePanelRulesTest, SideSectionsEnableTheMeasuresThatNameTheirSide) {
  const int b3 = Add("BINARIO_3", kAttribListino, {"0", "2"}, "0");
  Add("TIPO", kAttribListino, {"ANGO", "DRITTO"}, "DRITTO");
  Add("LATO", kAttribListino, {"3", "X"}, "3");
  const int measure = Add("L3", kAttribMisura, {"0"}, "500");
  TSideSections sides{};
  FillListAttribute(engine_, b3, sides);
  EXPECT_FALSE(sides[2]);
  EXPECT_EQ(MeasureEnabled(engine_.Tables(), measure, sides), false);
  // A count of 2 instead of 0 switches the side on, and the measure with it, but only once the
  // list is filled again.
  engine_.Tables().Attrib(b3).CurrentValue = "2";
  EXPECT_EQ(FillListAttribute(engine_, b3, sides)->Caption, "Numero tratti emergenza lato 3");
  EXPECT_TRUE(sides[2]);
  EXPECT_EQ(MeasureEnabled(engine_.Tables(), measure, sides), true);
  engine_.Tables().Attrib(measure - 1).CurrentValue = "X";  // names no side
  // Cleared by hand, so that the measure can only be enabled because LATO names no side, not
  // through the flag left from before.
  sides[2] = false;
  EXPECT_EQ(MeasureEnabled(engine_.Tables(), measure, sides), true);
  // ANGO in TIPO disables the measure even though LATO names no side.
  engine_.Tables().Attrib(measure - 2).CurrentValue = "ANGO";
  EXPECT_EQ(MeasureEnabled(engine_.Tables(), measure, sides), false);
  // Attribute 2 is the list TIPO: the answer is empty, which is not the same as disabled.
  EXPECT_EQ(MeasureEnabled(engine_.Tables(), 2, sides), std::nullopt);

  Add("LINEA", kAttribListino, {"VA30"}, "VA30");
  Add("TIPOLAMP", kAttribListino, {"LED"}, "LED");
  // With VA30 and LED in the table the same list gets another caption, although both were added
  // after it.
  EXPECT_EQ(FillListAttribute(engine_, b3, sides)->Caption, "N. tratti High Contrast lato 3");
}

// Each word is an item and a length, split at the first dash. Reading ends at a word with an empty
// item, and after a word that lacks its length; an item met twice is listed once.
TEST(AttributeRefillTest, ModuleWordsStopWhereTheValueEnds) {
  struct TCase {
    const char* Value;
    std::vector<std::string> Items;
  };
  const std::vector<TCase> cases{
      {"10W-10 20W-20 10W-10", {"10W", "20W"}},
      {"-none-", {}},
      {"10W-10 -none- 20W-20", {"10W"}},
      {"10W- 20W-20", {"10W"}},      // nothing after the dash: the last word
      {"10W 20W-20", {"10W"}},       // no dash at all: the same
      {"-10 20W-20", {}},            // an empty item ends the list
      {"", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ModuleItemsOf(c.Value), c.Items) << c.Value;
  const std::vector<TModuleWord> words = ParseModuleWords("10W-10 20W-2-0");
  ASSERT_EQ(words.size(), 2U);
  EXPECT_EQ(words[1].Item, "20W");
  // Only the first dash separates, so the rest of the word, dash included, is the length.
  EXPECT_EQ(words[1].Length, "2-0");
}

// The label rounds to whole numbers, 559.6 to 560, while the plain limit keeps up to two decimals
// without trailing zeros. A tiny negative must come out as 0, without a minus sign.
TEST(AttributeRefillTest, LimitTexts) {
  EXPECT_EQ(MeasureLimitLabel("min:", 559.6), "min:560");
  EXPECT_EQ(MeasureLimitLabel("max:", 5600), "max:5600");
  EXPECT_EQ(FormatMeasureLimit(560), "560");
  EXPECT_EQ(FormatMeasureLimit(0.5), "0.5");
  EXPECT_EQ(FormatMeasureLimit(12.345), "12.35");
  EXPECT_EQ(FormatMeasureLimit(-0.001), "0");
}

// The third argument is the chosen side. The value 2 of the GER_ attribute hides the page for side
// 1 and shows it for side 2, while 0 and -1 filter nothing. Branch is written only on a match, so
// it is still 0 after the hidden case.
TEST_F(AttributePanelRulesTest, PageNodesFollowTheirValueTheCheckAndTheChosenSide) {
  const int page = Add("PAGE", kAttribGroupStart, {"DUMMY"}, "DUMMY");
  Add("X", kAttribListino, {"A"}, "A");
  const int ger = Add("GER_ 3", kAttribListino, {"1", "2"}, "2");
  int branch = 0;
  EXPECT_EQ(PageNodeState(engine_.Tables(), page, 0, branch), TPageNodeState::Normal);
  EXPECT_EQ(PageNodeState(engine_.Tables(), page, 1, branch), TPageNodeState::Hidden);
  EXPECT_EQ(branch, 0);
  EXPECT_EQ(PageNodeState(engine_.Tables(), page, 2, branch), TPageNodeState::Normal);
  EXPECT_EQ(branch, 3);
  engine_.Tables().Attrib(page).CheckResult = 6;
  EXPECT_EQ(PageNodeState(engine_.Tables(), page, -1, branch), TPageNodeState::Marked);
  engine_.Tables().Attrib(ger).CurrentValue = "N_A";  // no branch: no side filter
  EXPECT_EQ(PageNodeState(engine_.Tables(), page, 1, branch), TPageNodeState::Marked);
  // N_A on the page itself outranks the check result: the node is hidden although it would
  // otherwise be marked.
  engine_.Tables().Attrib(page).CurrentValue = "N_A";
  EXPECT_EQ(PageNodeState(engine_.Tables(), page, 0, branch), TPageNodeState::Hidden);
}

}  // namespace
}  // namespace zo
