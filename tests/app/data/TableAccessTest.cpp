/*
 * Checks the Cmdb_ functions through which tables are opened, indexed, searched and positioned. An
 * alias leads to a connection, the catalogue row supplies key fields, policy and buffer count, and
 * the result is kept in a Cmdb_TableInfo that stays with the table until it closes. Tests that
 * change DB_TABLES on the server call ReloadCatalog before Open, as the catalogue is held in
 * memory. Searches, ranges and bookmarks report trouble by their result, while the conversions to
 * key values, tested last without the fixture, throw ERendix8Error.
 */
#include "DataFixture.h"

#include "app/data/Rendix8Error.h"

namespace zo {
namespace {

using test::DataFixture;

TEST_F(DataFixture, MapsAliasesToConnectionsWithoutCase) {
  EXPECT_EQ(Cmdb_ConnectionOf(layer, "fotoloc"), loc.get());
  EXPECT_EQ(Cmdb_ConnectionOf(layer, "ZuzeZov"), net.get());
  // Several aliases may share one connection.
  EXPECT_EQ(Cmdb_ConnectionOf(layer, "FotoUsr"), net.get());
  EXPECT_EQ(Cmdb_ConnectionOf(layer, "R8EXP"), nullptr);  // not bound here
  EXPECT_EQ(Cmdb_ConnectionOf(layer, "ELSEWHERE"), nullptr);
  // Looking up an unknown alias answers null, but binding one throws.
  EXPECT_THROW(layer.BindAlias("ELSEWHERE", net.get()), std::invalid_argument);
  // The table is found in lower case and with its file extension, though the server calls it
  // PARTS.
  EXPECT_TRUE(Cmdb_TableExists(layer, "parts.db", "ZUZEZOV"));
  EXPECT_TRUE(Cmdb_TableExists(layer, "LOCALS", "FOTOLOC"));
  // Existence is judged on the alias's own connection: LOCALS is found through FOTOLOC and not
  // through ZUZEZOV.
  EXPECT_FALSE(Cmdb_TableExists(layer, "LOCALS", "ZUZEZOV"));
  EXPECT_FALSE(Cmdb_TableExists(layer, "PARTS", "ELSEWHERE"));
  EXPECT_EQ(Cmdb_CatalogTable(layer), catalog.get());
}

TEST_F(DataFixture, OpensByAliasWithTheCatalogueKey) {
  std::unique_ptr<TR8Table> parts;
  // The empty last argument leaves the choice of key to the catalogue. The extension is dropped
  // from the name, as the next check shows.
  ASSERT_TRUE(Cmdb_OpenTable(layer, parts, "ZUZEZOV", "PARTS.DB", false, ""));
  EXPECT_EQ(parts->TableName(), "PARTS");
  EXPECT_EQ(parts->IndexFieldNames(), "ID");
  std::string keyFields;
  Cmdb_TableInfo* info = Cmdb_TableInfoOf(*parts, keyFields);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Table, parts.get());
  EXPECT_EQ(keyFields, "ID");
  EXPECT_EQ(info->KeyFieldList, std::vector<std::string>{"ID"});
  EXPECT_EQ(info->PrimaryKey, "ID");
  EXPECT_EQ(info->Policy, "toco_memory");
  // Closing empties the caller's pointer, so neither the table nor the info read from it may be
  // used afterwards.
  Cmdb_CloseTable(parts);
  EXPECT_EQ(parts, nullptr);
}

TEST_F(DataFixture, OpensATableWithoutCatalogueRowWithItsOwnKeys) {
  // The key given by the caller stands in for the missing catalogue row and is stored in upper
  // case.
  TR8Table* notes = Open("ZUZEZOV", "NOTES", true, "Code");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->IndexFieldNames(), "CODE");
  EXPECT_EQ(notes->RecordCount(), 3);
  // A table without a catalogue row still has an information record, with an empty PrimaryKey. A
  // failed read of the catalogue does not remove it.
  EXPECT_TRUE(notes->TableInfo()->PrimaryKey.empty());
  EXPECT_FALSE(Cmdb_ReadTableInfo(*notes));
  EXPECT_NE(notes->TableInfo(), nullptr);
}

TEST_F(DataFixture, ReportsCatalogueGapsOnlyToTheDebugHook) {
  std::vector<std::string> messages;
  layer.debugMessage = [&messages](const std::string& text) { messages.push_back(text); };
  ASSERT_NE(Open("ZUZEZOV", "NOTES"), nullptr);
  // Both messages are compared in order. Neither gap stops the table from opening.
  EXPECT_EQ(messages, (std::vector<std::string>{"R8 error: Primary Index undefined for NOTES",
                                                "R8: Table NOTES not found in DB_TABLES..."}));
  layer.debugMessage = nullptr;
  EXPECT_NE(Open("ZUZEZOV", "NOTES"), nullptr);  // silent while the switch is off
}

TEST_F(DataFixture, LowersTheBufferCountToTheRows) {
  Admin("CREATE TABLE WIDE (Id INTEGER PRIMARY KEY)");
  Admin("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) INSERT INTO WIDE SELECT i FROM n");
  Admin("CREATE TABLE EMPTY (Id INTEGER PRIMARY KEY)");
  Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
        " ('WIDE', 'Id', 20, 'toco_memory'), ('EMPTY', 'Id', 0, 'toco_memory')");
  // Leaves four of the five rows and adds three, so PARTS has 7.
  Admin("DELETE FROM PARTS WHERE Id > 4");
  Admin("INSERT INTO PARTS (Code, Sub) VALUES ('X', 1), ('Y', 1), ('Z', 1)");
  ReloadCatalog();
  const struct {
    const char* table;
    int bufferCount;
  } cases[] = {{"PARTS", 7}, {"EMPTY", 1}, {"WIDE", 20}};
  // PARTS comes down to its 7 rows. WIDE keeps its 20, since 500 rows are more than that. EMPTY
  // has no rows and a stored count of 0, yet gets 1, the lowest count used here.
  for (const auto& c : cases) {
    TR8Table* table = Open("ZUZEZOV", c.table);
    ASSERT_NE(table, nullptr) << c.table;
    EXPECT_EQ(table->TableInfo()->BufferCount, c.bufferCount) << c.table;
  }
}

TEST_F(DataFixture, ChoosesKeyFieldsOnlyWhenTheyChange) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  // An empty field list keeps the current index.
  Cmdb_SetIndex(*parts, "");
  EXPECT_EQ(parts->IndexFieldNames(), "ID");
  Cmdb_SetIndex(*parts, "code;sub");
  EXPECT_EQ(parts->IndexFieldNames(), "CODE;SUB");
  EXPECT_EQ(parts->TableInfo()->KeyFieldList, (std::vector<std::string>{"CODE", "SUB"}));
  // The values follow the order of the index fields, Code and then Sub, so the index must be
  // chosen first. The lower-case "c" finds the row with Code C.
  EXPECT_TRUE(Cmdb_FindKey(*parts, {"c", 1}));
  EXPECT_EQ(parts->FieldByName("Id").AsInteger(), 3);

  // The catalogue's own index keeps the spelling TAB_Tabella instead of turning to upper case like
  // the tables above.
  Cmdb_SetIndex(*catalog, "tab_tabella");
  EXPECT_EQ(catalog->IndexFieldNames(), "TAB_Tabella");
}

TEST_F(DataFixture, SplitsFieldListsAsStored) {
  // An empty item in the middle becomes a single space, while a trailing semicolon adds nothing:
  // "A;;B;" gives "A", " " and "B". Spaces around an item are kept.
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {{"", {}}, {"A", {"A"}}, {"A;B", {"A", "B"}}, {"A;;B;", {"A", " ", "B"}}, {" A ; B", {" A ", " B"}}};
  for (const auto& c : cases) {
    // The old entry shows that the list is replaced, not extended.
    std::vector<std::string> items = {"stale"};
    Cmdb_SplitFieldList(c.text, items);
    EXPECT_EQ(items, c.items) << c.text;
  }
}

TEST_F(DataFixture, KeepsTheFixedIndexTextOfTheCatalogue) {
  std::vector<std::string> lines;
  ASSERT_TRUE(Cmdb_ReadIndexDefs(*catalog, lines));
  // The comparison is exact, including the blank lines that end each section.
  EXPECT_EQ(lines, (std::vector<std::string>{"[General]", "IndexesCount=1", "", "[Index0]", "IndexName=PK_Db_tables",
                                             "ColumnsCount=1", "Column0Name=TAB_Tabella ASC", "Unique=1", "Primary=1",
                                             "Descending=0", "IndexFieldNames=TAB_Tabella", ""}));
}

TEST_F(DataFixture, WritesIndexTextOnlyWhenItChanged) {
  TR8Table* view = Open("ZUZEZOV", "PARTS_VIEW");
  ASSERT_NE(view, nullptr);
  std::vector<std::string> stored;
  ASSERT_TRUE(Cmdb_ReadIndexDefs(*view, stored));
  int edits = 0;
  // The index text lives in the table's catalogue row, so a write shows as an edit of the
  // catalogue, not of the view.
  catalog->events.beforeEdit = [&edits](TMemTable&) { ++edits; };
  // Unchanged text reports success without touching the row. One added line then causes exactly
  // one edit.
  EXPECT_TRUE(Cmdb_WriteIndexDefs(*view, stored));
  EXPECT_EQ(edits, 0);
  stored.push_back("changed");
  EXPECT_TRUE(Cmdb_WriteIndexDefs(*view, stored));
  EXPECT_EQ(edits, 1);
  TR8Table* notes = Open("ZUZEZOV", "NOTES");
  ASSERT_NE(notes, nullptr);
  EXPECT_FALSE(Cmdb_WriteIndexDefs(*notes, stored));  // no catalogue row
  EXPECT_FALSE(Cmdb_ReadIndexDefs(*notes, stored));
}

TEST_F(DataFixture, KeepsOneTableInformationRecordPerTable) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  Cmdb_TableInfo* first = Cmdb_PutTableInfo(*parts, "A");
  Cmdb_TableInfo* second = Cmdb_PutTableInfo(*parts, "B");
  // The second call updates the existing record in place, so a pointer taken earlier sees the new
  // key fields. Close ends the record, and with it such pointers.
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->KeyFields, "B");
  parts->Close();
  EXPECT_EQ(parts->TableInfo(), nullptr);
}

TEST_F(DataFixture, ReturnsToABookmarkOrReportsThatItIsGone) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  // No bookmark means nothing to return to, which counts as success.
  EXPECT_TRUE(Cmdb_GotoBookmark(*parts, nullptr));
  ASSERT_TRUE(parts->FindKey({2}));
  std::unique_ptr<Cmdb_Bookmark> mark = Cmdb_GetBookmark(*parts);
  ASSERT_NE(mark, nullptr);
  // The bookmark also notes the statement whose rows were loaded when it was taken.
  EXPECT_EQ(mark->LoadedSQL, "SELECT * FROM PARTS");
  parts->First();
  EXPECT_TRUE(Cmdb_GotoBookmark(*parts, mark.get()));
  EXPECT_EQ(parts->FieldByName("Id").AsInteger(), 2);
  // The range hides Id 2, so the marked row can't be reached although it is still in memory.
  parts->SetRange({4}, {5});
  EXPECT_FALSE(Cmdb_GotoBookmark(*parts, mark.get()));
  EXPECT_EQ(parts->FieldByName("Id").AsInteger(), 5);  // it tried again from the last row
  Cmdb_FreeBookmark(*parts, mark);
  EXPECT_EQ(mark, nullptr);
}

TEST_F(DataFixture, DoesNothingWhileTerminating) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  layer.SetTerminating(true);
  // Clears the statements of the open, so that the last check covers the calls made while
  // terminating.
  sent.clear();
  EXPECT_FALSE(Cmdb_FindKey(*parts, {1}));
  EXPECT_FALSE(Cmdb_RunTableSQL(*parts, "SELECT * FROM PARTS"));
  EXPECT_EQ(Cmdb_GetBookmark(*parts), nullptr);
  Cmdb_SetRange(*parts, {1}, {2});
  // Cmdb_SetRange returns nothing, so its lack of effect is read from the table.
  EXPECT_FALSE(parts->RangeActive());
  EXPECT_TRUE(sent.empty());
}

TEST_F(DataFixture, SearchesAndRangesSwallowTheirErrors) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  // The text can't become a value for the Id field; the search answers false instead of throwing.
  EXPECT_FALSE(Cmdb_FindKey(*parts, {"not a number"}));
  // Gives three values to an index of one field. The test passes here if no exception escapes, and
  // the range after it shows that the table still works.
  Cmdb_FindNearest(*parts, {1, 2, 3});
  Cmdb_SetRangeEqual(*parts, {3});
  EXPECT_EQ(parts->RecordCount(), 1);
  Cmdb_CancelRange(*parts);
  EXPECT_EQ(parts->RecordCount(), 5);
  parts->Close();
  // A closed table is answered with false too.
  EXPECT_FALSE(Cmdb_FindKey(*parts, {1}));
}

TEST(TableAccess, ConvertsKeyValuesByFieldType) {
  // For integer fields, empty text and null both become 0.
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("", TFieldType::Integer), TVariant(0));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec(TVariant(), TFieldType::Smallint), TVariant(0));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("12", TFieldType::AutoInc), TVariant(12));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec(7, TFieldType::WideString), TVariant("7"));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("x", TFieldType::String), TVariant("x"));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("x", TFieldType::Memo), TVariant("x"));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("x", TFieldType::WideMemo), TVariant("x"));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("1", TFieldType::Boolean), TVariant(true));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("2.5", TFieldType::Float), TVariant(2.5));
  // Dates, time stamps and binaries are keys of their own kind (a detail
  // linked on one filters by it).
  const TDateTime day = *ParseIsoDateTime("2024-03-05");
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("2024-03-05", TFieldType::DateTime), TVariant(day));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec(day, TFieldType::Date), TVariant(day));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec(day, TFieldType::Time), TVariant(day));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec(TBlob{0, 0xFF}, TFieldType::Bytes), TVariant(TBlob{0, 0xFF}));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("1", TFieldType::Blob), TVariant(TBlob{'1'}));
  // A double as an exact decimal keeps every digit it needs to read back.
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec(0.1 + 0.2, TFieldType::FMTBcd), TVariant("0.30000000000000004"));
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec(1234567890.1234567, TFieldType::FMTBcd), TVariant("1234567890.1234567"));
  // Text for an exact decimal must not pass through a double, which holds about 17 significant
  // digits and would lose the final 1.
  EXPECT_EQ(Cmdb_FieldVariantToTVarRec("1.00000000000000000001", TFieldType::FMTBcd),
            TVariant("1.00000000000000000001"));
  // Text that can't be read as the field's type is refused, and so is a number for a binary field,
  // although text such as "1" above becomes its bytes.
  const struct {
    TVariant value;
    TFieldType type;
  } refused[] = {{"abc", TFieldType::Integer}, {"yesterday", TFieldType::DateTime}, {2.5, TFieldType::Blob}};
  for (const auto& r : refused) {
    try {
      (void)Cmdb_FieldVariantToTVarRec(r.value, r.type);
      // Records the failure without leaving the test, so the remaining values are still tried.
      ADD_FAILURE() << r.value.AsString();
    } catch (const ERendix8Error& error) {
      EXPECT_EQ(error.Code(), 1001);
      EXPECT_EQ(error.RoutineName(), "Cmdb_VariantToTVarRec");
      // The error carries the original exception, so a caller can rethrow the cause.
      EXPECT_THROW(std::rethrow_exception(error.Owned()), EVariantError);
    }
  }
}

TEST(TableAccess, ConvertsDynamicValuesToKeyValues) {
  // Without a field type to go by, null becomes empty text, not the 0 an integer field would get.
  EXPECT_EQ(Cmdb_VariantToTVarRec(TVariant()), TVariant(""));
  EXPECT_EQ(Cmdb_VariantToTVarRec(5), TVariant(5));
  EXPECT_EQ(Cmdb_VariantToTVarRec("t"), TVariant("t"));
  try {
    // A binary has no key value here and is refused with the name of its type. With a binary field
    // type, the conversion above accepts it.
    Cmdb_VariantToTVarRec(TBlob{1});
    FAIL();
  } catch (const ERendix8Error& error) {
    EXPECT_EQ(error.Code(), 1003);
    EXPECT_STREQ(error.what(), "Unknown type Blob");
  }
}

TEST(TableAccess, WritesKeyValuesAsText) {
  EXPECT_EQ(Cmdb_TVarRecToStr(2.5), "2.5");
  // True is written as -1, not 1, so text compared with this result has to use the same form.
  EXPECT_EQ(Cmdb_TVarRecToStr(true), "-1");
  EXPECT_EQ(Cmdb_TVarRecToStr(false), "0");
  // The value lies beyond 32 bits and must keep its digits and sign.
  EXPECT_EQ(Cmdb_TVarRecToStr(std::int64_t{-12345678901}), "-12345678901");
  EXPECT_EQ(Cmdb_TVarRecToStr(""), "");
  // A binary gives empty text instead of an error, so the result can't be told from that of an
  // empty string.
  EXPECT_EQ(Cmdb_TVarRecToStr(TBlob{65}), "");
  EXPECT_TRUE(Cmdb_IsUnquotedFieldType(TFieldType::AutoInc));
  EXPECT_TRUE(Cmdb_IsUnquotedFieldType(TFieldType::Currency));
  EXPECT_FALSE(Cmdb_IsUnquotedFieldType(TFieldType::Boolean));
  // Largeint is not among the unquoted types although it is numeric. Likewise Memo does not count
  // as a string type, though its text converts like a string's.
  EXPECT_FALSE(Cmdb_IsUnquotedFieldType(TFieldType::Largeint));
  EXPECT_TRUE(Cmdb_IsStringFieldType(TFieldType::WideString));
  EXPECT_FALSE(Cmdb_IsStringFieldType(TFieldType::Memo));
  // Copies the leading values up to the given count: 2 of 3 leaves 1 and 2.
  EXPECT_EQ(Cmdb_CopyTVarRecArray({1, 2, 3}, 2), (std::vector<TVariant>{1, 2}));
}

}  // namespace
}  // namespace zo
