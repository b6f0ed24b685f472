#include "config/LdsAvailability.h"

#include <gtest/gtest.h>

#include <string>

#include "DescriptorBuilder.h"
#include "RecordingHooks.h"
#include "config/LdsLookups.h"
#include "drawing/LogCapture.h"

namespace zo {
namespace {

class LdsAvailability : public ::testing::Test {
 protected:
  LdsAvailability() {
    engine_.InstallHooks(&hooks_);
    colour_ = build_.Attrib("COLOR", {"004", "005", "043"});
    type_ = build_.Attrib("TYPE", {"A", "B"});
    finish_ = build_.Attrib("FINISH", {"X", "Y", "Z"});
  }
  TLdsTables& T() { return engine_.Tables(); }
  void Set(int a, const char* value) { T().Attrib(a).CurrentValue = value; }

  test::AllocatedEngine engine_;
  test::RecordingHooks hooks_;
  test::DescriptorBuilder build_{engine_};
  int colour_ = 0;
  int type_ = 0;
  int finish_ = 0;
};

TEST_F(LdsAvailability, OnlyIfTexts) {
  struct TCase {
    const char* OnlyIf;
    const char* Colour;
    const char* Type;
    bool Available;
  };
  const TCase cases[] = {
      {"OR%COLOR 004 005%TYPE A", "005", "B", true},
      {"OR%COLOR 004 005%TYPE A", "043", "B", false},
      {"AND%COLOR 004 005%TYPE A", "005", "B", false},
      {"AND%COLOR 004 005%TYPE A", "005", "A", true},
      {" and % COLOR 005 % TYPE A", "005", "A", true},  // the word and the clauses are trimmed and upper-cased
      {"AND%NOPE X%COLOR 005", "005", "B", true},        // a clause naming no attribute is ignored
      {"XOR%COLOR 005", "005", "B", false},              // neither OR nor AND
      {"OR%%COLOR 005", "005", "B", false},              // the clauses end at the first empty one
      {"OR%TYPE b", "005", "B", true},                   // codes are upper-cased with their clause
  };
  const int subject = build_.Attrib("SUBJECT", {"1"});
  T().Attrib(subject).HasOnlyIf = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.OnlyIf);
    T().Attrib(subject).OnlyIfValues = c.OnlyIf;
    Set(colour_, c.Colour);
    Set(type_, c.Type);
    EXPECT_EQ(IsAttribAvailable(engine_, subject), c.Available);
    EXPECT_EQ(T().Attrib(subject).Available, c.Available ? 1 : 0);
  }
}

TEST_F(LdsAvailability, SingleOnlyIf) {
  const int subject = build_.Attrib("SUBJECT", {"1"});
  EXPECT_TRUE(IsAttribAvailable(engine_, subject));  // no ONLYIF, no group
  TLdsAttrib& a = T().Attrib(subject);
  a.HasOnlyIf = 1;
  a.OnlyIfName = "COLOR";
  a.OnlyIfAttrib = colour_;
  a.OnlyIfValues = "004 005";
  Set(colour_, "005");
  EXPECT_TRUE(IsAttribAvailable(engine_, subject));
  Set(colour_, "043");
  EXPECT_FALSE(IsAttribAvailable(engine_, subject));
  Set(colour_, "005");
  a.OnlyIfName = "TYPE";  // the number no longer names that attribute
  EXPECT_FALSE(IsAttribAvailable(engine_, subject));
  a.OnlyIfName = "COLOR";
  a.OnlyIfAttrib = 0;  // no attribute at all
  EXPECT_FALSE(IsAttribAvailable(engine_, subject));

  T().Attrib(subject + 1).Available = 7;
  EXPECT_FALSE(IsAttribAvailable(engine_, subject + 1));  // not in use: nothing stored
  EXPECT_EQ(T().Attrib(subject + 1).Available, 7);
}

TEST_F(LdsAvailability, GroupsAndRules) {
  const int group = build_.Attrib("GROUP", {}, kAttribGroupStart);
  const int inner = build_.Attrib("INNER", {}, kAttribGroupStart);
  const int member = build_.Attrib("MEMBER", {"1"});
  T().Attrib(inner).ParentAttrib = group;
  T().Attrib(member).ParentAttrib = inner;
  EXPECT_TRUE(IsAttribAvailable(engine_, member));
  T().Attrib(group).Available = 0;  // an outer group is off: so is every member, whatever its ONLYIF says
  T().Attrib(member).HasOnlyIf = 1;
  T().Attrib(member).OnlyIfValues = "OR%COLOR 004";
  EXPECT_FALSE(IsAttribAvailable(engine_, member));

  // A cycle of parents with every group on ends the walk.
  T().Attrib(group).Available = 1;
  T().Attrib(group).ParentAttrib = inner;
  T().Attrib(member).HasOnlyIf = 0;
  EXPECT_TRUE(IsAttribAvailable(engine_, member));

  // A bound ON_ATTRIB_ONLYIF rule decides only in a rule-based descriptor.
  T().Attrib(group).ParentAttrib = -1;
  T().Attrib(member).HookBound = 1;
  hooks_.OnlyIfRule[member] = false;
  EXPECT_TRUE(IsAttribAvailable(engine_, member));
  T().Header.RuleBased = 1;
  EXPECT_FALSE(IsAttribAvailable(engine_, member));
}

TEST_F(LdsAvailability, ConditionStorageLimits) {
  for (int k = 1; k <= 300; ++k) ASSERT_TRUE(AddValueCondition(T(), k, type_, colour_, "004"));
  EXPECT_FALSE(AddValueCondition(T(), 301, type_, colour_, "004"));
  EXPECT_EQ(T().Counts.CondBlocksUsed, 1);
  EXPECT_EQ(T().Attrib(type_).CondBlock, 1);
  EXPECT_EQ(T().CondBlock(1).EntryCount, 300);

  T().Counts.CondBlocksUsed = 349;  // blocks 2..349 taken by no attribute of this test
  EXPECT_TRUE(AddValueCondition(T(), 1, colour_, type_, "A"));
  EXPECT_EQ(T().Attrib(colour_).CondBlock, 350);
  EXPECT_FALSE(AddValueCondition(T(), 1, finish_, type_, "A"));  // a 351st block
  EXPECT_EQ(T().Counts.CondBlocksUsed, 350);
}

TEST_F(LdsAvailability, ConditionLookup) {
  ASSERT_TRUE(AddValueCondition(T(), 2, type_, colour_, "004"));
  ASSERT_TRUE(AddValueCondition(T(), 1, type_, finish_, "X"));
  ASSERT_TRUE(AddValueCondition(T(), 2, type_, finish_, "Y"));
  int p = -1;
  std::string values;
  std::int32_t attrib = 0;
  ASSERT_TRUE(GetValueCondition(T(), 2, type_, p, values, attrib));
  EXPECT_EQ(p, 1);
  EXPECT_EQ(attrib, colour_);
  ++p;
  ASSERT_TRUE(GetValueCondition(T(), 2, type_, p, values, attrib));
  EXPECT_EQ(p, 3);
  EXPECT_EQ(values, "Y");
  ++p;
  EXPECT_FALSE(GetValueCondition(T(), 2, type_, p, values, attrib));
  p = 0;
  EXPECT_THROW(static_cast<void>(GetValueCondition(T(), 2, type_, p, values, attrib)), ELdsRangeError);
  p = -1;
  EXPECT_FALSE(GetValueCondition(T(), 2, colour_, p, values, attrib));  // no block
  T().CondBlock(1).Attrib = colour_;                                    // a block of another attribute
  EXPECT_FALSE(GetValueCondition(T(), 2, type_, p, values, attrib));
}

TEST_F(LdsAvailability, ValueChecks) {
  const int subject = build_.Attrib("SUBJECT", {"ALL", "ALT", "AND", "FREE"});
  T().Attrib(subject).HasConstraints = 1;
  ASSERT_TRUE(AddValueCondition(T(), 1, subject, colour_, "004 005"));  // value ALL: both must hold
  ASSERT_TRUE(AddValueCondition(T(), 1, subject, type_, "A"));
  ASSERT_TRUE(AddValueCondition(T(), 2, subject, colour_, "004 \\OR\\"));  // value ALT: one suffices
  ASSERT_TRUE(AddValueCondition(T(), 2, subject, type_, "A"));
  ASSERT_TRUE(AddValueCondition(T(), 3, subject, colour_, "004 005 \\AND\\ FINISH X Y \\AND\\ NOPE Q"));  // value AND
  struct TCase {
    const char* Value;
    const char* Colour;
    const char* Type;
    const char* Finish;
    std::int32_t Result;
  };
  const TCase cases[] = {
      {"ALL", "005", "A", "X", 0}, {"ALL", "043", "A", "X", 3}, {"ALL", "005", "B", "X", 3},
      {"ALT", "043", "A", "X", 0}, {"ALT", "004", "B", "X", 0}, {"ALT", "043", "B", "X", 3},
      {"AND", "004", "B", "Y", 0}, {"AND", "004", "B", "Z", 3}, {"AND", "043", "B", "X", 3},
      {"FREE", "043", "B", "Z", 0},  // no condition on that value
      {"N_A", "043", "B", "Z", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Value) + " " + c.Colour + " " + c.Type + " " + c.Finish);
    Set(colour_, c.Colour);
    Set(type_, c.Type);
    Set(finish_, c.Finish);
    std::int32_t number = 0;
    std::int32_t attrib = 0;
    EXPECT_EQ(CheckValueConstraints(engine_, subject, c.Value, number, attrib), c.Result);
  }
}

TEST_F(LdsAvailability, ValueChecksOfOtherKindsAndRules) {
  test::LogCapture log;
  std::int32_t number = 0;
  std::int32_t attrib = 0;
  EXPECT_EQ(CheckValueConstraints(engine_, colour_, "777", number, attrib), 0);  // no constraints at all
  T().Attrib(colour_).HasConstraints = 1;
  EXPECT_EQ(CheckValueConstraints(engine_, colour_, "777", number, attrib), 1);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(log.LinesWith("Controllo."), std::vector<std::string>{"Controllo. Valore non trovato (777)"});

  const int measure = build_.Attrib("LEN", {}, kAttribMisura);
  T().Attrib(measure).HasConstraints = 1;
  EXPECT_EQ(CheckValueConstraints(engine_, measure, "12.5", number, attrib), 0);
  hooks_.Constraints[measure] = 3;
  EXPECT_EQ(CheckValueConstraints(engine_, measure, "12.5", number, attrib), 3);
  hooks_.Constraints[colour_] = 3;
  EXPECT_EQ(CheckValueConstraints(engine_, colour_, "004", number, attrib), 3);
  EXPECT_EQ(number, 1);
}

TEST(WantedValue, OfConditionTexts) {
  const std::pair<const char*, const char*> cases[] = {{"0040 0041", "0040"}, {"NESSUNO 0040", "NESSUNO"},
                                                       {"", "NESSUNO"},        {"0040 NESSUNA", "NESSUNA"},
                                                       {"X N_A", "N_A"},       {"AB", "AB"},
                                                       {" 043 044", "043"},    {"ABCDEF", "ABCD"}};
  for (const auto& [text, wanted] : cases) EXPECT_EQ(WantedValue(text), wanted) << text;
}

class ForcedValues : public LdsAvailability {
 protected:
  ForcedValues() {
    engine_.ReevaluateHook = [this] { ++reevaluations_; };
    subject_ = build_.Attrib("SUBJECT", {"V1", "V2"});
    T().Attrib(subject_).HasConstraints = 1;
    Set(subject_, "V2");
  }
  std::int32_t Apply(int a, const char* value, int b, const char* q) {
    std::int32_t number = 0;
    std::int32_t attrib = 0;
    return ApplyValueConstraints(engine_, a, value, number, q, b, attrib);
  }

  int subject_ = 0;
  int reevaluations_ = 0;
};

TEST_F(ForcedValues, WithoutConstraintsTheValueIsAppliedAndReevaluated) {
  EXPECT_EQ(Apply(type_, "B", type_, "B"), 2);
  EXPECT_EQ(T().Attrib(type_).CurrentValue, "B");
  EXPECT_EQ(reevaluations_, 1);
  engine_.ReevaluateHook = nullptr;  // no re-evaluation installed: nothing is set
  EXPECT_EQ(Apply(type_, "A", type_, "A"), 0);
  EXPECT_EQ(T().Attrib(type_).CurrentValue, "B");
}

TEST_F(ForcedValues, ConditioningAttributesAreForced) {
  ASSERT_TRUE(AddValueCondition(T(), 1, subject_, colour_, "  043 044"));  // three-character codes
  ASSERT_TRUE(AddValueCondition(T(), 1, subject_, type_, "NESSUNO B"));
  EXPECT_EQ(Apply(subject_, "V1", subject_, "V1"), 2);
  EXPECT_EQ(T().Attrib(colour_).CurrentValue, "043");
  EXPECT_EQ(T().Attrib(type_).CurrentValue, "NESSUNO");
  EXPECT_EQ(T().Attrib(subject_).CurrentValue, "V1");
}

TEST_F(ForcedValues, AlternativesWithClausesForceEachAttributeNamed) {
  // The first entry holds the item \OR\: alternatives; its "%" clauses name
  // further attributes (a clause naming none is passed over).
  ASSERT_TRUE(AddValueCondition(T(), 1, subject_, colour_, "004 \\OR\\ %NOPE X%TYPE b"));
  Set(colour_, "043");
  Set(type_, "A");
  std::int32_t number = 0;
  std::int32_t attrib = 0;
  EXPECT_EQ(ApplyValueConstraints(engine_, subject_, "V1", number, "V1", subject_, attrib), 2);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(attrib, type_);
  EXPECT_EQ(T().Attrib(colour_).CurrentValue, "004");
  EXPECT_EQ(T().Attrib(type_).CurrentValue, "B");  // codes are upper-cased with their clause
  EXPECT_EQ(T().Attrib(subject_).CurrentValue, "V1");
}

// A condition asking for a code the attribute lacks cannot be met by forcing:
// the value is not applied, rather than applied with the condition unmet.
TEST_F(ForcedValues, ACodeTheConditioningAttributeLacksIsNotForced) {
  ASSERT_TRUE(AddValueCondition(T(), 1, subject_, type_, "Z"));
  Set(type_, "A");
  EXPECT_EQ(Apply(subject_, "V1", subject_, "V1"), kConstraintNotApplied);
  EXPECT_EQ(T().Attrib(type_).CurrentValue, "A");
  EXPECT_EQ(T().Attrib(subject_).CurrentValue, "V2");
  EXPECT_EQ(reevaluations_, 0);
}

TEST_F(ForcedValues, ACycleOfConditionsEnds) {
  const int other = build_.Attrib("OTHER", {"P", "Q"});
  T().Attrib(other).HasConstraints = 1;
  ASSERT_TRUE(AddValueCondition(T(), 1, subject_, other, "Q"));    // V1 needs OTHER Q
  ASSERT_TRUE(AddValueCondition(T(), 2, other, subject_, "V2"));   // Q needs SUBJECT V2
  ASSERT_TRUE(AddValueCondition(T(), 2, subject_, other, "P"));    // V2 needs OTHER P
  ASSERT_TRUE(AddValueCondition(T(), 1, other, subject_, "V1"));   // P needs SUBJECT V1
  Set(other, "P");
  Set(subject_, "V1");  // each forced value breaks the condition of the one before, for ever
  EXPECT_EQ(Apply(subject_, "V1", subject_, "V1"), 1);
  EXPECT_EQ(reevaluations_, 0);
}

}  // namespace
}  // namespace zo
