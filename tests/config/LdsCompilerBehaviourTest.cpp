// What good sources compile to, beyond the golden fixture: group parents,
// language forms, limits that are just met, and the lookups of the
// cross-check.

#include <gtest/gtest.h>

#include <cmath>

#include "LdsCompilerFixture.h"
#include "platform/DateTime.h"
#include "config/LdsCheckNames.h"

namespace zo {
namespace {

// The header section each source needs before its attributes. Tests that examine the header itself
// write their own.
const std::string kSym = "SYMBOL\n NAME A\n DATE 1/1/00\n VISUALIZE 0 0 0 1 1 1\nEND\n";

// The extra text goes between VALUES and END, so it must close its own lines with a newline or END
// would join the last one.
std::string Attrib(const std::string& name, const std::string& extra = "") {
  return "ATTRIB\n NAME " + name + "\n VALUES X\n" + extra + "END\n";
}

// Protected inheritance is enough, because each TEST_F body becomes a class derived from this one
// and so reaches Compile, Tables and Log.
class Compiler : public ::testing::Test, protected test::CompilerFixture {};

TEST_F(Compiler, GroupParents) {
  const std::string start = " TYPE GERARCHIA_START\n";
  const std::string end = " TYPE GERARCHIA_END\n";
  ASSERT_TRUE(Compile(kSym + Attrib("A", start) + Attrib("B") + Attrib("C", start) + Attrib("D") + Attrib("E", end) +
                      Attrib("F", end) + Attrib("G")))
      << Log();
  // A start belongs to the group around it and an end to the start it closes. E closes C, which is
  // attribute 3, and F closes A, attribute 1; G comes after both and has no parent, hence -1.
  const int parents[] = {-1, 1, 1, 3, 3, 1, -1};
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(Tables().Attrib(k).ParentAttrib, parents[k - 1]) << k;
}

TEST_F(Compiler, TwentyNestedGroupsAreAccepted) {
  std::string source = kSym;
  for (int k = 1; k <= 20; ++k) source += Attrib("G" + std::to_string(k), " TYPE GERARCHIA_START\n");
  source += Attrib("IN");
  for (int k = 1; k <= 20; ++k) source += Attrib("E" + std::to_string(k), " TYPE GERARCHIA_END\n");
  ASSERT_TRUE(Compile(source)) << Log();
  // Starts are numbered 1 to 20, IN is 21 and the ends are 22 to 41. IN lies in the innermost
  // group, 20, and the last end closes the outermost, 1.
  EXPECT_EQ(Tables().Attrib(21).ParentAttrib, 20);
  EXPECT_EQ(Tables().Attrib(22).ParentAttrib, 20);  // the end points to the start it closes
  EXPECT_EQ(Tables().Attrib(41).ParentAttrib, 1);
}

// A line without a language serves every language tried here, and DESCR_ING overrides it for
// language 2 only. Queries have no such general line, so a language without its own form gets an
// empty text.
TEST_F(Compiler, LanguageForms) {
  const std::string source =
      "SYMBOL\n NAME A\n DATE 1/1/00\n VISUALIZE 0 0 0 1 1 1\n DESCR_ITA it\n DESCRIPTION plain\n DESCR_ING en\n"
      "END\nATTRIB\n NAME M\n VALUES X\n QUERY_TED de\n QUERY_FRA fr\n DESCR_SPA es\nEND\n";
  const struct {
    std::uint8_t Language;
    const char* Description;
    const char* Query;
    const char* AttribDescription;
  } cases[] = {{0, "plain", "", ""}, {2, "en", "", ""}, {1, "plain", "de", ""}, {3, "plain", "fr", ""},
               {4, "plain", "", "es"}, {9, "plain", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Language));
    ASSERT_TRUE(Compile(source, c.Language)) << Log();
    EXPECT_EQ(Tables().Header.Description, c.Description);
    EXPECT_EQ(Tables().Attrib(1).Query, c.Query);
    // NoQuery is the reverse of having a text. Language 4 is compiled right after 3 and must not
    // keep its "fr".
    EXPECT_EQ(Tables().Attrib(1).NoQuery, *c.Query ? 0 : 1);
    EXPECT_EQ(Tables().Attrib(1).Description, c.AttribDescription);
  }
}

TEST_F(Compiler, ValueLists) {
  std::string thousand;
  // A "%" at the end of a line continues the list on the next. It also follows V1000, where the
  // next line is blank: that adds no value and the count stays at 1000.
  for (int k = 1; k <= 1000; ++k) thousand += " V" + std::to_string(k) + (k % 100 == 0 ? " %\n " : "");
  ASSERT_TRUE(Compile(kSym + "ATTRIB\n NAME T\n VALUES" + thousand + "\nEND\n" +
                      "ATTRIB\n NAME C\n VALUES A %\n B % \n VALUES 1234567890123456789012345 \\Z\nEND\n"))
      << Log();
  EXPECT_EQ(Tables().Attrib(1).ValueCount, 1000);
  EXPECT_EQ(Tables().AttribValue(1, 1000).Text, "V1000");
  // "%" with a blank after it is a value that ends the list (A, B, % at
  // 1001 to 1003); the second VALUES replaces them.
  const TLdsAttrib& c = Tables().Attrib(2);
  EXPECT_EQ(c.ValueCount, 2);
  // The replaced values keep their places in the table: 1000 from T and three from the first list
  // put the new list at 1004.
  EXPECT_EQ(c.FirstValue, 1004);
  EXPECT_EQ(Tables().Value(1003).Text, "%");
  // Value texts are cut to 20 characters; the source gives 25.
  EXPECT_EQ(Tables().AttribValue(2, 1).Text, "12345678901234567890");
  // The backslash before Z is not part of the stored text.
  EXPECT_EQ(Tables().AttribValue(2, 2).Text, "Z");
  EXPECT_EQ(Tables().AttribValue(2, 2).Flag, 0);
}

// An attribute named twice is refused (LdsCompilerErrorsTest); inserts may be.
TEST_F(Compiler, NamesResolveToTheFirstRecordAndLaterAttributes) {
  ASSERT_TRUE(Compile(kSym + Attrib("A", " ONLYIF LATER X\n") + Attrib("LATER") + Attrib("C", " COLOR LATER\n") +
                      "INSERT\n NAME B\n FILE b\n POSITION 0 0 0\n COLOR LATER\nEND\n" +
                      "INSERT\n NAME B\n FILE c\n POSITION 0 0 0\n COLOR 701\nEND\n" +
                      "ANGLE\n NAME G\n DEFAULT 5\n RANGE 5 5\n ACTON b z 2\nEND\n"))
      << Log();
  // Attribute 1 refers to attribute 2, which the source defines after it, so names can't be
  // settled while the lines are being read.
  EXPECT_EQ(Tables().Attrib(1).OnlyIfAttrib, 2);
  EXPECT_EQ(Tables().Attrib(3).ColorAttrib, 2);
  EXPECT_EQ(Tables().Insert(1).ColorAttrib, 2);
  // 701 is a colour code and not an attribute's name, so the insert follows no attribute.
  EXPECT_EQ(Tables().Insert(2).ColorAttrib, 0);
  // The lower-case b finds B, and of the two inserts with that name the first is taken.
  EXPECT_EQ(Tables().Angle(1).Targets[0], 1);
  EXPECT_EQ(Tables().Angle(1).Actons[0].Angle, 5.0);  // the loader set the default
}

// A second SYMBOL section takes over the name and starts the sources anew, but hooks go on from
// the first section.
TEST_F(Compiler, ALaterAggregateSectionReplacesSourcesAndAddsHooks) {
  ASSERT_TRUE(Compile("SYMBOL\n NAME FIRST\n DATE 1/1/00\n VISUALIZE 0 0 0 1 1 1\n SOURCE B 0 0 0 0 0 1 P\n"
                      " SOURCE B 1 1 1 0 0 1 P\n HOOK B 0 0 0\nEND\n"
                      "SYMBOL\n NAME SECOND\n DATE no-date\n VISUALIZE 0 0 0 1 1 1\n SOURCE B 2 2 2 0 0 1 P\n"
                      " HOOK B 0 0 0\nEND\n"
                      "INSERT\n NAME B\n FILE b\n POSITION 0 0 0\nEND\nFOTOM\n NAME P\n DEFAULT p.ldt\nEND\n"))
      << Log();
  const TLdsTables& t = Tables();
  EXPECT_EQ(t.Counts.SymbolSections, 2);
  EXPECT_EQ(t.Header.Name, "SECOND");
  // A word that is no date gives today (a day later when the test runs across midnight).
  EXPECT_LE(std::floor(NowLocal().days) - t.Header.Date, 1.0);
  EXPECT_EQ(t.Header.Date, std::floor(t.Header.Date));
  // The Next... counters are one past the last record: one source remains of the three written,
  // while both hooks are kept.
  EXPECT_EQ(t.Counts.NextSource, 2);
  EXPECT_EQ(t.Source(1).Position, (TPoint3D{2, 2, 2}));
  EXPECT_EQ(t.Counts.NextHook, 3);
  // Neither HOOK line gives a node name; the number in it follows the hook's place across the
  // sections.
  EXPECT_EQ(t.Hook(2).NodeName, "ND2");
}

// The accepted codes have exactly three characters, each a digit from 0 to 7: 018 and 768 fail on
// the 8, 12 and 0123 on their length.
TEST_F(Compiler, ColourCodes) {
  const struct {
    const char* Text;
    bool Code;
  } cases[] = {{"012", true}, {"701", true}, {"767", true}, {"000", true}, {"12", false}, {"018", false},
               {"099", false}, {"768", false}, {"ABC", false}, {"0123", false}};
  for (const auto& c : cases) EXPECT_EQ(IsColorCode(c.Text), c.Code) << c.Text;
}

}  // namespace
}  // namespace zo
