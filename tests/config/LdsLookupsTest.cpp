/*
 * Checks the lookups on a descriptor's tables: finding records by name, turning value texts into
 * numbers, judging and setting current values, saving and restoring a configuration, and showing
 * the words for none. Records count from 1, and a name search answers 0 when nothing matches; the
 * Next counters bound what is in use, so data left beyond them must stay unseen. Plain lookups
 * take the tables alone, while setting a value takes the engine, because its hooks are told of the
 * values it accepts.
 */
#include "config/LdsLookups.h"

#include <gtest/gtest.h>

#include <string>

#include "DescriptorBuilder.h"
#include "RecordingHooks.h"

namespace zo {
namespace {

class LdsLookups : public ::testing::Test {
 protected:
  LdsLookups() { engine_.InstallHooks(&hooks_); }
  TLdsTables& T() { return engine_.Tables(); }

  test::AllocatedEngine engine_;
  test::RecordingHooks hooks_;
  test::DescriptorBuilder build_{engine_};
};

TEST_F(LdsLookups, NamesAreFoundExactlyAmongRecordsInUse) {
  EXPECT_EQ(FindAttrib(T(), "COLOR"), 0);
  const int color = build_.Attrib("COLOR");
  build_.Attrib("COLOR");
  const int drum = build_.Insert("DRUM");
  EXPECT_EQ(FindAttrib(T(), "COLOR"), color);  // the first of equal names
  EXPECT_EQ(FindAttrib(T(), "color"), 0);
  EXPECT_EQ(FindInsert(T(), "DRUM"), drum);
  T().Fotom(1).Name = "STALE";  // beyond NextFotom: not in use
  EXPECT_EQ(FindFotom(T(), "STALE"), 0);
  // Raising the first free number from 1 to 2 puts record 1 in use, and the same name is now
  // found.
  T().Counts.NextFotom = 2;
  EXPECT_EQ(FindFotom(T(), "STALE"), 1);
}

TEST_F(LdsLookups, ValueNumbersOfTexts) {
  const int list = build_.Attrib("L", {"0040", "0041", "ABCDEFGHIJKLMNOPQRST"});
  const int measure = build_.Attrib("M", {}, kAttribMisura);
  const int text = build_.Attrib("T", {}, kAttribTesto);
  struct TCase {
    int Attrib;
    const char* Text;
    std::int32_t Number;
  };
  // For a list the answer is the position within the attribute, with -2 for N_A, 0 for the
  // wildcard and -1 for no match. The kind is considered first: a measure gives 0 and a text 1
  // even for N_A. Blanks count, so "0040 " does not match. The 25 letters are cut to the 20 from A
  // to T and then equal the third value.
  const TCase cases[] = {
      {list, "0041", 2},    {list, "0040", 1},  {list, "N_A", -2},  {list, "*", 0},   {list, "0042", -1},
      {list, "0040 ", -1},  {list, "", -1},     {list, "ABCDEFGHIJKLMNOPQRSTUVWXY", 3},  // cut to 20
      {measure, "12.5", 0}, {measure, "N_A", 0}, {text, "anything", 1}, {text, "N_A", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FindAttribValue(T(), c.Attrib, c.Text), c.Number);
  }
  // The attribute table ends at 350. A number outside it throws here, whereas GetAttribValue
  // answers false.
  EXPECT_THROW(FindAttribValue(T(), 351, "x"), ELdsRangeError);
}

TEST_F(LdsLookups, ValueAccessCheckedAgainstTheAttribute) {
  const int a = build_.Attrib("A", {"X", "Y"});
  std::string text;
  // Starts at a value the table does not hold, so the 1 checked below must have been written by
  // the call.
  std::uint8_t flag = 9;
  EXPECT_TRUE(GetAttribValue(T(), a, 2, text, flag));
  EXPECT_EQ(text, "Y");
  EXPECT_EQ(flag, 1);
  for (const auto& [attrib, value] : {std::pair{a, 0}, {a, 3}, {a, 1001}, {0, 1}, {351, 1}}) {
    SCOPED_TRACE(std::to_string(attrib) + "/" + std::to_string(value));
    EXPECT_FALSE(GetAttribValue(T(), attrib, value, text, flag));
  }
  EXPECT_FALSE(GetValueDisplayText(T(), a, 1, text));  // none set yet
  EXPECT_TRUE(SetValueDisplayText(T(), a, 1, "shown"));
  EXPECT_FALSE(SetValueDisplayText(T(), a, 3, "shown"));
  ASSERT_TRUE(GetValueDisplayText(T(), a, 1, text));
  EXPECT_EQ(text, "shown");
}

TEST_F(LdsLookups, ValidityOfCurrentValues) {
  // As the first attribute, A owns value records 1 to 4, so the numbers below address its values
  // directly. AB alone keeps the flag it was built with.
  const int a = build_.Attrib("A", {"0012", "12", "ABCD", "AB"});
  T().Value(1).Flag = 0;
  T().Value(2).Flag = 0;
  T().Value(3).Flag = 0;
  const std::pair<const char*, bool> cases[] = {
      {"0012", true},  // no flag, but four characters that read as a number
      {"12", false},   // a number, not four characters
      {"ABCD", false}, // four characters, not a number
      {"AB", true},    // flagged
      {"ZZ", false},   // not a value
  };
  for (const auto& [value, valid] : cases) {
    SCOPED_TRACE(value);
    T().Attrib(a).CurrentValue = value;
    EXPECT_EQ(IsAttribValueValid(T(), a), valid);
  }
  const int measure = build_.Attrib("M", {}, kAttribMisura);
  T().Attrib(measure).CurrentValue = "anything";
  EXPECT_TRUE(IsAttribValueValid(T(), measure));
  EXPECT_FALSE(IsAttribValueValid(T(), 0));
  // NextAttrib is the first number not in use, so it is the nearest one that must be refused.
  EXPECT_FALSE(IsAttribValueValid(T(), T().Counts.NextAttrib));
}

TEST_F(LdsLookups, MainAttribute) {
  std::string value = "stale";
  GetMainAttribValue(T(), value);
  EXPECT_EQ(value, "");  // no attribute at all
  build_.Attrib("A", {"X"});
  const int flagged = build_.Attrib("B", {"Y"});
  // Without a flagged attribute the first one stands in, so the answer 1 does not mean that
  // attribute 1 is flagged.
  EXPECT_EQ(FirstFlaggedAttrib(T()), 1);  // none flagged
  T().Attrib(flagged).Flags = 3;
  EXPECT_EQ(FirstFlaggedAttrib(T()), flagged);
  // A flagged attribute counts only while its current value is one of its own; otherwise the
  // search falls back to attribute 1.
  T().Attrib(flagged).CurrentValue = "not a value";
  EXPECT_EQ(FirstFlaggedAttrib(T()), 1);
  T().Attrib(flagged).CurrentValue = "Y";
  const int line = build_.Attrib("LINEA", {"L1"});
  GetMainAttribValue(T(), value);
  EXPECT_EQ(value, "Y");  // not rule-based: the flagged attribute
  // B is still flagged and its value still valid, but a rule-based descriptor takes its main value
  // from LINEA instead.
  T().Header.RuleBased = 1;
  GetMainAttribValue(T(), value);
  EXPECT_EQ(value, T().Attrib(line).CurrentValue);
}

TEST_F(LdsLookups, SettingAValueTellsTheRulesAndMarksChangedMeasures) {
  const int list = build_.Attrib("L", {"X", "Y"});
  const int measure = build_.Attrib("M", {}, kAttribMisura);
  T().Attrib(measure).CurrentValue = "10";
  // A measure is checked against its limits when set, so there must be room for 12.
  T().Attrib(measure).MaxValue = 100;
  EXPECT_TRUE(SetAttribValue(engine_, list, "Y"));
  EXPECT_EQ(T().Attrib(list).CurrentValue, "Y");
  EXPECT_EQ(T().Attrib(list).CheckResult, 0);
  EXPECT_TRUE(SetAttribValue(engine_, measure, "10"));
  EXPECT_EQ(T().Attrib(measure).CheckResult, 0);  // unchanged
  EXPECT_TRUE(SetAttribValue(engine_, measure, "12"));
  // A changed measure is marked with 6; the changed list above keeps 0, and so does the measure
  // set to the value it already had.
  EXPECT_EQ(T().Attrib(measure).CheckResult, 6);
  // Setting "10" over "10" is reported as well, so the rules hear of all three accepted calls and
  // not just of real changes.
  ASSERT_EQ(hooks_.Changes.size(), 3U);
  EXPECT_EQ(hooks_.Changes[0], std::make_tuple(list, std::string("X"), std::string("Y")));
  EXPECT_EQ(hooks_.Changes[2], std::make_tuple(measure, std::string("10"), std::string("12")));
  const int text = build_.Attrib("T", {}, kAttribTesto);
  // What the attribute cannot keep whole is refused, not cut.
  EXPECT_EQ(SetAttribValue(engine_, text, std::string(300, 'v')).Refusal, TValueRefusal::TooLong);
  EXPECT_TRUE(SetAttribValue(engine_, text, std::string(255, 'v')));
  EXPECT_EQ(T().Attrib(text).CurrentValue.size(), 255U);
  EXPECT_EQ(SetAttribValue(engine_, 0, "x").Refusal, TValueRefusal::NoAttribute);
}

// Other hosts than the panel set values too: the engine itself keeps a
// list attribute to its values, the words for none and the wildcard only
// where the list has them, and a measure to whole numbers within its limits.
TEST_F(LdsLookups, ValuesOutsideTheListAndMeasuresWithDecimalsAreRefused) {
  const int list = build_.Attrib("L", {"X", "Y"});
  const int structure = build_.Attrib("S", {"TPS", "TPC"}, kAttribStruttura);
  const int bare = build_.Attrib("B", {}, kAttribStruttura);
  const int measure = build_.Attrib("M", {}, kAttribMisura);
  const int text = build_.Attrib("T", {}, kAttribTesto);
  const int none = build_.Attrib("N", {"NESSUNO", "0040", "*"});
  T().Attrib(measure).MinValue = 100;
  T().Attrib(measure).MaxValue = 2000;
  struct Case {
    int attrib;
    const char* value;
    bool taken;
  };
  // A structure attribute is held to its list only if it has one, so the bare one takes any text.
  // Measures are judged by form as well as size: "1200.0" is whole but refused for its decimals,
  // and " 1200" for its blank, while both limits, 100 and 2000, are themselves allowed. Texts may
  // be empty or look like numbers, but a bracket, a leading blank, N_A and broken UTF-8 are
  // refused; after the byte C3 a continuation byte must follow, and 28 is none.
  const Case cases[] = {
      {list, "Y", true},          {list, "FOO", false},       {list, "N_A", false},
      {list, "*", false},         {list, "", false},          {list, "NESSUNO", false},
      {list, "DUMMY", false},     {structure, "TPC", true},   {structure, "FOO", false},
      {structure, "N_A", false},  {bare, "any text", true},   {measure, "1200", true},
      {measure, "1200.5", false}, {measure, "1200,5", false}, {measure, "-0.25", false},
      {measure, "1200.0", false}, {measure, "N_A", false},    {measure, "abc", false},
      {text, "1200.5", true},     {none, "NESSUNO", true},    {none, "*", true},
      {none, "NESSUNA", false},   {measure, "100", true},     {measure, "2000", true},
      {measure, "99", false},     {measure, "2001", false},   {measure, "-5", false},
      {measure, " 1200", false},  {text, "a[b", false},       {text, " a", false},
      {text, "", true},           {text, "N_A", false},       {text, "\xC3\x28", false},
      {list, "Y ", false},
      // Beyond the range of a double a measure is no number a part can take.
      {measure, "1e400", false},  {measure, "-1e400", false}, {measure, "1E400", false},
      {measure, "1e300", false},  {text, "1e400", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(T().Attrib(c.attrib).Name) + " " + c.value);
    const std::string before = T().Attrib(c.attrib).CurrentValue;
    // Clears the traces of the round before: an accepted measure may leave 6 here, and setting a
    // value back at the end of a round is recorded as a change.
    T().Attrib(c.attrib).CheckResult = 0;
    hooks_.Changes.clear();
    EXPECT_EQ(SetAttribValue(engine_, c.attrib, c.value).Taken(), c.taken);
    EXPECT_EQ(T().Attrib(c.attrib).CurrentValue, c.taken ? c.value : before);
    if (!c.taken) {
      EXPECT_EQ(T().Attrib(c.attrib).CheckResult, 0);
      EXPECT_TRUE(hooks_.Changes.empty());  // the rules never see a refused value
    }
    // The current value itself is always taken back.
    EXPECT_TRUE(SetAttribValue(engine_, c.attrib, T().Attrib(c.attrib).CurrentValue));
  }
}

TEST_F(LdsLookups, SnapshotsOfAConfiguration) {
  const int colour = build_.Attrib("COLOR", {"004", "085"});
  const int measure = build_.Attrib("M", {}, kAttribMisura);
  const int length = build_.Attrib("LENGTH", {"ABCDEFGHIJKLMNOP", "0600"});
  T().Attrib(measure).CurrentValue = "10";
  TValueIndexSet set{};
  GetCurrentValueIndexes(T(), set);
  // Entry k - 1 of the set belongs to attribute k. A list attribute gives the position of its
  // current value; a measure gives 0, as it has no list to point into.
  EXPECT_EQ(set[0], 1);
  EXPECT_EQ(set[1], 0);
  EXPECT_EQ(set[2], 1);
  EXPECT_EQ(set[3], 0);  // beyond the attributes in use

  set[static_cast<std::size_t>(colour - 1)] = 2;
  set[static_cast<std::size_t>(length - 1)] = -1;  // names no value: kept
  ApplyValueIndexes(engine_, set);
  EXPECT_EQ(T().Attrib(colour).CurrentValue, "085");
  EXPECT_EQ(T().Attrib(colour).ColorValue, 2);
  EXPECT_EQ(T().Attrib(length).CurrentValue, "ABCDEFGHIJKLMNOP");
  // Index 0 does not touch the measure, so a set cannot restore a measure's number; it keeps
  // whatever it had.
  EXPECT_EQ(T().Attrib(measure).CurrentValue, "10");

  set[static_cast<std::size_t>(length - 1)] = 1;
  TValueCodes codes;
  EXPECT_TRUE(GetValueCodes(T(), set, codes));
  EXPECT_EQ(codes[0].Code, "085");
  EXPECT_EQ(codes[1].Code, "");
  EXPECT_EQ(codes[1].Kind, kAttribMisura);
  // The first 12 of the value's 16 letters. The measure before it has an empty code but still
  // reports its kind, and an entry past the attributes in use has kind 0.
  EXPECT_EQ(codes[2].Code, "ABCDEFGHIJKL");  // cut to 12
  EXPECT_EQ(codes[3].Kind, 0);
}

TEST_F(LdsLookups, NoneValuesAndTheirDisplay) {
  // The words shown for none come from the program's texts: 70012 for NESSUNO and 70013 for
  // NESSUNA. Any other number gives an empty text here, so asking for a wrong one shows up as a
  // mismatch.
  engine_.TextById = [](std::int32_t number) {
    return number == 70012 ? std::string("none (m)") : number == 70013 ? std::string("none (f)") : std::string();
  };
  const std::pair<const char*, const char*> toDisplay[] = {
      {"DUMMY", ""}, {"NESSUNO", "none (m)"}, {"NESSUNA", "none (f)"}, {"0040", "0040"}, {"", ""}};
  for (const auto& [value, display] : toDisplay) EXPECT_EQ(NoneToDisplay(engine_, value), display) << value;
  // The way back is not an exact mirror: DUMMY is shown as an empty text and returns as DUMMY, but
  // so does a value that was empty to begin with, and "%" is a second way to enter NESSUNO.
  const std::pair<const char*, const char*> toValue[] = {
      {"", "DUMMY"}, {"%", "NESSUNO"}, {"none (m)", "NESSUNO"}, {"none (f)", "NESSUNA"}, {"0040", "0040"}};
  for (const auto& [display, value] : toValue) EXPECT_EQ(DisplayToNone(engine_, display), value) << display;
}

}  // namespace
}  // namespace zo
