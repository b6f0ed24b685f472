// The luminaire's identity: configuration texts and their rows in the
// identity table over SQLite (also from a second workstation), the machine
// part, the identifier's overflow rule and the calls on the luminaire.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>

#include "TempFolder.h"
#include "app/data/DataFixture.h"
#include "config/LdsTables.h"
#include "export/LuminaireIdentity.h"
#include "export/UldRecorder.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Follows a luminaire's identifier from its parts to the calls that write it. The attributes
// become a configuration text, the text gets a row id from the identity table or, with no table,
// its code unit sum, and that number is added to the machine part and the day count. Each stage is
// tested alone first, then all of them through CreateUldLuminaire with a recorder as the target.
// Attributes are numbered from 1 and NextAttrib is one past the last, so this helper shifts the
// vector's index by one.
void Describe(TLdsTables& tables, const std::vector<std::pair<std::string, std::string>>& attributes) {
  tables.Header.Name = "ZO";
  tables.Counts.NextAttrib = static_cast<int>(attributes.size()) + 1;
  for (std::size_t a = 0; a < attributes.size(); ++a) {
    tables.Attrib(static_cast<int>(a) + 1).Name = attributes[a].first;
    tables.Attrib(static_cast<int>(a) + 1).CurrentValue = attributes[a].second;
  }
}

// The table has to be created and registered before the constructor caches its description and
// reloads the catalog, since the tests open it by name.
class IdentityTableTest : public test::DataFixture {
 protected:
  IdentityTableTest() {
    // The sum alone may repeat; only the pair of sum and running number is unique, which leaves
    // room for different texts with equal sums.
    Admin("CREATE TABLE A2_HAFE (HASH_Id INTEGER PRIMARY KEY AUTOINCREMENT, HASH_C1 DOUBLE PRECISION NOT NULL,"
          " HASH_Progressivo INTEGER NOT NULL, HASH_CX TEXT, UNIQUE (HASH_C1, HASH_Progressivo))");
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_IdentityField0, TAB_BufferCount, TAB_Policy) VALUES"
          " ('A2_HAFE', 'HASH_C1;HASH_Progressivo', 'HASH_Id', 0, 'toco_query_on_demand')");
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    ReloadCatalog();
  }

  int Rows() { return static_cast<int>(AdminValue("SELECT COUNT(*) FROM A2_HAFE").AsInteger()); }
};

// An attribute with an empty value still leaves its name in the text, as %NOTE shows.
TEST(ConfigurationText, NamesEveryAttributeWithItsValue) {
  TLdsTables tables;
  Describe(tables, {{"LINEA", "ZO50"}, {"MONTAGGIO", "SOSP"}, {"NOTE", ""}});
  EXPECT_EQ(ConfigurationText("PROD_", tables), "PROD_ ZO %LINEAZO50%MONTAGGIOSOSP%NOTE");
  // 65 + 233 + 8364 = 8662, one unit per character, where UTF-8 would give six bytes.
  EXPECT_EQ(CodeUnitSum("Aé€"), 65 + 0xE9 + 0x20AC);  // UTF-16 units, not bytes
}

TEST_F(IdentityTableTest, AConfigurationKeepsItsRowAndEqualSumsGetRowsOfTheirOwn) {
  TR8Table* table = Open("ZUZEZOV", "A2_HAFE");
  ASSERT_NE(table, nullptr);
  TConfigurationIdentities identities(table);
  const double first = identities.ConfigurationHashId("PROD_ ZO %AB");
  EXPECT_EQ(identities.ConfigurationHashId("PROD_ ZO %AB"), first);
  EXPECT_EQ(Rows(), 1);
  // Swapped letters: the same sum, a row of its own numbered 1 within that sum.
  const double swapped = identities.ConfigurationHashId("PROD_ ZO %BA");
  EXPECT_NE(swapped, first);
  EXPECT_EQ(AdminValue("SELECT HASH_Progressivo FROM A2_HAFE WHERE HASH_CX = ?", {"PROD_ ZO %BA"}).AsInteger(), 1);
  // The prefix belongs to the text, so the same attributes under another prefix get a third row.
  EXPECT_NE(identities.ConfigurationHashId("PROD_LOC_ ZO %AB"), first);
  EXPECT_EQ(Rows(), 3);

  // Another workstation finds the rows the first one stored.
  auto second = SecondWorkstation();
  TConfigurationIdentities other(second->Open("ZUZEZOV", "A2_HAFE"));
  EXPECT_EQ(other.ConfigurationHashId("PROD_ ZO %BA"), swapped);
  EXPECT_EQ(Rows(), 3);
}

TEST_F(IdentityTableTest, WithoutATableTheSumStandsIn) {
  TConfigurationIdentities none(nullptr);
  // 65 + 66 = 131, the plain sum of the two letters.
  EXPECT_EQ(none.ConfigurationHashId("AB"), 131);
  EXPECT_FALSE(none.InsertConfigurationId("AB", 131));
  EXPECT_EQ(Rows(), 0);
}

TEST(LuminaireIdentifier, AddsTheMachinePartAndTheRunTermWithin32Bits) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(LuminaireIdentifier(1, "A1B2C3", 20799), 1 + 0xA1B2C3 + 20799);
  EXPECT_EQ(LuminaireIdentifier(1, "", 5), std::nullopt);
  EXPECT_EQ(LuminaireIdentifier(1, "A1B2G3", 5), std::nullopt);
  // 0000FF is 255, so the sum lands exactly on the largest 32-bit value; one more day in the next
  // line overflows and gives no identifier.
  EXPECT_EQ(LuminaireIdentifier(kMax - 0xFF, "0000FF", 0), kMax);
  EXPECT_EQ(LuminaireIdentifier(kMax - 0xFF, "0000FF", 1), std::nullopt);
  // 2026-12-12 is day 20,799 after 1 January 1970.
  const auto noon = std::chrono::sys_days{std::chrono::year{2026} / 12 / 12} + std::chrono::hours{12};
  // The clock is passed in as a function, which keeps the result fixed; the twelve hours past
  // midnight do not count.
  EXPECT_EQ(RunTerm([noon] { return noon; }), 20799);
}

// The part is six hex digits in upper case, the end of the address without its colons:
// 3c:22:fb:1a:9e:07 gives 1A9E07. Adapters with an all-zero address are passed over.
TEST(MachineHexPart, TakesTheFirstRealAdapterElseTheMachineId) {
  test::TempFolder folder;
  const fs::path net = folder.path() / "net";
  const auto adapter = [&](const std::string& name, const std::string& address) {
    fs::create_directories(net / name);
    std::ofstream(net / name / "address") << address << "\n";
  };
  const std::string machineId = (folder.path() / "machine-id").string();
  std::ofstream(machineId) << "0123456789abcdef0123456789abcdef\n";
  EXPECT_EQ(MachineHexPart(net.string(), machineId), "ABCDEF");  // no adapters
  adapter("lo", "00:00:00:00:00:00");
  adapter("eth0", "00:00:00:00:00:00");
  adapter("wlan0", "3c:22:fb:1a:9e:07");
  EXPECT_EQ(MachineHexPart(net.string(), machineId), "1A9E07");
  EXPECT_EQ(MachineHexPart((folder.path() / "none").string(), (folder.path() / "none").string()), "");
}

TEST_F(IdentityTableTest, TheLuminaireGetsManufacturerIdentifierDateAndSlot12) {
  TLdsTables tables;
  Describe(tables, {{"LINEA", "ZO50"}});
  TConfigurationIdentities identities(Open("ZUZEZOV", "A2_HAFE"));
  const auto noon = std::chrono::sys_days{std::chrono::year{2026} / 12 / 12} + std::chrono::hours{12};
  // The sources hold pointers to the tables and identities, so both must outlive them, and later
  // changes to the tables show up in the next call.
  TLuminaireIdentitySources sources{"PROD_", &tables, &identities, "A1B2C3", [noon] { return noon; }};
  TUldRecorder recorder;
  std::shared_ptr<IUldLuminaire> luminaire;
  ASSERT_TRUE(CreateUldLuminaire(recorder, luminaire, sources));
  // The first row of the table has id 1.
  EXPECT_EQ(recorder.Journal()[2], "luminaire1.SetLuminaireId(" + std::to_string(1 + 0xA1B2C3 + 20799) + ")");
  EXPECT_EQ(recorder.Journal()[3].rfind("luminaire1.SetDate(", 0), 0u);
  EXPECT_EQ(recorder.Journal()[4], "luminaire1.Slot12(1)");

  // No machine part: hash and run term only.
  sources.MachineHex.clear();
  ASSERT_TRUE(CreateUldLuminaire(recorder, luminaire, sources));
  // A complete luminaire leaves five journal entries, so the second one's identifier is at 5 + 2 =
  // 7. The configuration is unchanged and finds row 1 again.
  EXPECT_EQ(recorder.Journal()[7], "luminaire2.SetLuminaireId(" + std::to_string(1 + 20799) + ")");

  // A text whose sum leaves 32 bits, with no table: no identifier, no date, false.
  tables.Header.Name = std::string(40000 * 3, '\0');
  // Each U+FFFF takes three bytes but counts as one unit of 65,535; 40,000 of them make
  // 2,621,400,000, above the 32-bit limit of 2,147,483,647.
  for (std::size_t i = 0; i < tables.Header.Name.size(); i += 3) tables.Header.Name.replace(i, 3, "\uFFFF");
  // With the table the text would get a small row id and nothing would overflow.
  TConfigurationIdentities none(nullptr);
  sources.Identities = &none;
  const std::size_t before = recorder.Journal().size();
  EXPECT_FALSE(CreateUldLuminaire(recorder, luminaire, sources));
  // Only two entries are added, the last being the manufacturer: the calls made before the
  // identifier fails stay in the journal.
  ASSERT_EQ(recorder.Journal().size(), before + 2);
  EXPECT_EQ(recorder.Journal().back(), "luminaire3.SetManufacturer(\"QUENLUX\")");
}

}  // namespace
}  // namespace zo
