/*
 * Checks the storage under a descriptor: record numbers run from 1 to a fixed capacity per table,
 * an attribute's values are reached through its first value record, and an engine has no tables
 * until they are allocated. Allocation also logs a size report, which is compared line by line.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/ConfigEngine.h"
#include "drawing/LogCapture.h"

namespace zo {
namespace {

TEST(LdsTables, AccessorsCheckRecordNumbersAgainstCapacities) {
  TLdsTables t;
  struct TCase {
    const char* Table;
    int Capacity;
    std::function<void(int)> Touch;
  };
  const std::vector<TCase> cases = {
      {"sources", 300, [&](int k) { t.Source(k).Index = k; }},
      {"hooks", 150, [&](int k) { t.Hook(k).HookNumber = k; }},
      {"photometries", 100, [&](int k) { t.Fotom(k).Index = k; }},
      {"attributes", 350, [&](int k) { t.Attrib(k).Index = k; }},
      {"attribute states", 350, [&](int k) { t.AttribState(k).AllowedFlags[0] = true; }},
      {"values", 5000, [&](int k) { t.Value(k).Flag = 1; }},
      {"value-condition blocks", 350, [&](int k) { t.CondBlock(k).Attrib = k; }},
      {"inserts", 600, [&](int k) { t.Insert(k).Index = k; }},
      {"insert-condition sets", 600, [&](int k) { t.InsertCond(k).Conds[0].Attrib = k; }},
      {"angles", 300, [&](int k) { t.Angle(k).Index = k; }},
      {"drawings", 240, [&](int k) { t.Drawing(k).PrimitiveCount = 1; }},
  };
  // Touches both ends of the table and the numbers just outside. Number 0 must throw, since an
  // unchecked step from record number to array index would land before the first record.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Table);
    EXPECT_NO_THROW(c.Touch(1));
    EXPECT_NO_THROW(c.Touch(c.Capacity));
    EXPECT_THROW(c.Touch(0), ELdsRangeError);
    EXPECT_THROW(c.Touch(-1), ELdsRangeError);
    EXPECT_THROW(c.Touch(c.Capacity + 1), ELdsRangeError);
  }
}

TEST(LdsTables, ValueOfAnAttributeIsCountedFromItsFirstRecord) {
  TLdsTables t;
  t.Attrib(4).FirstValue = 17;
  t.Value(18).Text = "second";
  // The attribute's values start at record 17, so its second one is 17 + 2 - 1 = 18.
  EXPECT_EQ(t.AttribValue(4, 2).Text, "second");
}

TEST(LdsTables, AllocationWritesTheSizeReport) {
  test::LogCapture log;
  TConfigEngine engine;
  EXPECT_FALSE(engine.HasTables());
  EXPECT_THROW(engine.Tables(), std::logic_error);
  ASSERT_TRUE(LdsAllocTables(engine));
  EXPECT_TRUE(engine.HasTables());
  // A table's size is its capacity times the size of one record: 300 sources of 260 give 78000,
  // and 350 attributes of 1181 give 413350. Changing a capacity therefore changes a line here.
  const std::vector<std::string> expected = {
      "Grandezze LDS  -----------------------------------",
      "Testata     : 3599",    "Sorgenti    : 78000",   "Ganci       : 60450",   "Fotometriche: 3889200",
      "Attributi   : 413350",  "Attributi I : 357350",  "Valori attr : 2565000", "Valori_cond : 27197800",
      "Inserimenti : 298800",  "Condins     : 765000",  "Angoli      : 2064600", "Disegni     : 101760",
      "1 sorgente  : 260",     "1 gancio    : 403",     "1 fotom     : 38892",   "1 attrib    : 1181",
      "1 valore at : 513",     "1 inserim   : 498",     "1 condins   : 1275",    "1 angolo    : 6882",
      "1 tipocompo : 1"};
  EXPECT_EQ(log.Lines(), expected);
}

TEST(LdsTables, FreeingTwiceReleasesNothingTheSecondTime) {
  TConfigEngine engine;
  ASSERT_TRUE(LdsAllocTables(engine));
  EXPECT_TRUE(LdsFreeTables(engine));
  EXPECT_FALSE(engine.HasTables());
  // Freeing an engine that holds no tables still reports success, so callers need not check first.
  EXPECT_TRUE(LdsFreeTables(engine));
}

}  // namespace
}  // namespace zo
