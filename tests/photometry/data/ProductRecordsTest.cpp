// Lamp and product-photometry records read from the demo database, and the
// product-lamp tables they come from.

#include "DemoDatabase.h"
#include "app/AppSettings.h"
#include "photometry/data/DMFoto.h"
#include "photometry/data/ReadLampRecord.h"
#include "photometry/data/ReadProductPhotometry.h"
#include "platform/OdbcStatement.h"

namespace zo {
namespace {

// Fixes the program language at 1, for which the tests expect the English descriptions, and puts
// the previous value back afterwards, because the settings outlive the fixture and would carry
// over into later tests.
class ProductRecordsTest : public test::DemoDatabaseTest {
 protected:
  void SetUp() override {
    test::DemoDatabaseTest::SetUp();
    language = AppSettings().Lingua;
    AppSettings().Lingua = 1;
  }
  void TearDown() override {
    AppSettings().Lingua = language;
    test::DemoDatabaseTest::TearDown();
  }
  void Net(const std::string& sql, const std::vector<TVariant>& parameters = {}) {
    TOdbcStatement(*net).Execute(sql, parameters);
  }
  // The header of a product whose lamps the caller names by code.
  TProductPhotometryHeader WithLamps(std::initializer_list<const char*> codes) {
    TProductPhotometryHeader header;
    // Codes fill the slots from 0 in the order given, and an empty string still takes up its slot,
    // so a test can address each lamp by index. The list must fit into Lamps.
    int i = 0;
    for (const char* code : codes) header.Lamps[i++].Code = code;
    return header;
  }

  int language = 0;
};

TEST_F(ProductRecordsTest, ReadsALampByIdOrByCodeInTheProgramsLanguage) {
  TLampRecord lamp;
  // By id, even with another code given.
  ASSERT_TRUE(ReadLampRecord(layer, 1, "T5-28", true, lamp));
  EXPECT_EQ(lamp.Id, 1);
  EXPECT_EQ(lamp.Code, "LED-2400");
  EXPECT_DOUBLE_EQ(lamp.Power, 24.5);
  EXPECT_FLOAT_EQ(lamp.Flux, 3000);
  // Agrees with flux over power: 3000 / 24.5 is 122.4, held as the whole number 122.
  EXPECT_EQ(lamp.Efficiency, 122);
  EXPECT_EQ(lamp.ColourTemperature, 3000);
  EXPECT_EQ(lamp.ColourRendering, 80);
  EXPECT_EQ(lamp.Life, 50000);
  EXPECT_EQ(lamp.Base, "Integrato");
  EXPECT_EQ(lamp.Type, 5);
  EXPECT_EQ(lamp.SpareCodes[0], "ZL1");
  EXPECT_EQ(lamp.AttributeTexts[0], "Modulo 350 mA");
  EXPECT_EQ(lamp.AttributeTexts[1], "Dimmerabile");
  EXPECT_EQ(lamp.AttributeTexts[2], "");
  EXPECT_EQ(lamp.Description, "LED module 24 W");

  // With id 0 the code decides, and its case does not matter: t5-28 finds lamp 3. Language 4 then
  // yields the Italian description.
  TLampRecord byCode;
  AppSettings().Lingua = 4;
  ASSERT_TRUE(ReadLampRecord(layer, 0, "t5-28", true, byCode));
  EXPECT_EQ(byCode.Id, 3);
  EXPECT_EQ(byCode.Description, "Fluorescente T5 28 W");
}

TEST_F(ProductRecordsTest, LampRefusals) {
  TLampRecord lamp;
  EXPECT_FALSE(ReadLampRecord(layer, 0, "", true, lamp));
  EXPECT_FALSE(ReadLampRecord(layer, 99, "", true, lamp));
  EXPECT_FALSE(ReadLampRecord(layer, -3, "NOPE", true, lamp));
  EXPECT_FALSE(ReadLampRecord(layer, 1, "", false, lamp));  // the user database has no lamps
  // None of the four refusals above has written a code into the record.
  EXPECT_EQ(lamp.Code, "");

  // A language outside 0..4: every field but the description is read.
  AppSettings().Lingua = 5;
  // A false result does not imply an untouched record: the row is found and its fields are filled
  // before the language is refused.
  EXPECT_FALSE(ReadLampRecord(layer, 2, "", true, lamp));
  EXPECT_EQ(lamp.Code, "LED-1200");
  EXPECT_EQ(lamp.AttributeTexts[0], "Modulo 350 mA");
  EXPECT_EQ(lamp.Description, "");
}

// A table without an optional attribute column, and one that lacks a
// required field: the reading stops there, keeping what it read.
TEST_F(ProductRecordsTest, MissingFieldsOfTheUserTables) {
  TOdbcStatement(*usr).Execute("ALTER TABLE FOUTLAMP DROP COLUMN LAM_A002");
  TOdbcStatement(*usr).Execute(
      "INSERT INTO FOUTLAMP (Id, Lampada, Tipo, LAM_A001, LAM_A003, \"Descrizione inglese\") VALUES (5, 'U-5', 2, 'a', 'c', 'user lamp')");
  TLampRecord lamp;
  // The preset text shows that a missing attribute column leaves its slot alone instead of
  // clearing it. The next column still lands in slot 2 and does not move up.
  lamp.AttributeTexts[1] = "as it was";
  ASSERT_TRUE(ReadLampRecord(layer, 5, "", false, lamp));
  EXPECT_EQ(lamp.AttributeTexts[0], "a");
  EXPECT_EQ(lamp.AttributeTexts[1], "as it was");
  EXPECT_EQ(lamp.AttributeTexts[2], "c");
  EXPECT_EQ(lamp.Description, "user lamp");

  // The row holds Tipo 2, so the Type of 0 below shows that reading stopped at Durata, while
  // Lampada had been read before it.
  TOdbcStatement(*usr).Execute("ALTER TABLE FOUTLAMP DROP COLUMN Durata");
  TLampRecord shorter;
  EXPECT_FALSE(ReadLampRecord(layer, 5, "", false, shorter));
  EXPECT_EQ(shorter.Type, 0);  // after the missing field
  EXPECT_EQ(shorter.Code, "U-5");

  TOdbcStatement(*usr).Execute("ALTER TABLE FOUTPROD DROP COLUMN Larghezza");
  TOdbcStatement(*usr).Execute(
      "INSERT INTO FOUTPROD (\"Prodotto id\", \"Codice prodotto\", Stato, Altezza, Lampade) VALUES (7, 'U-P', 1, 90, 1)");
  TProductPhotometryHeader header = WithLamps({"U-5"});
  // Unlike the lamp reader, the product reader reports success although it stopped early. The row
  // holds Altezza 90 and Lampade 1, so the zeros below come from the stop and not from the data.
  ASSERT_TRUE(ReadProductPhotometry(layer, {}, "U-P", header, false));
  EXPECT_EQ(header.ProductId, 7);
  EXPECT_EQ(header.Height, 0);     // after the missing field
  EXPECT_EQ(header.LampCount, 0);  // the lamps are not read
  EXPECT_EQ(header.Lamps[0].Id, 0);
}

// Codes are key values, never SQL: quotes and SQL in them find exactly the
// row that holds them, or nothing.
TEST_F(ProductRecordsTest, CodesWithQuotesOrSqlAreLookedUpAsPlainValues) {
  // The doubled quote is SQL escaping inside the literal; the stored code is O'Neil, and the
  // lookup passes it with a single quote.
  Net("INSERT INTO LAMPADE (Id, Lampada, \"Descrizione inglese\") VALUES (40, 'O''Neil', 'quoted')");
  TLampRecord lamp;
  ASSERT_TRUE(ReadLampRecord(layer, 0, "O'Neil", true, lamp));
  EXPECT_EQ(lamp.Id, 40);
  EXPECT_FALSE(ReadLampRecord(layer, 0, "x' OR '1'='1", true, lamp));

  TProductPhotometryHeader header;
  EXPECT_FALSE(ReadProductPhotometry(layer, {}, "x' OR '1'='1", header, true));
  EXPECT_FALSE(ReadProductPhotometry(layer, {}, "ZO-L120'; DELETE FROM PRODOTTI; --", header, true));
  // Finding the product again shows that the DELETE inside the previous code was not executed.
  EXPECT_TRUE(ReadProductPhotometry(layer, {}, "ZO-L120", header, true));
}

TEST_F(ProductRecordsTest, ReadsTheProductHeaderAndItsNamedLamps) {
  TProductPhotometryHeader header = WithLamps({"LED-2400", "LED-1200"});
  // The stale text must be overwritten by the reader, whereas the lamp codes set by the caller are
  // input: they choose which lamp rows are read.
  header.Text = "left from before";
  ASSERT_TRUE(ReadProductPhotometry(layer, {}, "ZO-L120", header, true));
  EXPECT_EQ(header.ProductId, 101);
  EXPECT_EQ(header.ProductCode, "ZO-L120");
  EXPECT_EQ(header.Text, "");
  EXPECT_EQ(header.State, 1);
  EXPECT_EQ(header.DataBank, "ZODEMO");
  EXPECT_EQ(header.LuminaireName, "Zo lineare 120");
  EXPECT_EQ(header.FileName, "ZOL120");
  EXPECT_EQ(header.PhotoCode, 7);
  EXPECT_EQ(header.MeasuringDate, *EncodeDateTime({2024, 3, 5}));
  EXPECT_EQ(header.PersonInCharge, "Laboratorio Zo");
  EXPECT_EQ(header.LengthOrDiameter, 1200);
  EXPECT_EQ(header.EmittingLength, 1180);
  EXPECT_EQ(header.EmittingHeight[3], 5);
  EXPECT_DOUBLE_EQ(header.ScaleFactor, 1.0);
  EXPECT_EQ(header.LampCount, 2);
  // Each lamp gets its own row of the product-lamp table.
  EXPECT_EQ(header.Lamps[0].Id, 1);
  // LampEntries[i] belongs to Lamps[i], so both must be read with the same index: lamp 1 goes with
  // 2 and 0.9, lamp 2 with 1 and 0.95.
  EXPECT_EQ(header.LampEntries[0].LampNumber, 2);
  EXPECT_DOUBLE_EQ(header.LampEntries[0].Losses, 0.9);
  EXPECT_EQ(header.Lamps[1].Id, 2);
  EXPECT_EQ(header.LampEntries[1].LampNumber, 1);
  EXPECT_DOUBLE_EQ(header.LampEntries[1].Losses, 0.95);
}

TEST_F(ProductRecordsTest, SkipsUnknownLampsAndReadsAtMostTwentyLamps) {
  TProductPhotometryHeader header = WithLamps({"", "NOPE", "LED-1200"});
  // 25 exceeds the 20 slots of the header, so the count must be cut to kMaxProductLamps, or a loop
  // over LampCount would run past the arrays.
  Net("UPDATE PRODOTTI SET Lampade = 25 WHERE \"Prodotto id\" = 101");
  // Slots 3 to 19 name the same lamp, so the checks on slot 19 show that the last slot is still
  // read and that a repeated code does no harm.
  for (int i = 3; i < kMaxProductLamps; ++i) header.Lamps[i].Code = "LED-2400";
  ASSERT_TRUE(ReadProductPhotometry(layer, {}, "ZO-L120", header, true));
  EXPECT_EQ(header.LampCount, kMaxProductLamps);
  EXPECT_NE(LogText().find("ReadProductPhotometry: ZO-L120 has 25 lamps, read up to 20"), std::string::npos)
      << LogText();
  // Slot 0 has an empty code and slot 1 an unknown one. Both keep their zeros, and slot 2 is
  // filled in place, so a skipped lamp neither ends the reading nor shifts the lamps after it.
  EXPECT_EQ(header.Lamps[0].Id, 0);
  EXPECT_EQ(header.Lamps[1].Id, 0);
  EXPECT_EQ(header.LampEntries[1].LampNumber, 0);
  EXPECT_EQ(header.Lamps[2].Id, 2);
  EXPECT_DOUBLE_EQ(header.LampEntries[2].Losses, 0.95);
  EXPECT_EQ(header.Lamps[19].Id, 1);
  EXPECT_EQ(header.LampEntries[19].LampNumber, 2);
}

TEST_F(ProductRecordsTest, ProductRefusals) {
  TProductPhotometryHeader header;
  EXPECT_FALSE(ReadProductPhotometry(layer, {}, "NOPE", header, true));
  // The requested code is in the header even after a failed lookup, so a filled ProductCode does
  // not mean that the product was found.
  EXPECT_EQ(header.ProductCode, "NOPE");
  // Withdrawn: false once the state is read.
  EXPECT_FALSE(ReadProductPhotometry(layer, {}, "ZO-S60", header, true));
  // Id and state stay in the header after the refusal, which lets a caller tell a withdrawn
  // product from an unknown one. Family keeps its 0.
  EXPECT_EQ(header.ProductId, 102);
  EXPECT_EQ(header.State, 4);
  EXPECT_EQ(header.Family, 0);
  // The user database has the tables but no rows.
  EXPECT_FALSE(ReadProductPhotometry(layer, {}, "ZO-L120", header, false));
}

TEST_F(ProductRecordsTest, TheModulesTablesAreOpenedOnceAndServeTheReader) {
  TDMFoto module(layer, root.path(), "admin");
  TProductLampTables first, second;
  ASSERT_TRUE(GetProductLampTables(layer, module, first, true));
  ASSERT_TRUE(GetProductLampTables(layer, module, second, true));
  // Equal pointers mean that the second call reused the open tables. The module owns them and the
  // two structs only borrow, so the module must outlive both.
  EXPECT_EQ(first.productLamps, second.productLamps);
  EXPECT_EQ(first.products, second.products);
  EXPECT_EQ(first.products, module.ProductLampTables[3].get());
  // Slot 4 is still null: the two calls did not open the module's whole set of tables.
  EXPECT_EQ(module.ProductLampTables[4], nullptr);

  TProductPhotometryHeader header = WithLamps({"T5-28"});
  // Here the caller supplies open tables where the other tests pass an empty set. The reader must
  // leave them open, because the module hands the same ones out again.
  ASSERT_TRUE(ReadProductPhotometry(layer, first, "ZO-T140", header, true));
  EXPECT_DOUBLE_EQ(header.Inclination, 15.0);
  EXPECT_EQ(header.Lamps[0].Id, 3);
  EXPECT_DOUBLE_EQ(header.LampEntries[0].Losses, 0.8);
  EXPECT_TRUE(first.products->Active());  // the module's tables stay open
}

}  // namespace
}  // namespace zo
