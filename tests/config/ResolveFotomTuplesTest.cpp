/*
 * Checks which tuples of a photometry come into force, either by matching the current attribute
 * values or by asking a rule hook for each source. The fixture builds one photometry over two
 * attributes and one source that uses it; a test adds tuples, sets values or rule choices and
 * resolves. The results are read from the count, the table of active rows and the photometry's own
 * record, which resolving also changes. Matching fills one row at most, the hook one row per
 * accepted source.
 */
#include "config/ResolveFotomTuples.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DescriptorBuilder.h"
#include "InstanceFixture.h"
#include "RecordingHooks.h"
#include "drawing/LogCapture.h"

namespace zo {
namespace {

// An ON_FOTOM_TUPLE rule that picks a tuple per source and names its file.
class TupleRule : public test::RecordingHooks {
 public:
  // A source without an entry makes the hook return false and gets no row.
  std::map<int, std::int32_t> Choice;  // source -> tuple number
  bool RunFotomTupleHook(TConfigEngine& engine, int, int source, std::int32_t& tupleNumber,
                         TLdsTuple& tuple) override {
    const auto chosen = Choice.find(source);
    if (chosen == Choice.end()) return false;
    tupleNumber = chosen->second;
    tuple.FileName = "RULE" + std::to_string(chosen->second);
    tuple.Factor2 = 0.25 * chosen->second;
    // Stored before the range check below, so the source keeps even a number that the hook then
    // rejects.
    engine.Tables().Source(source).TupleNumber = tupleNumber;
    return tupleNumber >= 1 && tupleNumber <= kLdsMaxTuples;
  }
};

class ResolveTuples : public ::testing::Test {
 protected:
  ResolveTuples() {
    engine_.InstallHooks(&rule_);
    optic_ = build_.Attrib("OPTIC", {"NAR", "WID"});
    mount_ = build_.Attrib("MOUNT", {"CEIL", "WALL"});
    body_ = build_.Insert("BODY");
    // Tuple codes follow this attribute order: OPTIC first, then MOUNT.
    fotom_ = test::AddFotom(T(), "MAIN", "DEFLT", {optic_, mount_});
    // This is source 1; a photometry counts as in use only through a source whose insert is on.
    test::AddSource(T(), body_, {}, {0, 0, -1}, fotom_);
  }
  TLdsTables& T() { return engine_.Tables(); }

  void Resolve() { ResolveFotomTuples(engine_, fotom_, count_, table_); }

  test::AllocatedEngine engine_;
  TupleRule rule_;
  test::DescriptorBuilder build_{engine_};
  int optic_ = 0, mount_ = 0, body_ = 0, fotom_ = 0;
  // Starts at -1, a count no test expects, so a resolve that failed to write it would show.
  int count_ = -1;
  TFotomActiveTable table_;
};

// A positive code is the 1-based number of the attribute's value, 0 accepts whatever the attribute
// holds, and -2 stands for not available. WID with CEIL fits both {2, 1} and {2, 0}, and the
// earlier tuple 2 wins. XXX is no value of OPTIC, so only the tuple with 0 in that place can
// match.
TEST_F(ResolveTuples, ByAttributesTheFirstMatchingTupleWins) {
  test::AddTuple(T(), fotom_, {1, 0}, "NARROW");
  test::AddTuple(T(), fotom_, {2, 1}, "WIDECEIL", 1.2, 0.5, 0.3);
  test::AddTuple(T(), fotom_, {2, 0}, "WIDE");
  test::AddTuple(T(), fotom_, {0, -2}, "NOMOUNT");
  struct TCase {
    const char* Optic;
    const char* Mount;
    TFotomActive Expected;
    std::uint8_t Resolved;
    const char* Current;
  };
  const TCase cases[] = {
      {"NAR", "WALL", {"NARROW", 1, 1.0, 0.0, 0.0}, 1, "NARROW"},
      {"WID", "CEIL", {"WIDECEIL", 2, 1.2, 0.5, 0.3}, 1, "WIDECEIL"},
      {"WID", "WALL", {"WIDE", 3, 1.0, 0.0, 0.0}, 1, "WIDE"},
      {"XXX", "", {"NOMOUNT", 4, 1.0, 0.0, 0.0}, 1, "NOMOUNT"},     // "N_A" matches an empty value
      {"XXX", "N_A", {"NOMOUNT", 4, 1.0, 0.0, 0.0}, 1, "NOMOUNT"},  // and the text itself
      {"XXX", "CEIL", {"", 0, 1.0, 0.0, 0.0}, 0, "DEFLT"},          // nothing matches
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Optic) + "/" + c.Mount);
    T().Attrib(optic_).CurrentValue = c.Optic;
    T().Attrib(mount_).CurrentValue = c.Mount;
    Resolve();
    // The count is 1 even when nothing matches: the row then has no file and tuple 0, and Resolved
    // tells the difference.
    EXPECT_EQ(count_, 1);
    EXPECT_EQ(table_[0], c.Expected);
    EXPECT_EQ(table_[1], TFotomActive{});
    EXPECT_EQ(T().Fotom(fotom_).Resolved, c.Resolved);
    EXPECT_EQ(T().Fotom(fotom_).CurrentFile, c.Current);
  }
}

// Tuple number 0 also appears when no tuple matches, but here the row names the default file and
// Resolved is 1.
TEST_F(ResolveTuples, WithoutTuplesTheDefaultFileIsInForce) {
  Resolve();
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(table_[0], (TFotomActive{"DEFLT", 0, 1.0, 0.0, 0.0}));
  EXPECT_EQ(T().Fotom(fotom_).Resolved, 1);
}

TEST_F(ResolveTuples, APhotometryOutOfUseOrOutOfRangeGivesNothing) {
  test::AddTuple(T(), fotom_, {1, 0}, "NARROW");
  T().Fotom(fotom_).CurrentFile = "STALE";
  T().Fotom(fotom_).Resolved = 1;
  // OPTIC stands at its first value, NAR, so the condition WID fails.
  build_.InsertConditions(body_, true, {{optic_, "WID"}});  // the source's insert is off
  // A leftover beyond the rows in use shows that the whole table is cleared, not just its start.
  table_[3].File = "OLD";
  Resolve();
  EXPECT_EQ(count_, 0);
  EXPECT_EQ(table_[3], TFotomActive{});
  EXPECT_EQ(T().Fotom(fotom_).CurrentFile, "DEFLT");
  EXPECT_EQ(T().Fotom(fotom_).Resolved, 0);

  // Photometry numbers start at 1, so 0, one past the last and a negative number must all give an
  // empty result.
  for (int index : {0, fotom_ + 1, -3}) {
    ResolveFotomTuples(engine_, index, count_, table_);
    EXPECT_EQ(count_, 0) << index;
  }
}

TEST_F(ResolveTuples, ABoundRuleChoosesPerSourceAndOverwritesTheDefault) {
  test::AddTuple(T(), fotom_, {1, 0}, "NARROW");
  // With this set the hook chooses instead of the attribute codes.
  T().Fotom(fotom_).HookBound = 1;
  const int second = test::AddSource(T(), body_, {}, {0, 0, -1}, fotom_);
  const int third = test::AddSource(T(), body_, {}, {0, 0, -1}, fotom_);
  rule_.Choice = {{1, 3}, {second, 501}, {third, 1}};  // 501 is no tuple
  Resolve();
  // The rejected source 2 leaves no gap: the second row belongs to source 3.
  ASSERT_EQ(count_, 2);
  EXPECT_EQ(table_[0], (TFotomActive{"RULE3", 3, 1.0, 0.75, 0.0}));
  EXPECT_EQ(table_[1], (TFotomActive{"RULE1", 1, 1.0, 0.25, 0.0}));
  const TLdsFotom& f = T().Fotom(fotom_);
  // Choosing tuple 3 extends the list from one tuple to three.
  EXPECT_EQ(f.TupleCount, 3);
  EXPECT_EQ(f.Tuples[2].FileName, "RULE3");
  EXPECT_EQ(f.Tuples[2].Codes[0], 1);  // the working copy starts from tuple 1
  // Sources are taken in order and each accepted one overwrites the file names, so source 3 with
  // RULE1 has the last word.
  EXPECT_EQ(f.CurrentFile, "RULE1");
  EXPECT_EQ(f.DefaultFile, "RULE1");
  EXPECT_EQ(f.Resolved, 1);
}

TEST_F(ResolveTuples, RuleChoicesStopAtTheTablesEnd) {
  test::LogCapture log;
  test::AddTuple(T(), fotom_, {1, 0}, "NARROW");
  T().Fotom(fotom_).HookBound = 1;
  for (int k = 2; k <= 4; ++k) test::AddSource(T(), body_, {}, {0, 0, -1}, fotom_);
  rule_.Choice = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  // Room for three rows while four sources choose validly: the fourth choice is dropped with a
  // single log line and the count stays at the table's size.
  std::vector<TFotomActive> small(3);
  ResolveFotomTuples(engine_, fotom_, count_, small);
  EXPECT_EQ(count_, 3);
  EXPECT_EQ(small[2].Tuple, 3);
  EXPECT_EQ(log.LinesWith("ResolveFotomTuples").size(), 1U);
}

}  // namespace
}  // namespace zo
