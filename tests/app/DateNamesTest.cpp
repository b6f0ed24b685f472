/*
 * Checks how date names are filled from a text lookup: a map supplies a few texts, the loader asks
 * for them by number, and the name arrays are read back mostly at their ends, where a shifted
 * start number would show. With an empty lookup the names keep their defaults.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/DateNames.h"

namespace zo {
namespace {

TEST(DateNamesTest, NamesComeFromTheirTextNumbers) {
  // Italian texts: months from 950 (short) and 962 (long), days from Sunday,
  // 974 (short) and 981 (long).
  const std::map<int, std::string> texts = {{950, "gen"},      {961, "dic"},       {962, "gennaio"},
                                            {973, "dicembre"}, {974, "dom"},       {975, "lun"},
                                            {980, "sab"},      {981, "domenica"},  {987, "sabato"}};
  // Records the numbers asked for, so that their count can be checked: 12 + 12 months and 7 + 7
  // days make 38.
  std::vector<int> asked;
  const auto lookup = [&](int id) {
    asked.push_back(id);
    const auto it = texts.find(id);
    return it != texts.end() ? it->second : "x" + std::to_string(id);
  };
  TLocalizedDateNames names;
  LoadLocalizedDateNames(lookup, names);
  EXPECT_EQ(names.ShortMonthNames.front(), "gen");
  EXPECT_EQ(names.ShortMonthNames.back(), "dic");
  EXPECT_EQ(names.LongMonthNames.front(), "gennaio");
  EXPECT_EQ(names.LongMonthNames.back(), "dicembre");
  EXPECT_EQ(names.ShortDayNames[0], "dom");
  EXPECT_EQ(names.ShortDayNames[1], "lun");
  EXPECT_EQ(names.ShortDayNames[6], "sab");
  EXPECT_EQ(names.LongDayNames[0], "domenica");
  EXPECT_EQ(names.LongDayNames[6], "sabato");
  EXPECT_EQ(names.LongMonthNames[5], "x967");  // a missing text shows its number
  ASSERT_EQ(asked.size(), 38u);                 // 950..987, each once
  EXPECT_EQ(asked.front(), 950);
  EXPECT_EQ(asked.back(), 987);
}

// An empty function must not be called; the English names a new object starts with stay.
TEST(DateNamesTest, WithoutALookupTheNamesStay) {
  TLocalizedDateNames names;
  LoadLocalizedDateNames({}, names);
  EXPECT_EQ(names.LongMonthNames[0], "January");
  EXPECT_EQ(names.ShortDayNames[0], "Sun");
}

}  // namespace
}  // namespace zo
