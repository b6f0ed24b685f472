// Values given in the attribute panel on a small hand-made descriptor: the
// refusals of a measure and their messages, what is stored and what is not,
// and the module lists' checks with the exclusions they leave the engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RecordingUserInterface.h"
#include "config/LdsLookups.h"
#include "config/ModuleFilter.h"
#include "tests/ui/model/fuzz/DocumentFixture.h"
#include "ui/model/AttributeValueEntry.h"
#include "ui/model/SidePanelRules.h"

namespace zo {
namespace {

// Each test gets a fresh engine with the fixture descriptor, in which LUNGHEZZA becomes a measure
// limited to 560..5600.5 and MODINT is added as a second module attribute beside MODINI.
class AttributeValueEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Everything after this writes to the tables. A fatal failure in SetUp makes gtest skip the
    // test body, so no test runs on missing tables.
    ASSERT_TRUE(LdsAllocTables(engine_));
    test::LoadFixtureDescriptor(engine_);
    TLdsTables& tables = engine_.Tables();
    measure_ = FindAttrib(tables, "LUNGHEZZA");
    tables.Attrib(measure_).MinValue = 560;
    // The fraction shows that limits need not be whole although entries must be: 5600 is taken,
    // 5601 is refused, and the message prints 5600.5 unrounded.
    tables.Attrib(measure_).MaxValue = 5600.5;
    tables.Attrib(measure_).ValueCount = 1;
    test::AddFixtureAttrib(tables, "MODINT", kAttribTesto, {}, "30W-30 40W-40");
    // Texts are replaced by their numbers, so an expected message such as "T12851: 559 T204010
    // 560" pins which texts are joined, whatever the language.
    engine_.TextById = [](std::int32_t n) { return "T" + std::to_string(n); };
    // The filter is shared state outside the engine. It is reset before and after each test so
    // that no module choice carries over into another.
    ModuleFilter() = TModuleFilter();
  }
  void TearDown() override { ModuleFilter() = TModuleFilter(); }

  // Looks the attribute up by name on each call, so it reads the value as it stands after any
  // evaluation.
  std::string Current(const std::string& name) {
    return engine_.Tables().Attrib(FindAttrib(engine_.Tables(), name)).CurrentValue;
  }

  TConfigEngine engine_;
  TModuleCheckLists modules_;
  test::RecordingUserInterface ui_;
  // Index in the attribute table. SetUp replaces the 0, which ApplyAttributeValue refuses as an
  // attribute.
  int measure_ = 0;
};

TEST_F(AttributeValueEntryTest, MeasureTextsAreCheckedAgainstTheLimits) {
  struct TCase {
    const char* Typed;
    std::optional<std::string> Message;
  };
  // A refusal is the typed text followed by a reason. Only a whole number reaches the limit texts
  // T204010 and T204011. 1120.5 and 1.1e3 lie within the limits, yet get T70010 for their form.
  // 99999999999, too large for 32 bits, gets it too and not the text for the maximum. The empty
  // entry leaves two spaces in a row.
  const std::vector<TCase> cases{
      {"560", std::nullopt},
      {"5600", std::nullopt},
      {"559", "T12851: 559 T204010 560"},
      {"5601", "T12851: 5601 T204011 5600.5"},
      {"abc", "T12851: abc T70010"},
      {"", "T12851:  T70010"},
      {"1120.5", "T12851: 1120.5 T70010"},  // a decimal is no whole number
      {"1.1e3", "T12851: 1.1e3 T70010"},
      {"99999999999", "T12851: 99999999999 T70010"},
  };
  for (const TCase& c : cases) EXPECT_EQ(CheckMeasureEntry(engine_, measure_, c.Typed), c.Message) << c.Typed;
}

TEST_F(AttributeValueEntryTest, StoresOnlyWhatTheAttributeTakes) {
  // The result tells whether a value was stored, so an entry equal to the current 1120 gives false
  // just as a refused one does.
  EXPECT_FALSE(ApplyAttributeValue(engine_, measure_, 1, "1120"));  // unchanged
  EXPECT_FALSE(ApplyAttributeValue(engine_, measure_, 1, "100"));   // below the minimum
  EXPECT_FALSE(ApplyAttributeValue(engine_, measure_, 1, "1120.5"));
  EXPECT_EQ(Current("LUNGHEZZA"), "1120");
  EXPECT_TRUE(ApplyAttributeValue(engine_, measure_, 1, "2240"));
  EXPECT_EQ(Current("LUNGHEZZA"), "2240");

  const int linea = FindAttrib(engine_.Tables(), "LINEA");
  // For this list the index picks the value and the text is not used: index 2 stores "X<Y".
  EXPECT_TRUE(ApplyAttributeValue(engine_, linea, 2, "ignored"));
  EXPECT_EQ(Current("LINEA"), "X<Y");
  EXPECT_TRUE(ApplyAttributeValue(engine_, linea, 2, ""));  // the same value is stored again
  EXPECT_FALSE(ApplyAttributeValue(engine_, linea, 9, "A&B"));
  EXPECT_FALSE(ApplyAttributeValue(engine_, 0, 1, "A&B"));
  EXPECT_EQ(Current("LINEA"), "X<Y");
  // A blank display text is DUMMY, a value only of a list that has it.
  EXPECT_FALSE(ApplyAttributeValue(engine_, linea, 0, ""));
  EXPECT_EQ(Current("LINEA"), "X<Y");
  // Same call as for LINEA, index 0 and no text, but this list contains DUMMY, so the value
  // changes from S1 to DUMMY.
  test::AddFixtureAttrib(engine_.Tables(), "STAFFA", kAttribListino, {"S1", "DUMMY"}, "S1");
  EXPECT_TRUE(ApplyAttributeValue(engine_, FindAttrib(engine_.Tables(), "STAFFA"), 0, ""));
  EXPECT_EQ(Current("STAFFA"), "DUMMY");
}

// For a structure the text decides, not the index: index 1 with "TPS" is its own value, while
// index 1 with "A&B" is refused.
TEST_F(AttributeValueEntryTest, AStructureTakesOnlyItsValuesAndARefusalIsTold) {
  test::AddFixtureAttrib(engine_.Tables(), "CORPO", kAttribStruttura, {"TPS", "TPC", "NESSUNO"}, "TPS");
  const int body = FindAttrib(engine_.Tables(), "CORPO");
  const int linea = FindAttrib(engine_.Tables(), "LINEA");
  struct TCase {
    const char* What;
    int Attribute;
    std::int32_t Index;
    const char* Text;
    bool Stored;
    const char* Refusal;  // the message told, nullptr for none
  };
  // The cases share one engine and run in order. CORPO moves from TPS to TPC in the second, so the
  // two refusals after it must leave TPC in place.
  const std::vector<TCase> cases{
      {"the structure's current value", body, 1, "TPS", false, nullptr},
      {"another of its values", body, 2, "TPC", true, nullptr},
      {"a text none of its values", body, 0, "free text", false, "T12851: free text T70010"},
      {"a value of another attribute", body, 1, "A&B", false, "T12851: A&B T70010"},
      {"a word for none", body, 3, "NESSUNO", true, nullptr},
      {"a list's display text of no value", linea, 0, "A-B", false, "T12851: A-B T70010"},
  };
  // A check result that only a re-evaluation clears tells whether the engine ran.
  std::int32_t& leftOver = engine_.Tables().Attrib(FindAttrib(engine_.Tables(), "NOTA")).CheckResult;
  for (const TCase& c : cases) {
    ui_.messages.clear();
    // Set again for each case, because a stored value clears it through the evaluation.
    leftOver = 3;
    const std::string before = engine_.Tables().Attrib(c.Attribute).CurrentValue;
    EXPECT_EQ(ApplyAttributeValue(engine_, c.Attribute, c.Index, c.Text), c.Stored) << c.What;
    // Comparing with the text works because each stored case gives the value itself as its text.
    EXPECT_EQ(engine_.Tables().Attrib(c.Attribute).CurrentValue, c.Stored ? c.Text : before) << c.What;
    EXPECT_EQ(leftOver != 3, c.Stored) << c.What;
    // An unchanged value is the one case that is neither stored nor told; the refusals each give
    // exactly one message.
    EXPECT_EQ(ui_.messages, c.Refusal ? std::vector<std::string>{c.Refusal} : std::vector<std::string>{}) << c.What;
  }
}

TEST_F(AttributeValueEntryTest, ModuleChecksBuildTheExclusions) {
  for (const char* name : {"MODINI", "MODINT"}) {
    const TLdsAttrib& attrib = engine_.Tables().Attrib(FindAttrib(engine_.Tables(), name));
    ASSERT_TRUE(RefillModuleList(modules_, attrib, false));
  }
  // With the last argument true and the value unchanged there is nothing to refill, so the result
  // is empty and the checks made so far stay.
  EXPECT_FALSE(RefillModuleList(modules_, engine_.Tables().Attrib(FindAttrib(engine_.Tables(), "MODINI")), true));
  ASSERT_EQ(modules_.Ini.Items.size(), 2U);

  // 20W unchecked while both lists keep a checked module: its length is left out.
  EXPECT_EQ(ApplyModuleChecks(engine_, modules_, "MODINI", {{"10W", true}, {"20W", false}}, false),
            TModuleClick::Evaluated);
  EXPECT_TRUE(ModuleFilter().ModuleChoiceActive);
  // The exclusion holds the length that belongs to the module, here "b" for 20W, not the caption
  // shown in the list.
  EXPECT_EQ(ModuleFilter().ExcludedModulesIni, std::vector<std::string>{"b"});
  EXPECT_TRUE(ui_.messages.empty());

  // The last checked module of MODINI goes: told, the choice no longer applies.
  EXPECT_EQ(ApplyModuleChecks(engine_, modules_, "MODINI", {{"10W", false}, {"20W", false}}, false),
            TModuleClick::Refused);
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"T204120"});
  EXPECT_FALSE(ModuleFilter().ModuleChoiceActive);
  // Both lengths stay listed after the refusal; it is the inactive flag that marks the choice as
  // not applying.
  EXPECT_EQ(ModuleFilter().ExcludedModulesIni, (std::vector<std::string>{"a", "b"}));

  // While a document is applied a click is only noted.
  ui_.messages.clear();
  EXPECT_EQ(ApplyModuleChecks(engine_, modules_, "MODINI", {{"10W", true}, {"20W", true}}, true),
            TModuleClick::Recorded);
  // Recording still updates the filter: the choice is active again and the two exclusions from the
  // refused click are gone.
  EXPECT_TRUE(ModuleFilter().ModuleChoiceActive);
  EXPECT_TRUE(ModuleFilter().ExcludedModulesIni.empty());
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(ApplyModuleChecks(engine_, modules_, "NOSUCH", {}, false), TModuleClick::Ignored);

  // A refill with a changed value starts again from every module checked.
  engine_.Tables().Attrib(FindAttrib(engine_.Tables(), "MODINI")).CurrentValue = "50W-50";
  // The argument is true as in the earlier call that gave nothing; the changed value alone causes
  // the refill. "50W-50" yields the item 50W.
  const auto items = RefillModuleList(modules_, engine_.Tables().Attrib(FindAttrib(engine_.Tables(), "MODINI")), true);
  EXPECT_EQ(items, std::optional(std::vector<std::string>{"50W"}));
  EXPECT_FALSE(ModuleFilter().ModuleChoiceActive);
  EXPECT_EQ(modules_.Ini.SavedValue, "50W-50");
}

TEST(SidePanelRulesTest, ExportCommandsFollowSourcesAndPhotometries) {
  struct TCase {
    const char* What;
    TExportState State;
    bool Enabled;
  };
  // The states are filled by position: redraw pending, configuration error, number of sources, the
  // two counts compared, the photometry's name, and whether it is drawn. A pending redraw disables
  // the commands even without sources. With sources, an undrawn photometry disables them unless
  // both counts are 0 or the name is NONE.
  const std::vector<TCase> cases{
      {"no sources", {false, false, 0, 0, 0, "", false}, true},
      {"no sources, redraw pending", {true, false, 0, 0, 0, "", false}, false},
      {"configuration error", {false, true, 3, 2, 2, "ZD-COS", true}, false},
      {"two of two, drawn", {false, false, 5, 2, 2, "ZD-COS", true}, true},
      {"two of two, not drawn", {false, false, 5, 2, 2, "ZD-COS", false}, false},
      {"none active, none listed", {false, false, 5, 0, 0, "", false}, true},
      {"counts differ, drawn", {false, false, 5, 2, 1, "ZD-COS", true}, true},
      {"counts differ, NONE", {false, false, 5, 2, 1, "NONE", false}, true},
      {"counts differ, not drawn", {false, false, 5, 2, 1, "ZD-COS", false}, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExportCommandsEnabled(c.State), c.Enabled) << c.What;
}

TEST(SidePanelRulesTest, SourcesAreAimedByAnAzimuthAndAnElevation) {
  TConfigEngine engine;
  ASSERT_TRUE(LdsAllocTables(engine));
  TLdsTables& tables = engine.Tables();
  // The Next counters are one past the last entry in use, so these give sources 1 and 2 and angles
  // 1 to 3.
  tables.Counts.NextSource = 3;
  tables.Counts.NextAngle = 4;
  for (int s : {1, 2}) {
    tables.Source(s).InsertIndex = 6 + s;
    tables.Source(s).Active = 1;
  }
  // An angle aims a source when its target equals the source's InsertIndex, 7 or 8 here. Kind 1 is
  // the azimuth and kind 2 the elevation.
  const auto angle = [&](int a, std::uint8_t kind, int insert) {
    tables.Angle(a).Kind = kind;
    tables.Angle(a).Targets[0] = insert;
    tables.Angle(a).ActonCount = 2;  // the next free entry
  };
  angle(1, 1, 7);
  angle(2, 2, 7);
  angle(3, 2, 8);
  int azimuth = 0;
  int elevation = 0;
  EXPECT_TRUE(FindSourceTargets(tables, 1, azimuth, elevation));
  EXPECT_EQ(azimuth, 1);
  EXPECT_EQ(elevation, 2);
  // Insert 8 has only angle 3, an elevation. The result is false, yet both outputs are written: -1
  // for the missing azimuth and 3 for the one found.
  EXPECT_FALSE(FindSourceTargets(tables, 2, azimuth, elevation));
  EXPECT_EQ(azimuth, -1);
  EXPECT_EQ(elevation, 3);
  tables.Source(1).Active = 0;
  EXPECT_FALSE(FindSourceTargets(tables, 1, azimuth, elevation));
  // Source 3 equals NextSource and so is not in use.
  EXPECT_FALSE(FindSourceTargets(tables, 3, azimuth, elevation));
  EXPECT_EQ(ActiveSources(tables), std::vector<int>{2});
}

TEST(SidePanelRulesTest, AngleRowsListTheRangeLowestFirst) {
  TConfigEngine engine;
  ASSERT_TRUE(LdsAllocTables(engine));
  TLdsTables& tables = engine.Tables();
  tables.Counts.NextAngle = 2;
  TLdsAngle& tilt = tables.Angle(1);
  tilt.Description = "Tilt";
  tilt.Kind = 2;
  tilt.Default = 5;
  // The limits are given in reverse on purpose; the row must come out as -10 to 30.
  tilt.RangeMin = 30;
  tilt.RangeMax = -10;
  tilt.ActonCount = 2;
  tilt.Actons[0].Angle = 12;
  std::vector<TAngleRow> rows = FillAngleRows(engine, false);
  // Fatal, since the checks after it index the first row.
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].Caption, "Tilt");
  // The value comes from the angle's first acton, 12, and not from the default of 5.
  EXPECT_EQ(rows[0].Value, 12);
  EXPECT_EQ(rows[0].Minimum, -10);
  EXPECT_EQ(rows[0].Maximum, 30);
  // This call writes to the tables: the 12 set above is replaced by 5, so it has to follow the
  // checks of the current value.
  rows = FillAngleRows(engine, true);  // a redraw pending: the default, stored too
  EXPECT_EQ(rows[0].Value, 5);
  EXPECT_EQ(AngleValue(tables, 1), 5);
}

}  // namespace
}  // namespace zo
