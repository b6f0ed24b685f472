// The re-evaluation over small descriptors without rules (the recording
// hooks stand in for rule verdicts): replaced and unavailable values,
// constraints, the check messages and the bounds that stop values flipping
// forever.

#include "config/ReevaluateConfiguration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DescriptorBuilder.h"
#include "RecordingHooks.h"
#include "config/ColorFromCode.h"
#include "config/LdsAvailability.h"
#include "drawing/LogCapture.h"

namespace zo {
namespace {

class Reevaluation : public ::testing::Test {
 protected:
  Reevaluation() {
    engine_.InstallHooks(&hooks_);
    engine_.TextById = [](std::int32_t number) {
      return number == 10011 ? std::string("not available") : "x" + std::to_string(number);
    };
    mount_ = build_.Attrib("MOUNT", {"WALL", "CEIL"});
    colour_ = build_.Attrib("COLOR", {"004", "085", "007"});
    lens_ = build_.Attrib("LENS", {"CLEAR", "OPAL"});
  }
  TLdsTables& T() { return engine_.Tables(); }
  TLdsAttrib& A(int a) { return T().Attrib(a); }
  void Set(int a, const char* value) { A(a).CurrentValue = value; }
  // The allowed flags of a's values, "1" for allowed.
  std::string Flags(int a) {
    std::string flags;
    for (int j = 1; j <= A(a).ValueCount; ++j) flags += T().AttribState(a).AllowedFlags[j - 1] ? '1' : '0';
    return flags;
  }
  // a is available only while MOUNT is CEIL.
  void OnlyOnTheCeiling(int a) {
    A(a).HasOnlyIf = 1;
    A(a).OnlyIfAttrib = mount_;
    A(a).OnlyIfName = "MOUNT";
    A(a).OnlyIfValues = "CEIL";
  }
  void Reevaluate() { engine_.ReevaluateHook(); }

  test::AllocatedEngine engine_;
  test::RecordingHooks hooks_;
  test::DescriptorBuilder build_{engine_};
  int mount_ = 0, colour_ = 0, lens_ = 0;
};

TEST_F(Reevaluation, ADisallowedValueGivesWayToTheFirstAllowedOne) {
  A(colour_).HasConstraints = 1;
  ASSERT_TRUE(AddValueCondition(T(), 1, colour_, mount_, "CEIL"));
  ASSERT_TRUE(AddValueCondition(T(), 2, colour_, mount_, "CEIL"));
  Set(mount_, "WALL");
  A(colour_).CheckResult = 3;  // left from an earlier run: cleared
  Reevaluate();
  EXPECT_EQ(A(colour_).CurrentValue, "007");
  EXPECT_EQ(A(colour_).CheckResult, kCheckReplaced);
  EXPECT_EQ(A(colour_).ColorValue, 2);  // palette index of colour code 007
  EXPECT_EQ(Flags(colour_), "001");
  EXPECT_EQ(A(mount_).CheckResult, kCheckUnchanged);
  EXPECT_EQ(Flags(mount_), "11");
  EXPECT_FALSE(engine_.ConfErrorFlag);
  EXPECT_NE(std::find(hooks_.Changes.begin(), hooks_.Changes.end(), std::make_tuple(colour_, "004", "007")),
            hooks_.Changes.end());

  // Back on the ceiling every colour is allowed and the one chosen stays.
  Set(mount_, "CEIL");
  Reevaluate();
  EXPECT_EQ(A(colour_).CurrentValue, "007");
  EXPECT_EQ(A(colour_).CheckResult, kCheckUnchanged);
  EXPECT_EQ(Flags(colour_), "111");
}

TEST_F(Reevaluation, WithNoValueAllowedTheValueStaysAndTheErrorIsReported) {
  A(colour_).HasConstraints = 1;
  for (int j = 1; j <= 3; ++j) ASSERT_TRUE(AddValueCondition(T(), j, colour_, mount_, "CEIL"));
  Set(mount_, "WALL");
  Set(colour_, "085");
  Reevaluate();
  EXPECT_EQ(A(colour_).CurrentValue, "085");
  EXPECT_EQ(A(colour_).CheckResult, kCheckUnchanged);
  EXPECT_EQ(Flags(colour_), "000");
  EXPECT_TRUE(engine_.ConfErrorFlag);
  EXPECT_EQ(engine_.LastCheckMessage, "COLOR 085 not available MOUNT WALL");

  // The message stays until another value fails; the flag is the last run's.
  Set(mount_, "CEIL");
  Reevaluate();
  EXPECT_FALSE(engine_.ConfErrorFlag);
  EXPECT_EQ(engine_.LastCheckMessage, "COLOR 085 not available MOUNT WALL");
}

TEST_F(Reevaluation, AnUnavailableAttributeIsNotAvailableUntilItComesBack) {
  OnlyOnTheCeiling(lens_);
  A(lens_).HasConstraints = 1;
  ASSERT_TRUE(AddValueCondition(T(), 1, lens_, colour_, "085"));  // CLEAR only with colour 085
  const int length = build_.Attrib("LENGTH", {}, kAttribMisura);
  OnlyOnTheCeiling(length);
  A(length).Default = "1200";
  Set(length, "900");
  Set(mount_, "WALL");
  Reevaluate();
  for (int a : {lens_, length}) {
    SCOPED_TRACE(A(a).Name);
    EXPECT_EQ(A(a).CurrentValue, "N_A");
    EXPECT_EQ(A(a).CheckResult, kCheckMadeUnavailable);
    EXPECT_EQ(A(a).Available, 0);
  }
  EXPECT_EQ(Flags(lens_), "00");
  EXPECT_FALSE(engine_.ConfErrorFlag);

  // Back: the list takes its first allowed value, the measure its default.
  Set(mount_, "CEIL");
  Reevaluate();
  EXPECT_EQ(A(lens_).CurrentValue, "OPAL");
  EXPECT_EQ(A(lens_).CheckResult, kCheckReplaced);
  EXPECT_EQ(Flags(lens_), "01");
  EXPECT_EQ(A(length).CurrentValue, "1200");
  EXPECT_EQ(A(length).CheckResult, kCheckReplaced);
  EXPECT_FALSE(engine_.ConfErrorFlag);
}

TEST_F(Reevaluation, TheAvailabilityPassLeavesAnEmptyUnavailableValueAlone) {
  OnlyOnTheCeiling(lens_);
  Set(mount_, "WALL");
  Set(lens_, "");
  ResolveAttribAvailability(engine_);
  EXPECT_EQ(A(lens_).CurrentValue, "");
  EXPECT_EQ(A(lens_).CheckResult, kCheckUnchanged);
  EXPECT_EQ(Flags(lens_), "00");
  // An available list attribute without a value takes its first allowed one.
  Set(mount_, "CEIL");
  ResolveAttribAvailability(engine_);
  EXPECT_EQ(A(lens_).CurrentValue, "CLEAR");
  EXPECT_EQ(A(lens_).CheckResult, kCheckReplaced);
}

TEST_F(Reevaluation, ConstraintsInEveryMode) {
  struct TCase {
    const char* Mode;
    std::vector<std::pair<int, const char*>> Conditions;  // on value 004: attribute, code list
    const char* Lens;
    const char* Colour;  // after the run
    const char* Flags;
  };
  const TCase cases[] = {
      {"one condition holds", {{mount_, "WALL CEIL"}}, "OPAL", "004", "111"},
      {"one condition fails", {{mount_, "CEIL"}}, "OPAL", "085", "011"},
      {"all conditions hold", {{mount_, "WALL"}, {lens_, "OPAL"}}, "OPAL", "004", "111"},
      {"one of all fails", {{mount_, "WALL"}, {lens_, "CLEAR"}}, "OPAL", "085", "011"},
      {"one alternative holds", {{mount_, "CEIL \\OR\\"}, {lens_, "OPAL"}}, "OPAL", "004", "111"},
      {"no alternative holds", {{mount_, "CEIL \\OR\\"}, {lens_, "CLEAR"}}, "OPAL", "085", "011"},
      {"an AND clause holds", {{mount_, "WALL \\AND\\ LENS OPAL"}}, "OPAL", "004", "111"},
      {"an AND clause fails", {{mount_, "WALL \\AND\\ LENS OPAL"}}, "CLEAR", "085", "011"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    test::DescriptorBuilder build(engine_);
    mount_ = build.Attrib("MOUNT", {"WALL", "CEIL"});
    colour_ = build.Attrib("COLOR", {"004", "085", "007"});
    lens_ = build.Attrib("LENS", {"CLEAR", "OPAL"});
    A(colour_).HasConstraints = 1;
    for (const auto& [attrib, codes] : c.Conditions) ASSERT_TRUE(AddValueCondition(T(), 1, colour_, attrib, codes));
    Set(lens_, c.Lens);
    Reevaluate();
    EXPECT_EQ(A(colour_).CurrentValue, c.Colour);
    EXPECT_EQ(Flags(colour_), c.Flags);
    EXPECT_FALSE(engine_.ConfErrorFlag);
  }
}

TEST_F(Reevaluation, AValueThatIsNoValueOfTheAttributeIsReported) {
  test::LogCapture log;
  A(colour_).HasConstraints = 1;
  Set(colour_, "999");
  Reevaluate();
  EXPECT_EQ(A(colour_).CurrentValue, "999");
  EXPECT_TRUE(engine_.ConfErrorFlag);
  EXPECT_EQ(engine_.LastCheckMessage, "Errore: valore non trovato (999)");
  EXPECT_FALSE(log.LinesWith("Controllo. Valore non trovato (999)").empty());
}

TEST_F(Reevaluation, ARuleThatForbidsNamesNoConditioningAttribute) {
  const int length = build_.Attrib("LENGTH", {}, kAttribMisura);
  A(length).HasConstraints = 1;
  Set(length, "900");
  A(colour_).HasConstraints = 1;
  hooks_.Constraints[colour_] = 3;
  Reevaluate();
  EXPECT_EQ(Flags(colour_), "000");
  EXPECT_TRUE(engine_.ConfErrorFlag);
  EXPECT_EQ(engine_.LastCheckMessage, "COLOR 004 not available");
  hooks_.Constraints.erase(colour_);
  hooks_.Constraints[length] = 3;
  A(length).Default = "1200";
  Reevaluate();
  // Without rules the failing measure gave way to its default.
  EXPECT_EQ(engine_.LastCheckMessage, "LENGTH 1200 not available");
}

// A measure or text whose value fails is marked replaced and starts a new
// scan each time, up to the limit of 50. With rules only a missing value is
// replaced, without rules every failing one; the replacement is the
// attribute's default, never the first allowed value of a list before it.
TEST_F(Reevaluation, AFailingMeasureOrTextIsMarkedAndRescanned) {
  struct TCase {
    std::uint8_t RuleBased;
    const char* Value;
    const char* After;
  };
  const TCase cases[] = {{1, "900", "900"}, {1, "", "1200"}, {0, "900", "1200"}, {0, "N_A", "1200"}};
  for (const TCase& c : cases) {
    for (const std::uint8_t kind : {kAttribMisura, kAttribTesto}) {
      SCOPED_TRACE(std::to_string(c.RuleBased) + " " + c.Value + " kind " + std::to_string(kind));
      test::DescriptorBuilder build(engine_);
      T().Header.RuleBased = c.RuleBased;
      mount_ = build.Attrib("MOUNT", {"WALL", "CEIL"});
      const int free = build.Attrib("FREE", {}, kind);
      A(free).HasConstraints = 1;
      A(free).Default = "1200";
      hooks_.Constraints.clear();
      hooks_.Constraints[free] = 3;
      Set(free, c.Value);
      hooks_.Changes.clear();
      ResolveAttribAvailability(engine_);
      EXPECT_EQ(A(free).CurrentValue, c.After);
      EXPECT_EQ(A(free).CheckResult, kCheckReplaced);
      EXPECT_EQ(A(mount_).CurrentValue, "WALL");
      // One write of the measure per scan: the first 49 restart at MOUNT.
      const auto writes = std::count_if(hooks_.Changes.begin(), hooks_.Changes.end(),
                                        [&](const auto& change) { return std::get<0>(change) == free; });
      EXPECT_EQ(writes, c.RuleBased != 0 && *c.Value != '\0' ? 50 : c.RuleBased != 0 ? 51 : 50);
      Set(free, c.Value);
      Reevaluate();
      EXPECT_EQ(A(free).CheckResult, kCheckReplaced);
      EXPECT_TRUE(engine_.ConfErrorFlag);
    }
  }
  // A value that passes is left alone.
  test::DescriptorBuilder build(engine_);
  const int free = build.Attrib("FREE", {}, kAttribMisura);
  A(free).HasConstraints = 1;
  hooks_.Constraints.clear();
  Set(free, "900");
  Reevaluate();
  EXPECT_EQ(A(free).CurrentValue, "900");
  EXPECT_EQ(A(free).CheckResult, kCheckUnchanged);
}

// A allows 1 only with B 2 and 2 only with B 1; B allows 1 only with A 1 and
// 2 only with A 2: every scan replaces one of them, for ever.
TEST_F(Reevaluation, ValuesThatFlipForEverStopAtTheScanLimit) {
  test::DescriptorBuilder build(engine_);
  const int a = build.Attrib("A", {"1", "2"});
  const int b = build.Attrib("B", {"1", "2"});
  A(a).HasConstraints = A(b).HasConstraints = 1;
  ASSERT_TRUE(AddValueCondition(T(), 1, a, b, "2"));
  ASSERT_TRUE(AddValueCondition(T(), 2, a, b, "1"));
  ASSERT_TRUE(AddValueCondition(T(), 1, b, a, "1"));
  ASSERT_TRUE(AddValueCondition(T(), 2, b, a, "2"));
  for (const std::uint8_t ruleBased : {0, 1}) {
    SCOPED_TRACE(ruleBased);
    T().Header.RuleBased = ruleBased;
    Set(a, "1");
    Set(b, "1");
    hooks_.Changes.clear();
    ResolveAttribAvailability(engine_);
    const auto replaced = std::count_if(hooks_.Changes.begin(), hooks_.Changes.end(),
                                        [](const auto& change) { return std::get<1>(change) != std::get<2>(change); });
    // Scans 1, 5, 9 ... set A to 2, scans 2, 6 ... B to 2, scans 3, 7 ... A
    // to 1, scans 4, 8 ... B to 1; the 50th sets B to 2 and ends the call.
    EXPECT_EQ(replaced, 50);
    EXPECT_EQ(A(a).CurrentValue, "2");
    EXPECT_EQ(A(b).CurrentValue, "2");
    Reevaluate();
    EXPECT_TRUE(engine_.ConfErrorFlag);
  }
}

// The engine's own hook: forcing a value re-evaluates what depends on it.
TEST_F(Reevaluation, ForcingAValueReevaluatesTheConfiguration) {
  A(colour_).HasConstraints = 1;
  ASSERT_TRUE(AddValueCondition(T(), 1, colour_, mount_, "CEIL"));
  OnlyOnTheCeiling(lens_);
  Set(mount_, "WALL");
  Reevaluate();
  ASSERT_EQ(A(lens_).CurrentValue, "N_A");
  std::int32_t valueNumber = 0;
  std::int32_t condAttrib = 0;
  EXPECT_EQ(ApplyValueConstraints(engine_, colour_, "004", valueNumber, "004", colour_, condAttrib),
            kConstraintChoiceHolds);
  EXPECT_EQ(A(mount_).CurrentValue, "CEIL");
  EXPECT_EQ(A(colour_).CurrentValue, "004");
  EXPECT_EQ(A(lens_).CurrentValue, "CLEAR");
  EXPECT_EQ(Flags(colour_), "111");
}

TEST_F(Reevaluation, WithoutAttributesOnePassRunsAndNothingFails) {
  test::DescriptorBuilder build(engine_);
  Reevaluate();
  EXPECT_FALSE(engine_.ConfErrorFlag);
  AssignAttribValue(engine_, 0, "X");  // no attribute 0: nothing happens
  EXPECT_TRUE(hooks_.Changes.empty());
}

TEST(ColorFromValueText, IsThePaletteIndexOfAColourCode) {
  EXPECT_EQ(ColorFromValueText("007"), 2);
  EXPECT_EQ(ColorFromValueText("0070"), 15);
  EXPECT_EQ(ColorFromValueText(""), 15);
}

}  // namespace
}  // namespace zo
