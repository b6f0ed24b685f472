// Write-back on every engine (instantiated per engine by each test binary).

#include "DataFixture.h"
#include "platform/DatabaseError.h"

namespace zo {
namespace {

// Each test changes rows through TR8Table and then compares two views: what the table holds in
// memory and what the server returns through the admin helpers. Both sides matter, since a write
// can reach the server and still leave memory stale, or the other way round.
class WriteBackTest : public test::EngineTest {
 protected:
  // Runs an action that must be refused with the given text after the table name.
  template <typename Action>
  void ExpectRefused(Action action, const std::string& table, const std::string& text) {
    try {
      action();
      // ADD_FAILURE does not end the test, so the checks after a missing refusal still run. An
      // exception of another type is not caught here and fails the calling test.
      ADD_FAILURE() << "not refused";
    } catch (const EDatabaseError& error) {
      EXPECT_EQ(std::string(error.what()), table + ": " + text);
    }
  }

  // Reads past the tables through AdminValue, which still answers after a test has disconnected
  // net.
  double ServerPrice(int id) { return AdminValue("SELECT Price FROM PARTS WHERE Id = ?", {id}).AsFloat(); }
  std::int64_t ServerCount(const std::string& table) {
    // A table name cannot be a statement parameter, so it is joined into the text; callers pass
    // plain literals.
    return AdminValue("SELECT COUNT(*) FROM " + table).AsInteger();
  }
};

TEST_P(WriteBackTest, AnEditIsWrittenByKeyAndStampsTheCatalogue) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  ASSERT_TRUE(parts->FindKey({2}));
  // Forgets the statements of opening and searching, so the counts below cover the edit and the
  // post alone.
  sent.clear();
  parts->Edit();
  parts->FieldByName("Price").SetValue(7.25);
  parts->Post();
  EXPECT_DOUBLE_EQ(ServerPrice(2), 7.25);
  // The whole statement is compared, which fixes two rules: SET names just the changed column, and
  // WHERE names just the key. A post that wrote all columns, or compared old values in WHERE,
  // would count 0 here.
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                          [](const std::string& statement) {
                            return EqualsIgnoringCase(
                                statement, "UPDATE PARTS SET Price = ? WHERE (Id = ?)");
                          }),
            1)
      << Sent();
  EXPECT_EQ(Count("UPDATE DB_TABLES SET TAB_LastModified = ? WHERE TAB_Tabella = ?"), 1);
  EXPECT_FALSE(AdminValue("SELECT TAB_LastModified FROM DB_TABLES WHERE TAB_Tabella = 'PARTS'").IsNull());
  // The post leaves the table on the edited record and adds no second copy of it in memory.
  EXPECT_EQ(parts->FieldByName("Id").AsInteger(), 2);
  EXPECT_EQ(parts->RecordCount(), 5);
}

TEST_P(WriteBackTest, APostWithoutChangesWritesNothing) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  sent.clear();
  parts->Edit();
  parts->Post();
  // With position 0, rfind can match at the start of the text alone, so npos means the statement
  // does not begin with UPDATE PARTS. Other statements sent by Edit or Post are allowed.
  for (const std::string& statement : sent) EXPECT_EQ(statement.rfind("UPDATE PARTS", 0), std::string::npos);
}

TEST_P(WriteBackTest, AnInsertTakesTheIdentityTheServerAssigned) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  parts->Append();
  parts->FieldByName("Code").SetValue("F");
  parts->FieldByName("Sub").SetValue(9);
  // Holds both quote characters of SQL, so the value comes back unchanged only if it never ends up
  // as raw statement text.
  parts->FieldByName("Long Name").SetValue("O'Brien's \"lamp\"");
  parts->Post();
  // Id was never set here; Post has to bring the number back into the row. The newest row has the
  // highest Id, hence the comparison with MAX(Id).
  const std::int64_t id = parts->FieldByName("Id").AsInteger();
  EXPECT_EQ(id, AdminValue("SELECT MAX(Id) FROM PARTS").AsInteger());
  EXPECT_EQ(AdminValue("SELECT \"Long Name\" FROM PARTS WHERE Id = ?", {id}), TVariant("O'Brien's \"lamp\""));
  EXPECT_EQ(parts->RecordCount(), 6);
}

TEST_P(WriteBackTest, ADeleteRemovesTheServerRow) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  ASSERT_TRUE(parts->FindKey({2}));
  parts->Delete();
  EXPECT_EQ(ServerCount("PARTS"), 4);
  EXPECT_EQ(parts->RecordCount(), 4);
  // The key is gone from memory as well, so no refresh is needed after a delete.
  EXPECT_FALSE(parts->FindKey({2}));
}

TEST_P(WriteBackTest, NullKeyFieldsArePostedAsEmptyTextAndZero) {
  TR8Table* prices = Open("ZUZEZOV", "PRICES");
  ASSERT_NE(prices, nullptr);
  // The test depends on this key: Code and Sub are the fields left unset below.
  ASSERT_EQ(prices->IndexFieldNames(), "CODE;SUB");
  prices->Append();
  prices->FieldByName("Price").SetValue(5.0);
  prices->Post();
  // In SQL a comparison with NULL never holds, so this WHERE finds the row only if Code was stored
  // as '' and Sub as 0.
  EXPECT_DOUBLE_EQ(AdminValue("SELECT Price FROM PRICES WHERE Code = '' AND Sub = 0").AsFloat(), 5.0);
}

TEST_P(WriteBackTest, FillsTheAuditFields) {
  TR8Table* audited = Open("ZUZEZOV", "AUDITED");
  ASSERT_NE(audited, nullptr);
  // Set in lower case on purpose: the audit fields are expected to hold the name in capitals.
  layer.workstation.user = "anna";
  audited->Append();
  audited->FieldByName("Name").SetValue("first");
  audited->Post();
  const std::int64_t id = audited->FieldByName("Id").AsInteger();
  // Reads one audit column of the same row by its Id, so the checks before and after the second
  // post look at the same record.
  auto server = [&](const char* column) {
    return AdminValue(std::string("SELECT ") + column + " FROM AUDITED WHERE Id = ?", {id});
  };
  EXPECT_EQ(server("CreazioneUtente"), TVariant("ANNA"));
  EXPECT_EQ(server("ModificaUtente"), TVariant("ANNA"));
  EXPECT_FALSE(server("CreazioneData").IsNull());
  const std::string guid = server("XMLGuid").AsString();
  // 38 characters are 32 digits, 4 hyphens and 2 braces. The first hyphen follows the opening
  // brace and 8 digits, which puts it at index 9.
  ASSERT_EQ(guid.size(), 38u);
  EXPECT_EQ(guid.front(), '{');
  EXPECT_EQ(guid[9], '-');
  EXPECT_EQ(guid.back(), '}');
  const TVariant created = server("CreazioneData");

  // A second user makes the two stamps distinguishable: an edit has to keep who created the row
  // and when, and to replace the modifying user and the GUID.
  layer.workstation.user = "bruno";
  audited->Edit();
  audited->FieldByName("Name").SetValue("second");
  audited->Post();
  EXPECT_EQ(server("CreazioneUtente"), TVariant("ANNA"));
  EXPECT_EQ(server("CreazioneData"), created);
  EXPECT_EQ(server("ModificaUtente"), TVariant("BRUNO"));
  EXPECT_NE(server("XMLGuid").AsString(), guid);

  // The stamps memory holds are those the server stored, so the row can be
  // changed again.
  audited->Edit();
  audited->FieldByName("Name").SetValue("third");
  audited->Post();
  EXPECT_EQ(server("Name"), TVariant("third"));
}

TEST_P(WriteBackTest, RefusesTablesWithoutKeyOrRecord) {
  TR8Table* notes = Open("ZUZEZOV", "NOTES");
  ASSERT_NE(notes, nullptr);
  ExpectRefused([&] { notes->Edit(); }, "NOTES", "No primary index");
  // The refusal comes before the state changes, so the table is not left in an edit that could
  // never be posted.
  EXPECT_EQ(notes->State(), TDataSetState::Browse);
  ExpectRefused([&] { notes->Delete(); }, "NOTES", "No primary index");

  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  // Without its table info the edit is refused with the same text as a row that another session
  // holds.
  Cmdb_RemoveTableInfo(*parts);
  ExpectRefused([&] { parts->Edit(); }, "PARTS", "Record locked in another session");
}

TEST_P(WriteBackTest, ARowDeletedInAnotherSessionRefusesEditPostAndDelete) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  Admin("DELETE FROM PARTS WHERE Id = 2");
  // The search still succeeds, because the table keeps the row it loaded before the server lost
  // it. The refusal therefore has to come from a check against the server in Edit and Delete.
  ASSERT_TRUE(parts->FindKey({2}));
  ExpectRefused([&] { parts->Edit(); }, "PARTS", "Record deleted in another session");
  EXPECT_EQ(parts->State(), TDataSetState::Browse);
  ExpectRefused([&] { parts->Delete(); }, "PARTS", "Record deleted in another session");
  // A refused delete leaves memory alone: 5 rows here against 4 on the server.
  EXPECT_EQ(parts->RecordCount(), 5);
  EXPECT_EQ(ServerCount("PARTS"), 4);
  // Deleted between the edit and the post.
  ASSERT_TRUE(parts->FindKey({3}));
  parts->Edit();
  parts->FieldByName("Price").SetValue(9.0);
  // Edit has already passed its own check, so Post must look for the row again.
  Admin("DELETE FROM PARTS WHERE Id = 3");
  ExpectRefused([&] { parts->Post(); }, "PARTS", "Record deleted in another session");
  // The table stays in Edit with the user's values, and Cancel or another Post remains possible.
  EXPECT_EQ(parts->State(), TDataSetState::Edit);
  EXPECT_EQ(ServerCount("PARTS"), 3);
}

// Workstation 2 changes a price; workstation 1, still holding the old row,
// deletes it: refused, and the changed row stays on the server.
TEST_P(WriteBackTest, ADeleteOverAServerRowChangedSinceTheTableReadItIsRefused) {
  auto other = SecondWorkstation();
  TR8Table* mine = Open("ZUZEZOV", "PARTS");
  TR8Table* theirs = other->Open("ZUZEZOV", "PARTS");
  ASSERT_TRUE(mine && theirs);
  ASSERT_TRUE(theirs->FindKey({1}));
  theirs->Edit();
  theirs->FieldByName("Price").SetValue(77.0);
  theirs->Post();
  // The search is answered with the row as loaded, so mine does not know of the 77.0 yet.
  ASSERT_TRUE(mine->FindKey({1}));
  ExpectRefused([&] { mine->Delete(); }, "PARTS", "Record changed in another session");
  EXPECT_EQ(mine->RecordCount(), 5);
  EXPECT_EQ(ServerCount("PARTS"), 5);
  EXPECT_DOUBLE_EQ(ServerPrice(1), 77.0);
  // Once the table holds the row as the server does, the delete goes through.
  ASSERT_TRUE(mine->RefreshRow());
  ASSERT_TRUE(mine->FindKey({1}));
  mine->Delete();
  EXPECT_EQ(ServerCount("PARTS"), 4);
}

TEST_P(WriteBackTest, APostOverAServerRowChangedSinceTheTableReadItIsRefused) {
  auto other = SecondWorkstation();
  TR8Table* mine = Open("ZUZEZOV", "PARTS");
  TR8Table* theirs = other->Open("ZUZEZOV", "PARTS");
  ASSERT_TRUE(mine && theirs);
  // Another workstation changes the price after this table loaded the row;
  // this table then changes another column of the same row.
  ASSERT_TRUE(theirs->FindKey({1}));
  theirs->Edit();
  theirs->FieldByName("Price").SetValue(77.0);
  theirs->Post();
  ASSERT_TRUE(mine->FindKey({1}));
  // Edit accepts a row that was changed elsewhere, unlike one that was deleted; the conflict is
  // raised by Post.
  mine->Edit();
  mine->FieldByName("Long Name").SetValue("renamed");
  // The two workstations touched different columns, yet the post is refused: a conflict is judged
  // by the row, not by the column.
  ExpectRefused([&] { mine->Post(); }, "PARTS", "Record changed in another session");
  EXPECT_EQ(mine->State(), TDataSetState::Edit);
  EXPECT_EQ(mine->FieldByName("Long Name").AsString(), "renamed");
  EXPECT_DOUBLE_EQ(ServerPrice(1), 77.0);
  EXPECT_EQ(AdminValue("SELECT \"Long Name\" FROM PARTS WHERE Id = 1"), TVariant("Part 1"));
  // Cancel goes back to the row as this table read it, 1.5, and does not fetch the 77.0 from the
  // server.
  mine->Cancel();
  EXPECT_DOUBLE_EQ(mine->FieldByName("Price").AsFloat(), 1.5);
}

TEST_P(WriteBackTest, AnEditLeavesTheColumnsItDidNotChangeAsTheServerHoldsThem) {
  // The server turns both values into text, so the comparison sees digits that a double or a date
  // type in memory would round away.
  const std::string amount = "SELECT CAST(Amount AS VARCHAR(40)) FROM MEASURES WHERE Id = 1";
  const std::string taken = "SELECT CAST(Taken AS VARCHAR(40)) FROM MEASURES WHERE Id = 1";
  const TVariant amountBefore = AdminValue(amount), takenBefore = AdminValue(taken);
  if (GetParam() == test::TEngine::PostgreSQL) {
    ASSERT_EQ(amountBefore, TVariant("123456789012345.6789"));
    ASSERT_EQ(takenBefore, TVariant("2024-03-05 10:16:00.123456"));
  }
  TR8Table* measures = Open("ZUZEZOV", "MEASURES");
  ASSERT_NE(measures, nullptr);
  // Near 1.2e14 neighbouring doubles lie 1/64 apart, so memory cannot hold the fraction .6789
  // exactly; hence the tolerance. Writing this value back would alter the server's, which is why
  // the post may send changed columns only.
  EXPECT_NEAR(measures->FieldByName("Amount").AsFloat(), 123456789012345.6789, 1.0);
  measures->Edit();
  measures->FieldByName("Note").SetValue("second");
  measures->Post();
  EXPECT_EQ(AdminValue("SELECT Note FROM MEASURES WHERE Id = 1"), TVariant("second"));
  EXPECT_EQ(AdminValue(amount), amountBefore);
  EXPECT_EQ(AdminValue(taken), takenBefore);
}

TEST_P(WriteBackTest, MemoryKeepsAPostedRowAsTheServerStoredIt) {
  TR8Table* measures = Open("ZUZEZOV", "MEASURES");
  ASSERT_NE(measures, nullptr);
  measures->Edit();
  measures->FieldByName("Tag").SetValue("ab");
  measures->Post();
  // The server may store a text in another form than it was given. Memory must take over the
  // stored form, or the next post would see a difference and report a conflict.
  EXPECT_EQ(measures->FieldByName("Tag").Value(), AdminValue("SELECT Tag FROM MEASURES WHERE Id = 1"));
  measures->Edit();  // and the next change of the row is no conflict
  measures->FieldByName("Note").SetValue("again");
  measures->Post();
  EXPECT_EQ(AdminValue("SELECT Note FROM MEASURES WHERE Id = 1"), TVariant("again"));
}

TEST_P(WriteBackTest, WritingIndexDefinitionsKeepsTheCatalogueStamp) {
  // With the definitions emptied and the catalogue read again, opening the table has to write them
  // anew.
  Admin("UPDATE DB_TABLES SET TAB_Indexes = NULL WHERE TAB_Tabella = 'PARTS'");
  ReloadCatalog();
  // A stamp in the far future cannot be mistaken for one set by the write itself.
  Admin("UPDATE DB_TABLES SET TAB_LastModified = '2030-01-01 00:00:00' WHERE TAB_Tabella = 'PARTS'");
  ASSERT_NE(Open("ZUZEZOV", "PARTS"), nullptr);
  // Proves that the definitions were written; without this the unchanged stamp below would show
  // nothing.
  EXPECT_FALSE(AdminValue("SELECT TAB_Indexes FROM DB_TABLES WHERE TAB_Tabella = 'PARTS'").IsNull());
  EXPECT_EQ(FormatIsoDateTime(
                AdminValue("SELECT TAB_LastModified FROM DB_TABLES WHERE TAB_Tabella = 'PARTS'").AsDateTime()),
            "2030-01-01 00:00:00");
}

TEST_P(WriteBackTest, ADeleteDuringAnEditOfTheKeyRemovesTheStoredRow) {
  TR8Table* prices = Open("ZUZEZOV", "PRICES");
  ASSERT_NE(prices, nullptr);
  ASSERT_TRUE(prices->FindKey({"A", 1}));
  prices->Edit();
  prices->FieldByName("Sub").SetValue(2);  // the key of another server row, never posted
  // The row to remove is found by the key as it was read, (A, 1). Using the edited field values
  // would delete (A, 2), a different row.
  prices->Delete();
  EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM PRICES WHERE Code = 'A' AND Sub = 1").AsInteger(), 0);
  EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM PRICES WHERE Code = 'A' AND Sub = 2").AsInteger(), 1);
  EXPECT_EQ(prices->State(), TDataSetState::Browse);
}

TEST_P(WriteBackTest, AnInsertIntoATableWithoutUniqueIndexIsPostedOnce) {
  // This table has no primary index, which refuses Edit and Delete but not Append.
  TR8Table* notes = Open("ZUZEZOV", "NOTES", true);
  ASSERT_NE(notes, nullptr);
  notes->Append();
  notes->FieldByName("Code").SetValue("n4");
  notes->Post();
  EXPECT_EQ(notes->State(), TDataSetState::Browse);
  // Three rows plus the new one; a post sent twice would give 5, as no unique index would stop it.
  EXPECT_EQ(ServerCount("NOTES"), 4);
  EXPECT_EQ(notes->RecordCount(), 4);
}

TEST_P(WriteBackTest, AnInsertLeavesUnsetColumnsToTheServerDefault) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->FieldByName("Code").defaultExpression, "x");
  parts->Append();
  parts->FieldByName("Sub").SetValue(8);
  parts->Post();
  const std::int64_t id = parts->FieldByName("Id").AsInteger();
  // Code was left out of the insert, so the server filled in its default x. Price has no default
  // and stays NULL; sending the unset fields as NULL would have lost the x.
  EXPECT_EQ(AdminValue("SELECT Code FROM PARTS WHERE Id = ?", {id}), TVariant("x"));
  EXPECT_TRUE(AdminValue("SELECT Price FROM PARTS WHERE Id = ?", {id}).IsNull());
  // The row in memory is the row the server stored, so it can be edited.
  EXPECT_EQ(parts->FieldByName("Code").AsString(), "x");
  parts->Edit();
  parts->FieldByName("Price").SetValue(2.0);
  parts->Post();
  EXPECT_DOUBLE_EQ(ServerPrice(static_cast<int>(id)), 2.0);
}

TEST_P(WriteBackTest, AStatementTheServerRejectsKeepsTheRowForCorrection) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  parts->Append();
  parts->FieldByName("Code").SetValue("A");
  parts->FieldByName("Sub").SetValue(1);  // (A, 1) exists: the unique index refuses it
  // Checks the type alone, since the text of this error depends on the engine.
  EXPECT_THROW(parts->Post(), EDatabaseError);
  EXPECT_EQ(parts->State(), TDataSetState::Insert);
  EXPECT_EQ(ServerCount("PARTS"), 5);
  // The table is still in Insert with the other values in place, so correcting one field and
  // posting again is enough. The rejected attempt leaves no row behind: 5, then 6.
  parts->FieldByName("Sub").SetValue(7);
  parts->Post();
  EXPECT_EQ(ServerCount("PARTS"), 6);
}

TEST_P(WriteBackTest, AValueThatDoesNotConvertFailsThePost) {
  TR8Table prices(layer);
  prices.SetTableName("PRICES");
  prices.AddFieldDef({"Code", TFieldType::String, 20});
  // Declares the numeric key column as text. The field then accepts "one", and the failure comes
  // when the value has to be converted for the server.
  prices.AddFieldDef({"Sub", TFieldType::String, 20});
  prices.AddFieldDef({"Price", TFieldType::Float});
  ASSERT_TRUE(Cmdb_ReopenTable(prices)) << LogText();
  ASSERT_TRUE(prices.FindKey({"A", "1"}));
  prices.Edit();
  prices.FieldByName("Sub").SetValue("one");
  EXPECT_THROW(prices.Post(), EDatabaseError);
  EXPECT_EQ(prices.State(), TDataSetState::Edit);
  EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM PRICES WHERE Code = 'A' AND Sub = 1").AsInteger(), 1);
}

TEST_P(WriteBackTest, ALostConnectionFailsThePostAndChangesNothing) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  ASSERT_TRUE(parts->FindKey({3}));
  parts->Edit();
  parts->FieldByName("Price").SetValue(99.0);
  // Cuts the connection between Edit and Post, so the failure hits the write itself.
  net->Disconnect();
  EXPECT_THROW(parts->Post(), EDatabaseError);
  EXPECT_EQ(parts->State(), TDataSetState::Edit);
  EXPECT_DOUBLE_EQ(ServerPrice(3), 4.5);
  // Restoring the row needs no server: the old price 4.5 comes from memory while net is still
  // disconnected.
  parts->Cancel();
  EXPECT_DOUBLE_EQ(parts->FieldByName("Price").AsFloat(), 4.5);
}

TEST_P(WriteBackTest, ASiblingWithPendingChangesKeepsThemThroughAnotherTablesPost) {
  enum class TPending { Insert, EditOfAnotherRow, EditOfTheSameRow };
  for (const TPending pending : {TPending::Insert, TPending::EditOfAnotherRow, TPending::EditOfTheSameRow}) {
    SCOPED_TRACE(static_cast<int>(pending));
    TR8Table* writer = Open("ZUZEZOV", "PARTS");
    TR8Table* sibling = Open("ZUZEZOV", "PARTS");
    ASSERT_TRUE(writer && sibling);
    // Counted anew in each round, because the Insert round leaves its row on the server: 5 rows at
    // first, 6 in the rounds after it.
    const std::int64_t rowsBefore = ServerCount("PARTS");
    if (pending == TPending::Insert) {
      sibling->Append();
      sibling->FieldByName("Code").SetValue("S");
      sibling->FieldByName("Sub").SetValue(40);
    } else {
      // The writer always edits row 1, so key 1 makes the two edits collide and key 2 keeps them
      // apart.
      ASSERT_TRUE(sibling->FindKey({pending == TPending::EditOfTheSameRow ? 1 : 2}));
      sibling->Edit();
      sibling->FieldByName("Long Name").SetValue("sibling");
    }
    const TDataSetState siblingState = sibling->State();
    ASSERT_TRUE(writer->FindKey({1}));
    writer->Edit();
    // Gives 8, 9 and 10 in turn. The price differs from the stored one in each round, as a post
    // without changes would write nothing.
    writer->FieldByName("Price").SetValue(8.0 + static_cast<int>(pending));
    writer->Post();

    EXPECT_DOUBLE_EQ(ServerPrice(1), 8.0 + static_cast<int>(pending));
    EXPECT_EQ(ServerCount("PARTS"), rowsBefore);
    EXPECT_EQ(sibling->State(), siblingState);
    // The writer's post makes the sibling forget what it has loaded, so later reads go to the
    // server, while its pending row and its state survive.
    EXPECT_TRUE(sibling->LoadedStatements().empty());
    if (pending == TPending::EditOfTheSameRow) {
      // The sibling's change would put back the price it read: refused.
      ExpectRefused([&] { sibling->Post(); }, "PARTS", "Record changed in another session");
      EXPECT_EQ(sibling->FieldByName("Long Name").AsString(), "sibling");
      sibling->Cancel();
    } else {
      sibling->Post();
      EXPECT_EQ(ServerCount("PARTS"), rowsBefore + (pending == TPending::Insert ? 1 : 0));
    }
    // Drops both tables before the next round, so that none of them takes part in it as a further
    // sibling.
    tables.clear();
  }
}

TEST_P(WriteBackTest, ASiblingLoadedOnDemandFetchesTheChangedRowAgain) {
  TR8Table* writer = Open("ZUZEZOV", "PRICES");
  TR8Table* reader = Open("ZUZEZOV", "PRICES");
  ASSERT_TRUE(writer && reader);
  ASSERT_TRUE(reader->FindKey({"A", 2}));
  ASSERT_TRUE(writer->FindKey({"A", 2}));
  writer->Edit();
  writer->FieldByName("Price").SetValue(20.0);
  writer->Post();
  // The post has marked the reader's rows as no longer loaded, although the reader itself did
  // nothing.
  EXPECT_TRUE(reader->LoadedStatements().empty());
  sent.clear();
  reader->SetRange({"A"}, {"A"});
  // The range is fetched again with exactly one statement; 0 would mean that the old price was
  // served from memory.
  EXPECT_EQ(sent.size(), 1u) << Sent();
  ASSERT_TRUE(reader->FindKey({"A", 2}));
  EXPECT_DOUBLE_EQ(reader->FieldByName("Price").AsFloat(), 20.0);
}

TEST_P(WriteBackTest, OnlyTablesOfTheSameDatabaseAreSiblings) {
  // Same table name and overlapping Ids as on the shared server, so a match by name alone would
  // wrongly affect the local table.
  Exec(*loc, "CREATE TABLE PARTS (Id INTEGER PRIMARY KEY, Code VARCHAR(20))");
  Exec(*loc, "INSERT INTO PARTS VALUES (1, 'a'), (2, 'b'), (3, 'c')");
  TR8Table* local = Open("FOTOLOC", "PARTS", true);
  TR8Table* shared = Open("ZUZEZOV", "PARTS");
  ASSERT_TRUE(local && shared);
  // auto without a reference takes a copy, so the comparison at the end is with the list as it was
  // before the delete.
  const auto loaded = local->LoadedStatements();
  ASSERT_TRUE(shared->FindKey({2}));
  shared->Delete();
  EXPECT_EQ(local->RecordCount(), 3);
  EXPECT_EQ(local->LoadedStatements(), loaded);
}

TEST_P(WriteBackTest, ALocalTableNeitherInvalidatesSiblingsNorStampsTheCatalogue) {
  TR8Table* first = Open("FOTOLOC", "LOCALS", true);
  TR8Table* second = Open("FOTOLOC", "LOCALS", true);
  ASSERT_TRUE(first && second);
  sent.clear();
  first->Edit();
  first->FieldByName("Name").SetValue("changed");
  first->Post();
  // Unlike tables on the shared server, a local sibling keeps its loaded rows and goes on showing
  // the old name until it reads again.
  EXPECT_FALSE(second->LoadedStatements().empty());
  EXPECT_EQ(second->FieldByName("Name").AsString(), "first");
  EXPECT_TRUE(sent.empty()) << Sent();
  // AdminValue asks the shared server, so the local database is read through a statement of its
  // own.
  TOdbcStatement check(*loc);
  check.Execute("SELECT Name FROM LOCALS");
  ASSERT_TRUE(check.Fetch());
  EXPECT_EQ(check.Value(0), TVariant("changed"));
}

// Keys the server compares exactly (the column has no case-insensitive
// collation): two keys that differ in case only are two rows, in memory too,
// whether the table was read whole or row by row on demand.
TEST_P(WriteBackTest, AnEditOfAKeyTheServerComparesExactlyChangesThatRowOnly) {
  const bool postgres = GetParam() == test::TEngine::PostgreSQL;
  // On PostgreSQL the pair differs in the case of an accented letter too, which covers letters
  // outside ASCII; the other engines use plain letters.
  const std::string lower = postgres ? "citt\u00E0" : "abc", upper = postgres ? "CITT\u00C0" : "ABC";
  Admin("CREATE TABLE CITIES (Code VARCHAR(20) PRIMARY KEY, Name VARCHAR(20))");
  // The table was created after the catalogue had been read, so it must be cached again before
  // Open can know it.
  EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole table" : "on demand");
    // Both rounds start from the same two rows; the first one leaves "edited" behind.
    Admin("DELETE FROM CITIES");
    Admin("INSERT INTO CITIES VALUES (?, 'lower'), (?, 'upper')", {lower, upper});
    TR8Table* cities = Open("ZUZEZOV", "CITIES", whole, "Code");
    ASSERT_NE(cities, nullptr);
    ASSERT_TRUE(cities->FindKey({lower}));
    EXPECT_EQ(cities->FieldByName("Name").AsString(), "lower");
    ASSERT_TRUE(cities->FindKey({upper}));
    EXPECT_EQ(cities->FieldByName("Code").AsString(), upper);
    cities->Edit();
    cities->FieldByName("Name").SetValue("edited");
    cities->Post();
    EXPECT_EQ(AdminValue("SELECT Name FROM CITIES WHERE Code = ?", {upper}), TVariant("edited"));
    // If the key were matched without regard to case, the update would reach this row as well.
    EXPECT_EQ(AdminValue("SELECT Name FROM CITIES WHERE Code = ?", {lower}), TVariant("lower"));
    EXPECT_EQ(cities->RecordCount(), 2);
    EXPECT_EQ(Column(*cities, "Name"), "edited lower ");  // in the server's order of the column
    tables.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, WriteBackTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
