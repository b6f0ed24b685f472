/*
 * Builds a small catalogue for tests of the menu tree and the value list: descriptor sources go
 * into a temporary folder, the menu, product, body and lamp tables are created and registered, and
 * an engine with its compiler is joined to the views. A test inserts menu rows, builds the tree,
 * then finds nodes by caption and clicks them; tree and value list can be read back as text to
 * compare. Two counters record re-evaluations and angle clears. The global settings are shared
 * state, copied before the constructor changes them and written back by the destructor.
 */
#pragma once
// The catalogue views over a SQLite menu table and descriptors compiled from
// small sources in a temporary folder. The run's switches and language are
// set by the test and restored afterwards.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/DescriptorBuilder.h"
#include "TempFolder.h"
#include "app/AppSettings.h"
#include "app/RecordingUserInterface.h"
#include "app/data/DataFixture.h"
#include "config/AttribTreeNodes.h"
#include "config/CatalogueViews.h"
#include "config/LdsCompiler.h"
#include "config/LdsLookups.h"
#include "config/gui/CatalogueLampLookup.h"

namespace zo::test {

// Attributes of every kind; the values of SOURCE and BODY carry the codes
// the catalogue services of the tests know.
inline constexpr const char* kLumSource = R"(SYMBOL
 NAME LUM
 DESCRIPTION Test luminaire
 DATE 31/12/99
 VISUALIZE -100 -50 0 100 50 80
END
ATTRIB
 NAME MOUNT
 DESCRIPTION Mounting
 VALUES CEIL WALL POLE NESSUNO DUMMY
 DEFAULT WALL
END
ATTRIB
 NAME OPTICS
 DESCRIPTION Optics
 TYPE GERARCHIA_START
 VALUES DUMMY
END
ATTRIB
 NAME BODY
 DESCRIPTION Body
 TYPE LISTINO
 VALUES B100 B200 B300 B400 B500
 DEFAULT B100
END
ATTRIB
 NAME FINISH
 DESCRIPTION Finish
 TYPE COLORE
 VALUES 004 085
 DEFAULT 004
END
ATTRIB
 NAME OPTICSEND
 TYPE GERARCHIA_END
 VALUES DUMMY
END
ATTRIB
 NAME LAMP
 DESCRIPTION Lamp
 TYPE SORGENTE
 VALUES T5-28 LED-X NONE
 DEFAULT T5-28
END
ATTRIB
 NAME FRAME
 DESCRIPTION Frame
 TYPE STRUTTURA
 VALUES F1 F2
 DEFAULT F1
END
ATTRIB
 NAME LENGTH
 DESCRIPTION Length
 TYPE MISURA 50 900
 VALUES 0
 DEFAULT 600
END
ATTRIB
 NAME NOTE
 DESCRIPTION Note
 TYPE TESTO
 VALUES X
 DEFAULT hello
END
ATTRIB
 NAME CABLE
 DESCRIPTION Cable
 VALUES SHORT LONG
 DEFAULT SHORT
 ONLYIF MOUNT CEIL WALL
END
)";

// A second descriptor beside LUM, so that a click can move from one loaded descriptor to another.
// With NARROW as its default, the node reads "Beam (NARROW)" once loaded.
inline constexpr const char* kSpotSource = R"(SYMBOL
 NAME SPOT
 DATE 31/12/99
 VISUALIZE -100 -50 0 100 50 80
END
ATTRIB
 NAME BEAM
 DESCRIPTION Beam
 VALUES NARROW WIDE
 DEFAULT NARROW
END
)";

// Attribute X has no VALUES. The tree test expects a row naming this source to stay a folder and
// to be logged.
inline constexpr const char* kBrokenSource = "SYMBOL\n NAME BROKEN\nEND\nATTRIB\n NAME X\nEND\n";

// A row hangs under the row of the same Family whose Child equals its Parent. The last two fields
// have defaults, so a plain folder needs six values.
struct TMenuRow {
  int Id;
  int Family;
  std::string Parent;
  int Sequence;
  std::string Child;
  std::string Caption;
  // Name of the descriptor the row opens, such as "LUM"; a row with a blank here is a folder.
  std::string Rules = {};
  // Weighed against the settings: in the visibility test 20 appears with CompoSpeciale at 2 but
  // not at 1, 10 needs CheckSpeciali, and 5 stays hidden in each case.
  int Invisible = 0;
};

class CatalogueViewsFixture : public DataFixture {
 protected:
  CatalogueViewsFixture() : saved_(AppSettings()) {
    AppSettings().CheckSpeciali = 0;
    AppSettings().CheckCatalogo = 0;
    AppSettings().CheckDatabaseUtente = 0;
    AppSettings().CompoSpeciale = 0;
    AppSettings().Lingua = 1;
    engine_.Compiler = &compiler_;
    // Makes texts predictable without a language table: 70012 gives "T70012", which the tests
    // expect as the display of NESSUNO.
    engine_.TextById = [](std::int32_t number) { return "T" + std::to_string(number); };
    Source("LUM", kLumSource);
    Source("SPOT", kSpotSource);
    Source("BROKEN", kBrokenSource);
    Admin("CREATE TABLE A2_TREE (TAB_Id INTEGER PRIMARY KEY, TAB_Famiglia INTEGER, TAB_Padre VARCHAR(40),"
          " TAB_Sequenza INTEGER, TAB_Figlio VARCHAR(40), TAB_PuntDescr INTEGER, TAB_Descrizione VARCHAR(255),"
          " TAB_Dati VARCHAR(255), TAB_Rules TEXT, TAB_Attributo VARCHAR(64), TAB_Invisibile INTEGER)");
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
          " ('A2_TREE', 'TAB_Id', 0, 'toco_memory')");
    // The ASSERT macros cannot be used in a constructor, so a failure is recorded here and the
    // set-up goes on.
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    ReloadCatalog();
    views_.DescriptorFolder = Folder();
    views_.ClearAngles = [this] { ++angleClears_; };
    // The engine's own re-evaluation, counted.
    engine_.ReevaluateHook = [this, reevaluate = engine_.ReevaluateHook] {
      ++reevaluations_;
      // The capture copied the earlier hook before this lambda took its place; calling
      // engine_.ReevaluateHook here instead would recurse without end.
      reevaluate();
    };
    // The product table of the body values: offered, new, not offered,
    // missing (B400) and offered in other languages only.
    Admin("CREATE TABLE A2_PROD (PR2_A001 VARCHAR(40) PRIMARY KEY, PR2_A003 VARCHAR(255), PR2_A005 VARCHAR(10),"
          " ATTIVO_CATALOGO VARCHAR(4), New INTEGER, PRO_Abilita VARCHAR(10))");
    // The blanks around "Body one" are deliberate input: the value list is expected to show the
    // text trimmed. B300 is listed only when CheckCatalogo is 1.
    Admin("INSERT INTO A2_PROD VALUES ('B100', ' Body one ', 'NO', 'SI', 0, NULL), ('B200', '', 'NO', 'SI', 1, NULL),"
          " ('B300', '', 'NO', 'NO', 0, NULL), ('B500', 'Body five', 'NO', 'SI', 0, '024')");
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
          " ('A2_PROD', 'PR2_A001', 0, 'toco_memory')");
    // The descriptions of bodies and lamps, and the lamps' figures.
    const std::string five = "\"Descrizione italiano\" VARCHAR(255), \"Descrizione inglese\" VARCHAR(255),"
                             " \"Descrizione tedesco\" VARCHAR(255), \"Descrizione francese\" VARCHAR(255),"
                             " \"Descrizione spagnolo\" VARCHAR(255)";
    Admin("CREATE TABLE CORPI (Corpo VARCHAR(20) PRIMARY KEY, " + five + ", DatiTecnici TEXT)");
    // Language 1 reads the English column, hence "White body" for B100. F1 is here because frame
    // values take their description from this table too; B200 and F2 have no row and show a blank.
    Admin("INSERT INTO CORPI (Corpo, \"Descrizione inglese\") VALUES ('B100', 'White body'), ('B500', 'Fifth body'),"
          " ('F1', 'Narrow frame')");
    Admin("CREATE TABLE LAMPADE (Id INTEGER PRIMARY KEY, Lampada VARCHAR(10) UNIQUE, Potenza DOUBLE PRECISION,"
          " Flusso REAL, Efficienza INTEGER, \"Temperatura colore\" INTEGER, IRC INTEGER, Durata INTEGER,"
          " Attacco VARCHAR(10), Tipo INTEGER, Dummy1 VARCHAR(10), Dummy2 VARCHAR(10), Dummy3 VARCHAR(10),"
          " Dummy4 VARCHAR(10), " + five + ")");
    // The odd figures exercise the formatting: a flux of 1500.456 is listed as 1500.46, and a
    // colour temperature of 0 as "-" where 4000 gives "4000 K".
    Admin("INSERT INTO LAMPADE (Id, Lampada, Potenza, Flusso, \"Temperatura colore\", \"Descrizione inglese\")"
          " VALUES (1, 'T5-28', 28, 2600, 4000, 'Fluorescent 28 W'), (2, 'LED-X', 12.5, 1500.456, 0, 'LED module')");
    Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_BufferCount, TAB_Policy) VALUES"
          " ('CORPI', 'Corpo', 0, 'toco_query_on_demand'), ('LAMPADE', 'Id', 0, 'toco_query_on_demand')");
    // Repeated because three more tables were registered after the first pass; they are opened
    // below.
    EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    ReloadCatalog();
    engine_.ProductTable = Open("ZUZEZOV", "A2_Prod");
    engine_.Catalogue.Bodies = Open("ZUZEZOV", "CORPI.DB");
    engine_.Catalogue.Lamps = Open("ZUZEZOV", "LAMPADE.DB");
    views_.LampLookup = CatalogueLampLookup(layer);
  }
  ~CatalogueViewsFixture() override { AppSettings() = saved_; }

  // Ends in a slash because callers append a descriptor name directly, as in Folder() + "BROKEN".
  std::string Folder() const { return descriptors_.path().string() + "/"; }
  void Source(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the source is complete on disk
    // before anything compiles it.
    std::ofstream(descriptors_.path() / (name + ".lds"), std::ios::binary) << text;
  }

  void Rows(const std::vector<TMenuRow>& rows) {
    for (const TMenuRow& r : rows)
      Admin("INSERT INTO A2_TREE (TAB_Id, TAB_Famiglia, TAB_Padre, TAB_Sequenza, TAB_Figlio, TAB_PuntDescr,"
            " TAB_Descrizione, TAB_Dati, TAB_Rules, TAB_Attributo, TAB_Invisibile)"
            " VALUES (?, ?, ?, ?, ?, 0, ?, '', ?, '', ?)",
            {r.Id, r.Family, r.Parent, r.Sequence, r.Child, r.Caption, r.Rules, r.Invisible});
  }

  // Opens the menu table and builds the tree of family 1 under "PROVE".
  void Build(int family = 1, const std::string& root = "PROVE") {
    // Opened once per test; later calls reload the tree from the same table, which lets a test
    // change the settings and build again.
    if (views_.MenuTable == nullptr) views_.MenuTable = Open("ZUZEZOV", "A2_TREE", true);
    // A failure leaves this method but not the calling test.
    ASSERT_NE(views_.MenuTable, nullptr);
    views_.LoadMenuTree(family, root);
  }

  // The tree as indented lines: two blanks a level, the text, then
  // "[image]" and "+overlay" when there is one.
  std::string Outline() const {
    std::string text;
    for (TMenuNode* n = views_.Tree.First(); n != nullptr; n = views_.Tree.Next(*n)) {
      text += std::string(static_cast<std::size_t>(2 * n->Level()), ' ') + n->Text;
      text += " [" + std::to_string(n->Image) + "]";
      if (n->Overlay != kNoOverlay) text += " +" + std::to_string(n->Overlay);
      text += "\n";
    }
    return text;
  }

  TMenuNode* Find(const std::string& text) const {
    // The text changes with the value, as in "Mounting (WALL)", while the record keeps "Mounting",
    // so either form finds the node. With duplicates the first in tree order wins; no match gives
    // null.
    for (TMenuNode* n = views_.Tree.First(); n != nullptr; n = views_.Tree.Next(*n))
      if (n->Text == text || n->Record.Caption == text) return n;
    return nullptr;
  }

  // A click on the node, as the tree view forwards it.
  bool Click(TMenuNode* node) {
    // Read before the selection moves, since the handler is given both the old and the new node.
    TMenuNode* previous = views_.Tree.Selected;
    views_.Tree.Selected = node;
    std::string status;
    return views_.HandleMenuTreeMouse(node, nullptr, previous, status);
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const TValueListItem& item : views_.Values.Items) captions.push_back(item.Caption);
    return captions;
  }

  TAppSettings saved_;
  TempFolder descriptors_;
  AllocatedEngine engine_;
  // Folder() reads descriptors_, which must therefore stay declared above this member.
  TLdsCompiler compiler_{Folder()};
  // Declared after engine_, so the views are destroyed before the engine they were built on.
  TCatalogueViews views_{engine_};
  RecordingUserInterface ui_;
  int reevaluations_ = 0;
  int angleClears_ = 0;
};

}  // namespace zo::test
