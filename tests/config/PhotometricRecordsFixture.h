/*
 * Puts known rows into the demo network database, then opens the data module over both databases
 * and a record reader over that module, so a test can search products by code, curve and lamp. The
 * rows must be in before the tables are opened, and teardown runs the other way round: reader,
 * module, then the databases of the base class.
 */
#pragma once
// The demo databases with the photometric data module over them, product and
// lamp rows of the test's own, and the photometric layer's lamp and product
// readers, for the instance photometry tests.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "config/PhotometricLayerRecords.h"
#include "photometry/data/DMFoto.h"
#include "photometry/data/DemoDatabase.h"
#include "platform/Field.h"
#include "platform/OdbcStatement.h"

namespace zo::test {

class PhotometricRecordsTest : public DemoDatabaseTest {
 protected:
  void SetUp() override {
    DemoDatabaseTest::SetUp();
    // ZO60A, B and C share a prefix and the lamp LED40 and differ in Stato or Fotometrica, so a
    // search has to choose among them. ZO70 is paired with LED40 at a count of 0 and with LED0,
    // whose Flusso is 0, to give two distinct failures.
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
    records = std::make_unique<TPhotometricLayerRecords>(layer, *foto);
  }
  void TearDown() override {
    // The reader was built on *foto, so it goes first.
    records.reset();
    foto.reset();
    DemoDatabaseTest::TearDown();
  }

  // Matches are plain substrings kept in log order; an empty part matches every line.
  std::vector<std::string> LogLines(const std::string& part) const {
    std::vector<std::string> lines;
    std::istringstream text(LogText());
    for (std::string line; std::getline(text, line);)
      if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<TDMFoto> foto;
  std::unique_ptr<TPhotometricLayerRecords> records;
};

}  // namespace zo::test
