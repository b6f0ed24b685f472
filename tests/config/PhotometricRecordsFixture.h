#pragma once
// The demo databases with the photometric data module over them, product and
// lamp rows of the test's own, and the lamp and product readers taken
// straight from those tables, for the instance photometry tests.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/ProductSearch.h"
#include "photometry/data/DMFoto.h"
#include "photometry/data/DemoDatabase.h"
#include "platform/Field.h"
#include "platform/OdbcStatement.h"

namespace zo::test {

class TableRecords : public TPhotometricRecords {
 public:
  explicit TableRecords(TDataLayer& layer) : layer_(layer) {}

  bool ProductLampTables(int database, TProductSearchTables& tables) override {
    static constexpr std::array<std::array<const char*, 4>, 2> kNames = {
        {{"FOUTPLAM.DB", "FOUTLAMP.DB", "FOUTPROU.DB", "FOUTPROD.DB"},
         {"PRODLAMP.DB", "LAMPADE.DB", "PRODUTTO.DB", "PRODOTTI.DB"}}};
    auto& open = tables_[static_cast<std::size_t>(database)];
    for (std::size_t k = 0; k < 4; ++k) {
      if (!open[k] && !Cmdb_OpenTable(layer_, open[k], database == 1 ? "ZUZEZOV" : "FOTOUSR",
                                      kNames[static_cast<std::size_t>(database)][k], true, ""))
        return false;
    }
    tables = {open[0].get(), open[1].get(), open[2].get(), open[3].get()};
    return true;
  }

  bool ReadLamp(int database, const std::string& code, TLampFigures& lamp) override {
    TProductSearchTables tables;
    if (code.empty() || !ProductLampTables(database, tables)) return false;
    Cmdb_SetIndex(*tables.Lamps, "Lampada");
    if (!Cmdb_FindKey(*tables.Lamps, {TVariant(code)})) return false;
    const TR8Table& row = *tables.Lamps;
    lamp = {row.FieldByName("Lampada").AsString(),
            row.FieldByName("Potenza").AsFloat(),
            row.FieldByName("Flusso").AsFloat(),
            static_cast<std::int32_t>(row.FieldByName("Efficienza").AsInteger()),
            static_cast<std::int32_t>(row.FieldByName("Temperatura colore").AsInteger()),
            static_cast<std::int32_t>(row.FieldByName("IRC").AsInteger()),
            static_cast<std::int32_t>(row.FieldByName("Durata").AsInteger())};
    return true;
  }

  bool ReadProduct(int, const TProductSearchTables& tables, const std::string& code) override {
    Cmdb_SetIndex(*tables.Products, "Codice prodotto");
    return Cmdb_FindKey(*tables.Products, {TVariant(code)}) && tables.Products->FieldByName("Stato").AsInteger() != 4;
  }

 private:
  TDataLayer& layer_;
  std::array<std::array<std::unique_ptr<TR8Table>, 4>, 2> tables_;
};

class PhotometricRecordsTest : public DemoDatabaseTest {
 protected:
  void SetUp() override {
    DemoDatabaseTest::SetUp();
    for (const char* sql : {
             "INSERT INTO LAMPADE (Id, Lampada, Potenza, Flusso, Efficienza, \"Temperatura colore\", IRC, Durata) "
             "VALUES (901, 'LED24', 24, 2400, 100, 4000, 90, 60000), (902, 'LED40', 40, 4000, 100, 3000, 80, 50000), "
             "(903, 'LED0', 10, 0, 0, 0, 0, 0), (904, 'LED2', 35.5, 4300.4, 120, 3000, 80, 50000)",
             "INSERT INTO PRODOTTI (\"Prodotto id\", \"Codice prodotto\", Stato, Fotometrica, "
             "\"Coefficiente fotometrica\") VALUES (910, 'ZO40+LED24', 1, 1, 0.9), (911, 'ZO60A', 4, 2, 1), "
             "(912, 'ZO60B', 1, 2, 1), (913, 'ZO60C', 1, 1, 1), (914, 'ZO70', 1, 1, 1)",
             "INSERT INTO PRODLAMP (\"Prodotto id\", \"Lampada id\", \"Numero lampade\") VALUES "
             "(910, 901, 2), (911, 902, 1), (912, 902, 1), (913, 902, 1), (914, 902, 0), (914, 903, 1)",
             "INSERT INTO A2_COEF (CF_Accessorio, CF_Colore, CF_Coeff) VALUES ('ZO40', 'W01', 1.1)",
         }) {
      TOdbcStatement statement(*net);
      statement.Execute(sql);
    }
    foto = std::make_unique<TDMFoto>(layer, root.path(), "admin");
    foto->OpenTables(net.get(), usr.get());
    records = std::make_unique<TableRecords>(layer);
  }
  void TearDown() override {
    records.reset();
    foto.reset();
    DemoDatabaseTest::TearDown();
  }

  std::vector<std::string> LogLines(const std::string& part) const {
    std::vector<std::string> lines;
    std::istringstream text(LogText());
    for (std::string line; std::getline(text, line);)
      if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<TDMFoto> foto;
  std::unique_ptr<TableRecords> records;
};

}  // namespace zo::test
