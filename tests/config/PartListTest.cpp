// The part list: lines merged by key with and without holders, the lamp
// lines, the composed codes that order them, and inserts filled by their
// ON_INSERT_DRAW rules. Expected lines are written from the key and code
// rules: part "code.colour-lamp[-holder2]", lamp "lamp[-holder2]".

#include "config/PartList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfSetsFixture.h"
#include "DescriptorBuilder.h"
#include "config/CompositionScan.h"
#include "config/ConfRuleHooks.h"
#include "config/DMConf.h"
#include "config/LdsInserts.h"

namespace zo {
namespace {

struct TLine {
  std::string ComposedCode, Code, Color, Lamp, Holder1;
  double Qty;
  std::int32_t InsertNumber;

  friend bool operator==(const TLine&, const TLine&) = default;
  friend std::ostream& operator<<(std::ostream& out, const TLine& l) {
    return out << l.ComposedCode << " " << l.Code << "/" << l.Color << "/" << l.Lamp << "/" << l.Holder1 << " x"
               << l.Qty << " #" << l.InsertNumber;
  }
};

std::vector<TLine> Lines(const TPartList& list) {
  std::vector<TLine> lines;
  for (const Lds_partlist_item& item : list)
    lines.push_back({item.ComposedCode, item.Code, item.Color, item.Lamp, item.Holder1, item.Qty, item.InsertNumber});
  return lines;
}

class PartList : public ::testing::Test {
 protected:
  PartList() {
    // Three inserts of one part on branches 1, 2, 1; a cap without lamp; a
    // lamp holder without code; an inactive part; an active one without data.
    Part("BODY1", "ZO10", "004", "T5", 1.0, "H1", 1);
    Part("BODY2", "ZO10", "004", "T5", 2.0, "H2", 2);
    Part("BODY3", "ZO10", "004", "T5", 1.5, "H3", 1);
    Part("CAP", "CP01", "", "", 2.0, "", 1);
    Part("HOLDER", "", "085", "LD1", 1.0, "", 2);
    T().Insert(Part("OFF", "XX01", "", "T5", 1.0, "", 1)).Active = 0;
    Part("EMPTY", "", "", "", 1.0, "", 1);
    // Two sources each on the first two inserts, one on the holder, one on
    // the inactive part.
    for (const int insert : {1, 1, 2, 2, 5, 6}) T().Source(T().Counts.NextSource++).InsertIndex = insert;
    T().Insert(6).CondCount = 1;  // its condition fails: the source is not carried
    T().Insert(6).CondSet = InsertCondition();
    engine_.LampCountForProduct = [this](std::string_view code, std::string_view lamp) {
      ++lampQueries_;
      return code == "ZO10" && lamp == "T5" ? 3 : 1;
    };
  }
  TLdsTables& T() { return engine_.Tables(); }
  int Part(const char* name, const char* code, const char* color, const char* lamp, double qty, const char* holder1,
           std::int32_t holder2) {
    const int i = build_.Insert(name);
    TLdsInsert& insert = T().Insert(i);
    insert.Code = code;
    insert.Color = color;
    insert.Lamp = lamp;
    insert.Qty = qty;
    insert.Holder1 = holder1;
    insert.Holder2 = holder2;
    insert.Active = 1;
    return i;
  }
  int InsertCondition() {
    const int attrib = build_.Attrib("SWITCH", {"OFF"});
    const int set = T().Counts.NextInsertCond++;
    T().InsertCond(set).Conds[0] = {attrib, "ON"};
    return set;
  }

  test::AllocatedEngine engine_;
  test::DescriptorBuilder build_{engine_};
  TPartList list_;
  int lampQueries_ = 0;
};

TEST_F(PartList, MergedOverTheWholeComposition) {
  list_.resize(3);  // replaced, not added to
  EXPECT_TRUE(BuildPartList(engine_, list_, false));
  const std::vector<TLine> expected = {
      {"0000085LD1", "", "085", "LD1", "", 1.0, 5},
      {"RRRR000CP010000000", "CP01", "", "", "", 2.0, 4},
      {"ZO10004T5", "ZO10", "004", "T5", "H1", 4.5, 1},  // 1 + 2 + 1.5; the first insert's holder
      {"ZZZZ000LD1", "", "085", "LD1", "", 1.0, 5},       // 1 lamp x 1 source
      {"ZZZZ000T5", "", "004", "T5", "", 12.0, 1},        // 3 lamps x (2 + 2 + 0) sources
  };
  EXPECT_EQ(Lines(list_), expected);
  EXPECT_EQ(lampQueries_, 2);  // ZO10 with T5 once for its three inserts, and the holder's lamp
  EXPECT_EQ(list_[2].Key, "ZO10.004-T5");
  EXPECT_EQ(list_[4].Key, "T5");
  EXPECT_EQ(list_[0].Text, "");
}

TEST_F(PartList, ByBranchWithHolders) {
  EXPECT_TRUE(BuildPartList(engine_, list_, true));
  const std::vector<TLine> expected = {
      // The last insert's Holder1 is in the composed code, the first one's on the line.
      {"001H3ZO10004T5", "ZO10", "004", "T5", "H1", 2.5, 1},
      {"001RRRR000CP010000000", "CP01", "", "", "", 2.0, 4},
      {"001ZZZZ000T5", "", "004", "T5", "", 6.0, 1},  // the third insert adds no source
      {"0020000085LD1", "", "085", "LD1", "", 1.0, 5},
      {"002H2ZO10004T5", "ZO10", "004", "T5", "H2", 2.0, 2},
      {"002ZZZZ000LD1", "", "085", "LD1", "", 1.0, 5},
      {"002ZZZZ000T5", "", "004", "T5", "", 6.0, 2},
  };
  EXPECT_EQ(Lines(list_), expected);
  EXPECT_EQ(list_[0].Key, "ZO10.004-T5-1");
  EXPECT_EQ(list_[2].Key, "T5-1");
  EXPECT_EQ(list_[4].Holder2, 2);

  T().Insert(4).Holder2 = -5;
  BuildPartList(engine_, list_, true);
  EXPECT_EQ(list_[0].ComposedCode, "-005RRRR000CP010000000");
}

TEST_F(PartList, LampLinesUnlessTheLampTypeIsLed) {
  struct TCase {
    const char* LampType;
    std::size_t Lines;
  };
  for (const TCase& c : {TCase{"LED", 3}, TCase{"led", 5}, TCase{"", 5}}) {
    engine_.Composition.LampType = c.LampType;
    BuildPartList(engine_, list_, false);
    EXPECT_EQ(list_.size(), c.Lines) << c.LampType;
  }
  // Unbound, the lamp count is one per product.
  engine_.LampCountForProduct = nullptr;
  engine_.Composition.LampType.clear();
  BuildPartList(engine_, list_, false);
  EXPECT_EQ(list_.back().Qty, 4.0);
}

TEST_F(PartList, AFullInsertTable) {
  for (int i = T().Counts.NextInsert; i <= kLdsMaxInserts; ++i) {
    const std::string n = std::to_string(i);
    Part("P", ("P" + n).c_str(), "", ("L" + n).c_str(), 1.0, "", 0);
  }
  EXPECT_TRUE(BuildPartList(engine_, list_, true));
  EXPECT_EQ(list_.size(), 7U + 2 * (kLdsMaxInserts - 7));
  EXPECT_EQ(list_.back().ComposedCode, "002ZZZZ000T5");
}

TEST_F(PartList, EmptyWithoutActivePartData) {
  for (int i = 1; i <= 5; ++i) T().Insert(i).Active = 0;
  list_.resize(2);
  EXPECT_FALSE(BuildPartList(engine_, list_, true));
  EXPECT_TRUE(list_.empty());
}

TEST_F(PartList, NewLinesFromInserts) {
  const Lds_partlist_item item = NewPartListItem(T(), 3);
  EXPECT_EQ(item.Code, "ZO10");
  EXPECT_EQ(item.Holder1, "H3");
  EXPECT_EQ(item.Qty, 1.5);
  EXPECT_EQ(item.Key, "");
  const Lds_partlist_item none = NewPartListItem(T(), -4);
  EXPECT_EQ(none.Code, "");
  EXPECT_EQ(none.Qty, 0.0);
  EXPECT_EQ(none.InsertNumber, -4);
  EXPECT_THROW(NewPartListItem(T(), kLdsMaxInserts + 1), ELdsRangeError);
  Lds_partlist_item a, b;
  a.ComposedCode = "Z";
  b.ComposedCode = "a";  // by code unit: capitals first
  EXPECT_EQ(ComparePartListItems(a, b), -1);
  EXPECT_EQ(ComparePartListItems(b, a), 1);
  EXPECT_EQ(ComparePartListItems(a, a), 0);
}

// The part data come from the inserts' ON_INSERT_DRAW rules, run by the
// activity test of the scene rebuild.
class PartListRules : public test::ConfSetsFixture {
 protected:
  PartListRules() {
    engine.InstallHooks(&hooks);
    engine.Tables().Header.Name = "LUM";
    engine.Tables().Header.RuleBased = 1;
    build.Attrib("LAMP", {"T5", "T8"}, kAttribSorgente);
    for (const char* name : {"BODY", "END", "SPOT"}) {
      build.Insert(name);
      Row("LUM", "ON_INSERT_ONLYIF", name, "F_ON\r\n");
    }
    Formula("F_ON", "T");
    for (const int insert : {1, 1, 3}) engine.Tables().Source(engine.Tables().Counts.NextSource++).InsertIndex = insert;
  }
  void Draw(const std::string& insert, const std::string& keys) {
    Row("LUM", "ON_INSERT_DRAW", insert, "F_" + insert + "\r\n");
    Formula("F_" + insert, keys);
  }
  void Rebuild() {
    ASSERT_TRUE(conf.OpenTables(layer));
    hooks.BindRuleHooks(engine);
    for (int i = 1; i < engine.Tables().Counts.NextInsert; ++i) IsInsertActive(engine, i);
  }

  TDMConf conf;
  TConfRuleHooks hooks{conf};
  test::AllocatedEngine engine;
  test::DescriptorBuilder build{engine};
  TPartList list;
};

TEST_F(PartListRules, PartDataFromTheDrawRules) {
  Draw("BODY", "'((CODE \"ZO10\") (LAMP LAMP) (COLOR \"004\") (QTY 2) (HOLDER2 1))");
  Draw("END", "'((CODE \"EN01\") (QTY \"many\"))");  // no number: no quantity
  Draw("SPOT", "'((CODE \"EN01\") (QTY 1.25) (HOLDER2 3))");
  Rebuild();
  ASSERT_TRUE(BuildPartList(engine, list, false));
  const std::vector<TLine> expected = {
      {"RRRR000EN010000000", "EN01", "", "", "", 1.25, 2},
      {"ZO10004T5", "ZO10", "004", "T5", "", 2.0, 1},
      {"ZZZZ000T5", "", "004", "T5", "", 2.0, 1},  // one lamp on each of the body's two sources
  };
  EXPECT_EQ(Lines(list), expected);
  ASSERT_TRUE(BuildPartList(engine, list, true));
  EXPECT_EQ(list.size(), 4U);
  EXPECT_EQ(list[0].ComposedCode, "000RRRR000EN010000000");
  EXPECT_EQ(list[3].ComposedCode, "003RRRR000EN010000000");
}

TEST_F(PartListRules, TheScannedLampTypeDecidesTheLampLines) {
  Draw("BODY", "'((CODE \"ZO10\") (LAMP LAMP))");
  build.Attrib("TIPOLAMP", {"LED", "FLUO"});
  Rebuild();
  ScanCompositionAttributes(engine);
  ASSERT_TRUE(BuildPartList(engine, list, false));
  EXPECT_EQ(list.size(), 1U);
  engine.Tables().Attrib(2).CurrentValue = "FLUO";
  ScanCompositionAttributes(engine);
  ASSERT_TRUE(BuildPartList(engine, list, false));
  ASSERT_EQ(list.size(), 2U);
  EXPECT_EQ(list[1].ComposedCode, "ZZZZ000T5");
}

}  // namespace
}  // namespace zo
