/*
 * Drives an in-memory table through its public calls and checks what a reader of the rows then
 * sees. Rows go in by Append, SetValue and Post, and come back by a walk over First, Next and Eof,
 * often joined into one string so that a single comparison checks both which rows show and in what
 * order. The tests set an order before they search by key or set a range, and ranges and filters
 * then narrow the same walk. Three fixtures supply the shared table: general parts, 64-bit integer
 * keys and a calculated field. The cursor is shared state too, since a walk leaves it at the end.
 */
#include "platform/MemTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/DatabaseError.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

// The order of the definitions matters: Code, Sub and Price are fields 0, 1 and 2, and some tests
// reach them by that number, as Fields(2) or RedefineField(1, ...). The fields must be defined
// before Open, which refuses a table that has none.
class MemTableTest : public ::testing::Test {
 protected:
  MemTableTest() : table("Parts") {
    table.AddFieldDef({"Code", TFieldType::String, 20});
    table.AddFieldDef({"Sub", TFieldType::Integer});
    table.AddFieldDef({"Price", TFieldType::Float});
    table.Open();
  }

  // Posts one row and leaves the cursor on it, so a test may call Edit straight afterwards. The
  // values have to be set between Append and Post, because a field refuses writes while no row is
  // being edited.
  void Add(const char* code, int sub, double price) {
    table.Append();
    table.FieldByName("Code").SetValue(code);
    table.FieldByName("Sub").SetValue(sub);
    table.FieldByName("Price").SetValue(price);
    table.Post();
  }

  // Gives the codes of the rows shown, each followed by a space, so two rows read "B C " and an
  // empty view reads "". The walk moves the cursor to the end: a check on the current row has to
  // come before this call, or the test must position the table again. The lower-case "code" leans
  // on the lookup that ignores case.
  std::string Codes() {
    std::string codes;
    for (table.First(); !table.Eof(); table.Next()) codes += table.FieldByName("code").AsString() + " ";
    return codes;
  }

  TMemTable table;
};

TEST_F(MemTableTest, FindsFieldsByNameIgnoringCase) {
  // Comparing addresses shows that the lookup hands out the table's own field object. For an
  // unknown name FindField returns null, while FieldByName throws with the table's name leading
  // the message.
  EXPECT_EQ(table.FindField("PRICE"), &table.Fields(2));
  EXPECT_EQ(table.FindField("nothing"), nullptr);
  try {
    table.FieldByName("nothing");
    FAIL();
  } catch (const EDatabaseError& error) {
    EXPECT_STREQ(error.what(), "Parts: Field 'nothing' not found");
  }
}

// A NaN key is one value of its own, after every number: a search, a range
// or a filter on a number never lands on it, and NaN finds NaN.
TEST_F(MemTableTest, ANaNKeyEqualsNaNOnlyAndSortsLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Add("nan", 1, nan);
  Add("one", 1, 1);
  Add("inf", 1, std::numeric_limits<double>::infinity());
  Add("zero", 1, 0);
  table.SetIndexFieldNames("Price");
  EXPECT_EQ(Codes(), "zero one inf nan ");
  EXPECT_TRUE(table.FindKey({1.0}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "one");
  EXPECT_TRUE(table.FindKey({nan}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "nan");
  EXPECT_FALSE(table.FindKey({2.0}));
  table.SetRange({1.0}, {1.0});
  EXPECT_EQ(Codes(), "one ");
  // As an upper bound NaN is the greatest value there is, so the range from 0.5 takes in 1,
  // infinity and the NaN row and leaves out only zero.
  table.SetRange({0.5}, {nan});
  EXPECT_EQ(Codes(), "one inf nan ");
  table.CancelRange();
  table.SetFilterText("Price = 1");
  table.SetFiltered(true);
  EXPECT_EQ(Codes(), "one ");
  // The filter ranks values as the order does: NaN counts as greater than 1e308 and is shown by a
  // "greater than", although "Price = 1" above passed it over.
  table.SetFilterText("Price > 1e308");
  EXPECT_EQ(Codes(), "inf nan ");
}

// A local time given again as a time stamp with a zone shows it keeps the
// instant held (in an hour repeated, alone it names the later pass); another
// time, or an instant given with its offset, is taken as given.
TEST(MemTable, ALocalTimeGivenAgainKeepsTheInstantHeld) {
  // Both helpers dereference the parser's result unchecked, so a text in the cases must be one
  // that parses.
  const auto zoned = [](const char* text) { return *ParseZonedDateTime(text); };
  const auto local = [](const char* text) { return *ParseIsoDateTime(text); };
  // In Central European time the clocks go back on this night, so 02:30 comes twice, first at +02
  // and an hour later at +01. The held instant stays only when the given local time matches it to
  // the microsecond. In the last two cases held and given are the same value, so either way the
  // same result is expected.
  const struct {
    TDateTime held, given;
    bool keeps;
  } cases[] = {
      {zoned("2026-10-25 02:30:00+02"), local("2026-10-25 02:30:00"), true},
      {zoned("2026-10-25 02:30:00+01"), local("2026-10-25 02:30:00"), true},
      {zoned("2026-10-25 02:30:00.000001+02"), local("2026-10-25 02:30:00.000001"), true},
      {zoned("2026-10-25 02:30:00.000001+02"), local("2026-10-25 02:30:00"), false},
      {zoned("2026-10-25 02:30:00+02"), local("2026-10-25 02:31:00"), false},
      {zoned("2026-10-25 02:30:00+02"), zoned("2026-10-25 02:30:00+01"), false},
      {local("2026-10-25 02:30:00"), local("2026-10-25 02:30:00"), false},
      {kEndlessFuture, kEndlessFuture, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FormatIsoDateTime(c.held) + " " + std::to_string(c.held.utcOffset) + " / " +
                 FormatIsoDateTime(c.given));
    TMemTable table("Stamps");
    table.AddFieldDef({"At", TFieldType::DateTime});
    table.Open();
    table.Append();
    table.FieldByName("At").SetValue(c.held);
    table.Post();
    table.Edit();
    table.FieldByName("At").SetValue(c.given);
    EXPECT_EQ(table.FieldByName("At").AsDateTime(), c.keeps ? c.held : c.given);
    // Writing back the very text the field shows must not move the instant. Otherwise an editor
    // that stores its unchanged text would turn 02:30 at +02 into the later pass.
    table.FieldByName("At").SetAsString(table.FieldByName("At").AsString());
    EXPECT_EQ(table.FieldByName("At").AsDateTime(), c.keeps ? c.held : c.given) << "retyped as shown";
    table.Post();
  }
}

TEST(MemTable, RefusesToOpenWithoutFields) {
  TMemTable table("Empty");
  try {
    table.Open();
    FAIL();
  } catch (const EDatabaseError& error) {
    EXPECT_STREQ(error.what(), "Empty: There must be at least one field");
  }
  // A refused Open has to leave the table closed, not half open without fields.
  EXPECT_FALSE(table.Active());
}

TEST_F(MemTableTest, EditsInsertsAndFiresTheRowEventsInOrder) {
  std::vector<std::string> log;
  // Builds a handler that logs its own name. The name is captured by value because the parameter
  // is gone by the time the handler runs; the log is captured by reference so that all handlers
  // write to one list.
  auto note = [&log](const char* what) { return [&log, what](TMemTable&) { log.push_back(what); }; };
  table.events.beforeInsert = note("beforeInsert");
  table.events.onNewRecord = note("onNewRecord");
  table.events.afterInsert = note("afterInsert");
  table.events.beforePost = note("beforePost");
  table.events.afterPost = note("afterPost");
  table.events.beforeEdit = note("beforeEdit");
  table.events.afterEdit = note("afterEdit");
  table.events.beforeCancel = note("beforeCancel");
  table.events.afterCancel = note("afterCancel");
  Add("A", 1, 1.5);
  table.Edit();
  EXPECT_EQ(table.State(), TDataSetState::Edit);
  table.FieldByName("Price").SetValue(2.5);
  table.Cancel();
  EXPECT_DOUBLE_EQ(table.FieldByName("Price").AsFloat(), 1.5);
  // The whole list is compared, so an event fired twice, or a post event during the cancel, fails
  // the test just as a wrong order does.
  EXPECT_EQ(log, (std::vector<std::string>{"beforeInsert", "onNewRecord", "afterInsert", "beforePost", "afterPost",
                                           "beforeEdit", "afterEdit", "beforeCancel", "afterCancel"}));
}

TEST_F(MemTableTest, WritesOnlyWhileEditingAndOnlyValuesOfTheFieldKind) {
  Add("A", 1, 1.5);
  // Add has posted its row, so the table is no longer editing and the write is refused whatever
  // the value.
  EXPECT_THROW(table.FieldByName("Sub").SetValue(2), EDatabaseError);
  table.Edit();
  // Text that is no number fails in the conversion, hence the other exception type, and the field
  // keeps its 1.
  EXPECT_THROW(table.FieldByName("Sub").SetValue("two"), EVariantError);
  EXPECT_EQ(table.FieldByName("Sub").AsInteger(), 1);
  // Text that reads as a number is converted. Empty text then clears the field to null, not to
  // zero.
  table.FieldByName("Sub").SetValue("7");
  table.FieldByName("Sub").SetAsString("");
  EXPECT_TRUE(table.FieldByName("Sub").IsNull());
  // A read-only field refuses the write even though the row is being edited.
  table.FieldByName("Code").readOnly = true;
  EXPECT_THROW(table.FieldByName("Code").SetValue("B"), EDatabaseError);
}

TEST_F(MemTableTest, AnEditedRowKeepsItsPlaceWithoutAnOrder) {
  Add("A", 1, 0);
  Add("B", 2, 0);
  Add("C", 3, 0);
  for (const char* code : {"A", "B", "C"}) {
    // Steps to the row with this code by an empty loop. It has no check for the end, so the code
    // must be among the rows.
    for (table.First(); table.FieldByName("Code").AsString() != code; table.Next()) {
    }
    table.Edit();
    table.FieldByName("Sub").SetValue(9);
    table.Post();
    // This has to be checked before Codes() walks the table, since the point is that Post leaves
    // the cursor on the edited row.
    EXPECT_EQ(table.FieldByName("Code").AsString(), code);
    EXPECT_EQ(Codes(), "A B C ") << code;
  }
}

TEST_F(MemTableTest, DeletingMovesToTheNextRow) {
  Add("A", 1, 0);
  Add("B", 2, 0);
  Add("C", 3, 0);
  table.First();
  table.Next();
  // Starts on B, the middle row. Deleting B moves on to C; deleting C, which has no row after it,
  // falls back to A; deleting A empties the table, and one more Delete is an error.
  table.Delete();
  EXPECT_EQ(table.FieldByName("Code").AsString(), "C");
  table.Delete();
  EXPECT_EQ(table.FieldByName("Code").AsString(), "A");
  table.Delete();
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_THROW(table.Delete(), EDatabaseError);
}

TEST_F(MemTableTest, SortsByIndexFieldsWithOrWithoutCase) {
  Add("b", 1, 0);
  Add("C", 2, 0);
  Add("a", 3, 0);
  Add("B", 4, 0);
  table.SetIndexFieldNames("Code");
  // With case told apart, capitals sort before small letters, and the key "A" finds nothing
  // because only "a" is held.
  EXPECT_EQ(Codes(), "B C a b ");
  EXPECT_FALSE(table.FindKey({"A"}));
  // The new text rule re-sorts the order already in use, with no need to set the index fields
  // again. "b" and "B" are now equal, so "b", added first, comes first.
  table.SetTextCase(TTextCase::Latin);
  EXPECT_EQ(Codes(), "a b B C ");  // equal keys keep the order they were added in
  EXPECT_TRUE(table.FindKey({"A"}));
  EXPECT_EQ(table.FieldByName("Sub").AsInteger(), 3);
}

// On a table that ignores case, a field whose column tells case apart keeps
// its case in every way of finding rows: order, key search, range and filter.
TEST(MemTable, AFieldThatTellsCaseApartComparesExactlyEverywhere) {
  TMemTable table("Keys");
  TFieldDef exact{"Exact", TFieldType::Memo};
  // The field's own rule has to win over the rule SetTextCase gives the table below. Loose has no
  // rule of its own and follows the table.
  exact.textRule = TTextCase::Exact;
  table.AddFieldDef(exact);
  table.AddFieldDef({"Loose", TFieldType::String, 20});
  table.AddFieldDef({"Sub", TFieldType::Integer});
  table.SetTextCase(TTextCase::Latin);
  table.Open();
  for (const auto& [code, sub] : {std::pair{"abc", 1}, std::pair{"ABC", 2}}) {
    table.Append();
    table.FieldByName("Exact").SetValue(code);
    table.FieldByName("Loose").SetValue(code);
    table.FieldByName("Sub").SetValue(sub);
    table.Post();
  }
  const auto subs = [&table] {
    std::string shown;
    for (table.First(); !table.Eof(); table.Next()) shown += table.FieldByName("Sub").AsString() + " ";
    return shown;
  };
  // Row 1 holds "abc" and row 2 holds "ABC". Searching for "ABC" must give row 2 alone on the
  // exact field and both rows on the loose one, whichever way the rows are sought.
  for (const auto& [field, matches] : {std::pair{"Exact", "2 "}, std::pair{"Loose", "1 2 "}}) {
    SCOPED_TRACE(field);
    table.SetIndexFieldNames(field);
    EXPECT_EQ(subs(), std::string(field) == "Exact" ? "2 1 " : "1 2 ");
    ASSERT_TRUE(table.FindKey({"ABC"}));
    // Of several equal rows the search lands on the first, so only the first number of the
    // expected list is compared: "2 " for Exact, "1 " for Loose.
    EXPECT_EQ(table.FieldByName("Sub").AsString() + " ", std::string(matches).substr(0, 2));
    table.SetRange({"ABC"}, {"ABC"});
    EXPECT_EQ(subs(), matches);
    // The range has to go before the filter is set, or the range alone would already give the
    // expected rows and the filter would prove nothing.
    table.CancelRange();
    table.SetFilterText(std::string(field) + " = 'ABC'");
    table.SetFiltered(true);
    EXPECT_EQ(subs(), matches);
    table.SetFiltered(false);
  }
}

// A field of an open table takes another type only while the table holds
// no row (no value must change): the order, key search and filter then
// compare by the new type and text rule. A table holding rows, or a row
// being inserted, refuses and keeps its field as it was.
TEST_F(MemTableTest, AFieldIsRedefinedOnlyWhileTheTableHoldsNoRow) {
  // Order and filter are in place before the field changes its type, so both must be brought over
  // to the new type instead of going on comparing integers.
  table.SetIndexFieldNames("Sub");
  table.SetFilterText("Sub >= 1");
  table.SetFiltered(true);
  table.RedefineField(1, TFieldType::NumericVariant, 0, TTextRule(TTextCase::Exact));
  EXPECT_EQ(table.FieldByName("Sub").DataType(), TFieldType::NumericVariant);
  EXPECT_EQ(table.FieldDefs()[1].type, TFieldType::NumericVariant);
  for (const auto& [code, sub] : {std::pair{"text", TVariant("x")}, std::pair{"real", TVariant(1.5)},
                                  std::pair{"one", TVariant(1)}, std::pair{"bytes", TVariant(TBlob{'1'})}}) {
    table.Append();
    table.FieldByName("Code").SetValue(code);
    table.FieldByName("Sub").SetValue(sub);
    table.Post();
  }
  // Numbers, then texts, then bytes; a text kept, not converted.
  EXPECT_EQ(Codes(), "one real text bytes ");
  // The text is found by a text key and the real by 1.5, which shows that the values were kept in
  // their own kinds, not turned into integers.
  ASSERT_TRUE(table.FindKey({"x"}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "text");
  ASSERT_TRUE(table.FindKey({1.5}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "real");
  // Refused: rows held, a row being inserted into an empty table.
  EXPECT_THROW(table.RedefineField(2, TFieldType::Variant, 0, std::nullopt), EDatabaseError);
  table.EmptyTable();
  // The table holds no posted row at this point, but the one being inserted already has a value
  // for the field, which is enough for a refusal.
  table.Append();
  EXPECT_THROW(table.RedefineField(2, TFieldType::Variant, 0, std::nullopt), EDatabaseError);
  table.Cancel();
  EXPECT_EQ(table.FieldByName("Price").DataType(), TFieldType::Float);
  table.RedefineField(2, TFieldType::Variant, 0, std::nullopt);
  EXPECT_EQ(table.FieldByName("Price").DataType(), TFieldType::Variant);
  table.Close();
  // A closed table refuses as well, even though it holds no rows.
  EXPECT_THROW(table.RedefineField(2, TFieldType::Float, 0, std::nullopt), EDatabaseError);
}

TEST_F(MemTableTest, SearchesFullAndPartialKeys) {
  Add("X", 2, 0.2);
  Add("X", 1, 0.1);
  Add("Y", 1, 0.3);
  table.SetIndexFieldNames("Code;Sub");
  EXPECT_TRUE(table.FindKey({"X", 2}));
  EXPECT_DOUBLE_EQ(table.FieldByName("Price").AsFloat(), 0.2);
  // A key with fewer values than the order has fields matches on the leading ones and lands on the
  // first such row: X with Sub 1, although X with Sub 2 was added earlier.
  EXPECT_TRUE(table.FindKey({"X"}));
  EXPECT_EQ(table.FieldByName("Sub").AsInteger(), 1);
  EXPECT_TRUE(table.FindKey({"Y", "1"}));  // key values take the kind of their field
  EXPECT_FALSE(table.FindKey({"Y", 2}));
  EXPECT_DOUBLE_EQ(table.FieldByName("Price").AsFloat(), 0.3);  // a failed search does not move
  // There is no row X 5, so the next one in the order is taken, which is Y 1. For "Z", past every
  // key, the search still succeeds and stays with the last row.
  EXPECT_TRUE(table.FindNearest({"X", 5}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "Y");
  EXPECT_TRUE(table.FindNearest({"Z"}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "Y");
  // Four values for an order of two fields are refused, not cut down to the first two.
  EXPECT_THROW(static_cast<void>(table.FindKey({"X", 1, 2.0, 4})), EDatabaseError);
}

// A table keyed on a 64-bit integer, with rows on both sides of 2^53.
class IntegerKeyTest : public ::testing::Test {
 protected:
  // 9007199254740993 is 2^53 + 1, which a double can't hold: it rounds to 2^53. The greatest
  // integer likewise rounds up to 2^63. A comparison that went through doubles would therefore
  // match these rows with numbers they don't equal.
  IntegerKeyTest() : table("Wholes") {
    table.AddFieldDef({"K", TFieldType::Largeint});
    table.Open();
    for (std::int64_t key : {std::int64_t{-1}, std::int64_t{1}, std::int64_t{2}, std::int64_t{3},
                             std::int64_t{9007199254740993}, std::numeric_limits<std::int64_t>::max()}) {
      table.Append();
      table.FieldByName("K").SetValue(key);
      table.Post();
    }
    table.SetIndexFieldNames("K");
  }

  // A miss has to be told by "none", because a failed search leaves the cursor where it was and
  // the field would show the row found before.
  std::string Found(const TVariant& key) {
    return table.FindKey({key}) ? table.FieldByName("K").AsString() : std::string("none");
  }
  std::string Shown() {
    std::string keys;
    for (table.First(); !table.Eof(); table.Next()) keys += table.FieldByName("K").AsString() + " ";
    return keys;
  }

  TMemTable table;
};

// A key search compares the integers with the number given by value, as
// SQL's "=" does: a number between two integers finds neither, one beyond
// the integers finds none; a whole number, as a real or a text, finds its row.
TEST_F(IntegerKeyTest, AKeyBetweenTwoIntegersFindsNeither) {
  // The halves catch a key that is rounded like a stored value: 1.5 and 2.5 would both become 2
  // and find that row. The large reals catch a comparison made in doubles, where 2^53 would meet
  // 2^53 + 1 and 2^63 would meet the greatest integer.
  const struct {
    TVariant key;
    const char* finds;
  } cases[] = {
      {1.5, "none"},
      {-0.5, "none"},
      {2.5, "none"},
      {std::string("1.5"), "none"},
      {1e30, "none"},
      {-1e30, "none"},
      {9223372036854775808.0, "none"},  // 2^63, one past the greatest integer
      {9007199254740992.0, "none"},     // 2^53, beside 2^53 + 1
      {2.0, "2"},
      {std::string("2"), "2"},
      {std::string("2.0"), "2"},
      {std::int64_t{3}, "3"},
      {9007199254740994.0, "none"},
  };
  // The same keys are tried in both directions, since a descending order turns the comparison
  // round but must not change what counts as equal.
  for (const bool descending : {false, true}) {
    if (descending) {
      table.IndexDefs().push_back({"Down", "K", ixDescending});
      table.SetIndexName("Down");
    }
    for (const auto& c : cases) EXPECT_EQ(Found(c.key), c.finds) << c.key.AsString() << (descending ? " down" : "");
  }
}

// A range holds the integers between its bounds by value, as SQL's BETWEEN;
// the nearest row is the first integer at or after the number.
TEST_F(IntegerKeyTest, RangesAndTheNearestRowFollowTheNumbersByValue) {
  // Bounds must not be rounded to integers first: 1.25 to 1.75 would become 1 to 2 and show two
  // rows instead of none, and 2.5 to 4 would take in 2. A bound beyond the integers, such as 1e30,
  // leaves that side open up to the greatest key.
  const struct {
    TVariant low, high;
    const char* shows;
  } ranges[] = {
      {1.5, std::int64_t{3}, "2 3 "},
      {2.5, std::int64_t{4}, "3 "},
      {std::string("1.5"), std::string("3"), "2 3 "},
      {-0.5, 1.5, "1 "},
      {1.25, 1.75, ""},
      {2.0, 3.0, "2 3 "},
      {3.5, 1e30, "9007199254740993 9223372036854775807 "},
      {-1e30, 0.5, "-1 "},
      {9007199254740992.0, 9007199254740994.0, "9007199254740993 "},
  };
  for (const auto& r : ranges) {
    table.SetRange({r.low}, {r.high});
    EXPECT_EQ(Shown(), r.shows) << r.low.AsString() << " to " << r.high.AsString();
    // The searches for the nearest row further down need the whole table in view, so no range may
    // be left over.
    table.CancelRange();
  }
  const struct {
    TVariant key;
    const char* lands;
  } nearest[] = {{1.5, "2"}, {-0.5, "1"}, {std::string("2.5"), "3"}, {3.5, "9007199254740993"}, {-1e30, "-1"}};
  for (const auto& n : nearest) {
    EXPECT_TRUE(table.FindNearest({n.key}));
    EXPECT_EQ(table.FieldByName("K").AsString(), n.lands) << n.key.AsString();
  }
  // A value given to an integer field is held rounded, halves to even, as ever.
  for (const auto& [given, held] : {std::pair{1.5, 2}, std::pair{2.5, 2}, std::pair{-0.5, 0}, std::pair{2.4, 2}}) {
    // The value is read back before any Post, so the rounding has to happen as it is set. Cancel
    // then drops the row and leaves the table as it was. The same 1.5 that is held as 2 here finds
    // nothing as a key.
    table.Append();
    table.FieldByName("K").SetValue(given);
    EXPECT_EQ(table.FieldByName("K").AsInteger(), held) << given;
    table.Cancel();
  }
}

// Random integers against random numbers between and on them: a key search
// and a range show exactly the rows whose integers equal or lie between the
// numbers by value.
TEST(MemTable, RandomNumbersAgainstIntegerKeysMeetTheRowsEqualByValue) {
  // The fixed seed makes each run draw the same numbers, so a failing probe can be repeated.
  std::mt19937_64 random(10561);
  TMemTable table("Wholes");
  table.AddFieldDef({"K", TFieldType::Largeint});
  table.Open();
  std::vector<std::int64_t> keys;
  constexpr std::int64_t kTwoTo53 = std::int64_t{1} << 53;
  // Gives a whole number within 20 of zero or, for about one draw in four, within 20 of 2^53. The
  // narrow spans make keys repeat and make probes hit them often.
  const auto draw = [&] {
    const std::int64_t base = random() % 4 == 0 ? kTwoTo53 : 0;
    return base + static_cast<std::int64_t>(random() % 41) - 20;
  };
  for (int i = 0; i < 60; ++i) {
    keys.push_back(draw());
    table.Append();
    table.FieldByName("K").SetValue(keys.back());
    table.Post();
  }
  table.SetIndexFieldNames("K");
  // A whole number, a half, a quarter; as a real, an integer or a text.
  const auto number = [&]() -> TVariant {
    // Near zero this gives quarters such as 2.75. Near 2^53 a double has no room for a fraction,
    // so the sum rounds to a whole number there.
    const double real = static_cast<double>(draw()) + static_cast<double>(random() % 4) / 4.0;
    switch (random() % 3) {
      case 0: return real;
      // Only a whole number may become an integer. The cast would cut 2.5 down to 2, and the probe
      // would then test another number.
      case 1: return std::trunc(real) == real ? TVariant(static_cast<std::int64_t>(real)) : TVariant(real);
      default: return FormatShortest(real);
    }
  };
  // The number's exact value: a long double holds every int64 and double.
  const auto value = [](const TVariant& v) -> long double {
    if (v.Type() == TVarType::Integer) return static_cast<long double>(v.Integer());
    return v.Type() == TVarType::String ? std::stold(v.String()) : v.Float();
  };
  for (int probe = 0; probe < 300; ++probe) {
    const TVariant low = number(), high = number();
    SCOPED_TRACE(low.AsString() + " to " + high.AsString());
    std::size_t equal = 0, between = 0;
    for (const std::int64_t key : keys) {
      equal += static_cast<long double>(key) == value(low);
      // The bounds are drawn independently, so low may lie above high. No key counts then, and the
      // table has to show an empty range as well.
      between += value(low) <= static_cast<long double>(key) && static_cast<long double>(key) <= value(high);
    }
    EXPECT_EQ(table.FindKey({low}), equal > 0);
    // Keys may be held more than once, so the value of the row found is checked and not which of
    // the equal rows it is.
    if (equal > 0) {
      EXPECT_EQ(static_cast<long double>(table.FieldByName("K").AsInteger()), value(low));
    }
    table.SetRange({low}, {high});
    EXPECT_EQ(static_cast<std::size_t>(table.RecordCount()), between);
    table.CancelRange();
  }
}

TEST_F(MemTableTest, FollowsANamedDescendingIndex) {
  Add("A", 1, 0);
  Add("B", 3, 0);
  Add("C", 2, 0);
  table.IndexDefs().push_back({"BySubDown", "Sub", ixDescending});
  // The name is matched without regard to case, yet IndexName() gives it back as it was set, not
  // as it was defined. A name that is unknown throws and leaves the index in use unchanged.
  table.SetIndexName("bysubdown");
  EXPECT_EQ(Codes(), "B C A ");
  EXPECT_THROW(table.SetIndexName("missing"), EDatabaseError);
  EXPECT_EQ(table.IndexName(), "bysubdown");
}

TEST_F(MemTableTest, RangesOnLeadingKeysAndCancelKeepsTheRow) {
  for (const char* code : {"A", "B", "C", "D"}) {
    Add(code, 1, 0);
    Add(code, 2, 0);
  }
  table.SetIndexFieldNames("Code;Sub");
  // Bounds on Code alone take in each row of B and C, whatever its Sub. The fuller bounds below
  // cut inside the codes: from B 2 to C 1 leaves out B 1 and C 2.
  table.SetRange({"B"}, {"C"});
  EXPECT_EQ(table.RecordCount(), 4);
  EXPECT_EQ(Codes(), "B B C C ");
  table.SetRange({"B", 2}, {"C", 1});
  EXPECT_EQ(Codes(), "B C ");
  // Puts the cursor on C 1, the last row of the range, so that the checks after CancelRange can
  // tell that the row was kept while the view grew to eight.
  table.Last();
  table.CancelRange();
  EXPECT_EQ(table.RecordCount(), 8);
  EXPECT_EQ(table.FieldByName("Code").AsString(), "C");
  EXPECT_EQ(table.FieldByName("Sub").AsInteger(), 1);
}

TEST_F(MemTableTest, PostedRowsStayInTheirPlaceInRangeAndOrder) {
  // The order is set before the rows arrive, so each Post has to find the place of its row: Sub
  // values 5, 1 and 3 show as B C A.
  table.SetIndexFieldNames("Sub");
  Add("A", 5, 0);
  Add("B", 1, 0);
  Add("C", 3, 0);
  EXPECT_EQ(Codes(), "B C A ");
  ASSERT_TRUE(table.FindKey({1}));
  table.Edit();
  table.FieldByName("Sub").SetValue(9);
  // The new key 9 moves B from the first place to the last, and the cursor must go with the row
  // instead of staying at the old position.
  table.Post();
  EXPECT_EQ(table.FieldByName("Code").AsString(), "B");
  EXPECT_EQ(Codes(), "C A B ");
}

TEST_F(MemTableTest, FiltersByTextAndByHandler) {
  Add("A", 1, 1.0);
  Add("B", 2, 2.0);
  Add("C", 3, 3.0);
  table.SetFilterText("Price >= 2 AND Code <> 'C'");
  table.SetFiltered(true);
  EXPECT_EQ(Codes(), "B ");
  EXPECT_EQ(table.RecordCount(), 1);
  // An expression that doesn't parse is refused as it is set, and the filter text from before
  // stays.
  EXPECT_THROW(table.SetFilterText("Price >="), EDatabaseError);
  EXPECT_EQ(table.Filter(), "Price >= 2 AND Code <> 'C'");
  // The text is cleared so that the handler alone decides. It turns down the row with Sub 2, which
  // leaves A and C.
  table.SetFilterText("");
  table.events.onFilterRecord = [](TMemTable& t) { return t.FieldByName("Sub").AsInteger() != 2; };
  table.First();
  EXPECT_EQ(Codes(), "A C ");
  // The handler is still assigned, but with filtering off it has no say and all three rows count.
  table.SetFiltered(false);
  EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(MemTableTest, ReturnsToABookmarkedRow) {
  Add("A", 1, 0);
  Add("B", 2, 0);
  table.First();
  const TBookmark mark = table.GetBookmark();
  table.Last();
  table.GotoBookmark(mark);
  EXPECT_EQ(table.FieldByName("Code").AsString(), "A");
  table.Delete();
  // A bookmark stands for the row, not for its position: B now lies where A was, and the mark is
  // still invalid.
  EXPECT_FALSE(table.BookmarkValid(mark));
  EXPECT_THROW(table.GotoBookmark(mark), EDatabaseError);
  EXPECT_THROW(table.GotoBookmark({1, 2}), EDatabaseError);
}

TEST_F(MemTableTest, HoldsDataEventsWhileLocked) {
  std::vector<TDataEvent> seen;
  table.onDataEvent = [&seen](TMemTable&, TDataEvent event) { seen.push_back(event); };
  table.BeginUpdate();
  Add("A", 1, 0);
  EXPECT_TRUE(seen.empty());
  // Appending and posting the row while locked comes out as one change event at the end, not one
  // for each step.
  table.EndUpdate();
  EXPECT_EQ(seen, std::vector<TDataEvent>{TDataEvent::DataSetChange});
}

TEST_F(MemTableTest, SortsRowsAddedWithoutIndexMaintenanceWhenAsked) {
  table.SetIndexFieldNames("Sub");
  // With index maintenance off, posted rows go to the end whatever their key, so Sub values 3, 1
  // and 2 show as A B C until something sorts them.
  table.SetEnableIndexes(false);
  Add("A", 3, 0);
  Add("B", 1, 0);
  Add("C", 2, 0);
  EXPECT_EQ(Codes(), "A B C ");
  EXPECT_TRUE(table.FindKey({1}));  // a key search sorts first
  EXPECT_EQ(table.FieldByName("Code").AsString(), "B");
  table.SetEnableIndexes(true);
  table.UpdateIndexes();
  EXPECT_EQ(Codes(), "B C A ");
}

TEST_F(MemTableTest, ADetailFollowsItsMaster) {
  Add("A", 1, 0);
  Add("B", 2, 0);
  TMemTable lines("Lines");
  lines.AddFieldDef({"Code", TFieldType::String, 20});
  lines.AddFieldDef({"Line", TFieldType::Integer});
  // The detail is ordered by Code first, the field that ties it to its master, with the line
  // number second.
  lines.SetIndexFieldNames("Code;Line");
  lines.Open();
  for (const auto& [code, line] : {std::pair{"A", 1}, {"A", 2}, {"B", 1}}) {
    lines.Append();
    lines.FieldByName("Code").SetValue(code);
    lines.FieldByName("Line").SetValue(line);
    lines.Post();
  }
  lines.SetMasterFields("Code");
  lines.SetMasterSource(&table);
  // Moving the master is all that happens here: the detail follows without a call of its own, to
  // two lines for A and then one for B.
  table.First();
  EXPECT_EQ(lines.RecordCount(), 2);
  table.Next();
  EXPECT_EQ(lines.RecordCount(), 1);
  EXPECT_EQ(lines.FieldByName("Code").AsString(), "B");
  table.Delete();
  table.Delete();
  EXPECT_EQ(lines.RecordCount(), 0);  // a master without rows leaves nothing to show
  // Without a master the detail shows all its rows again, so following one only hid them.
  lines.SetMasterSource(nullptr);
  EXPECT_EQ(lines.RecordCount(), 3);
}

TEST_F(MemTableTest, ClosingDropsTheRows) {
  Add("A", 1, 0);
  // Close drops the rows but keeps the field definitions, so the table can be opened again as it
  // is. While closed it counts 0 rows, but moving in it is an error.
  table.Close();
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_THROW(table.First(), EDatabaseError);
  table.Open();
  EXPECT_TRUE(table.IsEmpty());
}

// A table of parts whose calculated "Label" joins the code and the price, as
// a description looked up by number would: each row shows its own, worked
// out from its values as they are at the moment of reading.
class CalculatedFieldTest : public ::testing::Test {
 protected:
  CalculatedFieldTest() : table("Parts") {
    table.AddFieldDef({"Code", TFieldType::String, 20});
    table.AddFieldDef({"Label", TFieldType::String, 40, TFieldKind::Calculated});
    table.AddFieldDef({"Price", TFieldType::Integer});
    // The handler counts its runs, so the tests can tell a value worked out afresh from one kept
    // since the last read.
    table.onCalcFields = [this](TMemTable& t) {
      ++calculations;
      t.FieldByName("Label").SetValue(t.FieldByName("Code").AsString() + "=" + t.FieldByName("Price").AsString());
    };
    table.Open();
    for (const auto& [code, price] : {std::pair{"A", 1}, {"B", 2}, {"C", 3}}) {
      table.Append();
      table.FieldByName("Code").SetValue(code);
      table.FieldByName("Price").SetValue(price);
      table.Post();
    }
    table.First();
    // Set to zero after the rows are in, so that only runs caused by a test itself are counted.
    calculations = 0;
  }

  std::string Label() { return table.FieldByName("Label").AsString(); }

  TMemTable table;
  int calculations = 0;
};

TEST_F(CalculatedFieldTest, EachRowShowsItsOwnValueWorkedOutOnceWhenRead) {
  std::string labels;
  // Each label is read twice, so three calculations instead of six show that the value is kept
  // while the cursor stays on its row.
  for (table.First(); !table.Eof(); table.Next()) labels += Label() + " " + Label() + " ";
  EXPECT_EQ(labels, "A=1 A=1 B=2 B=2 C=3 C=3 ");
  EXPECT_EQ(calculations, 3);
  // Moving over rows without reading them works nothing out.
  for (table.First(); !table.Eof(); table.Next()) table.FieldByName("Price").AsInteger();
  EXPECT_EQ(calculations, 3);
  EXPECT_EQ(table.FieldByName("Label").DataType(), TFieldType::String);
  EXPECT_TRUE(table.FieldByName("Label").Calculated());
  EXPECT_FALSE(table.FieldByName("Price").Calculated());
}

TEST_F(CalculatedFieldTest, FollowsTheRowBeingEditedAndTheRowAsPostedOrCancelled) {
  EXPECT_EQ(Label(), "A=1");
  table.Edit();
  table.FieldByName("Price").SetValue(7);
  // Writing Price has to discard the label kept from the read above, or this would still say A=1.
  EXPECT_EQ(Label(), "A=7");
  table.Cancel();
  EXPECT_EQ(Label(), "A=1");
  table.Edit();
  EXPECT_EQ(Label(), "A=1");
  table.FieldByName("Price").SetValue(8);
  table.Post();
  EXPECT_EQ(Label(), "A=8");  // the same row, with other values
  table.Insert();
  // The new row has neither code nor price, and both nulls read as empty text, which leaves just
  // the sign between them.
  EXPECT_EQ(Label(), "=");
  table.FieldByName("Code").SetValue("D");
  EXPECT_EQ(Label(), "D=");
  table.Cancel();
  table.Last();
  // C is the last row, so the cursor falls back to B, and the label must be worked out for B and
  // not left from C.
  table.Delete();
  EXPECT_EQ(Label(), "B=2");
}

TEST_F(CalculatedFieldTest, OnlyTheHandlerWritesCalculatedFieldsAndItWritesNothingElse) {
  table.Edit();
  try {
    table.FieldByName("Label").SetValue("x");
    FAIL();
  } catch (const EDatabaseError& error) {
    EXPECT_STREQ(error.what(), "Parts: Field 'Label' cannot be modified");
  }
  table.Cancel();
  table.onCalcFields = [](TMemTable& t) { t.FieldByName("Price").SetValue(0); };
  table.Next();
  // Reading the label runs the handler, so its forbidden write to Price surfaces as an error of
  // the read. The 2 of row B is left untouched.
  EXPECT_THROW(Label(), EDatabaseError);
  EXPECT_EQ(table.FieldByName("Price").AsInteger(), 2);
  // A handler that fails runs again at the next read; one that sets nothing
  // leaves the field null.
  table.onCalcFields = nullptr;
  EXPECT_TRUE(table.FieldByName("Label").IsNull());
}

TEST_F(CalculatedFieldTest, AreNotStoredSortedOrFilteredOnButAFilterHandlerSeesThem) {
  // Label is field 1 in the order of the definitions. The stored rows have a place for it but hold
  // null there.
  for (const auto& row : table.AllRows()) EXPECT_TRUE(row[1].IsNull());
  EXPECT_THROW(table.SetIndexFieldNames("Label"), EDatabaseError);
  // The text is accepted while filtering is off. The calculated field is refused only once the
  // filter is switched on.
  table.SetFilterText("Label = 'B=2'");
  EXPECT_THROW(table.SetFiltered(true), EDatabaseError);
  table.SetFilterText("");
  table.events.onFilterRecord = [this](TMemTable& t) {
    // The handler reads the label of the row under test, so the calculation has to follow each row
    // the filter tries and not the one the cursor was on.
    return Label() != "B=2" && t.FieldByName("Price").AsInteger() > 0;
  };
  table.SetFiltered(true);
  std::string labels;
  for (table.First(); !table.Eof(); table.Next()) labels += Label() + " ";
  EXPECT_EQ(labels, "A=1 C=3 ");
}

TEST(MemTable, CalculatedFieldsOfAnEmptyTableAreNull) {
  TMemTable table("Empty");
  table.AddFieldDef({"Code", TFieldType::String, 20});
  table.AddFieldDef({"Label", TFieldType::String, 40, TFieldKind::Calculated});
  table.onCalcFields = [](TMemTable& t) { t.FieldByName("Label").SetValue("set"); };
  table.Open();
  // The handler would set a text, but without a row there is nothing to work out, and the field
  // reads as null.
  EXPECT_TRUE(table.FieldByName("Label").IsNull());
}

}  // namespace
}  // namespace zo
