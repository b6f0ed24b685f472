// The menu tree of the catalogue views over a SQLite menu table: visibility,
// the attribute nodes of the descriptors the rows open, the depth limit and
// cycles, and the clicks that open rows and attributes.

#include <gtest/gtest.h>

#include <algorithm>

#include "CatalogueViewsFixture.h"

namespace zo::test {
namespace {

class CatalogueTree : public CatalogueViewsFixture {};

TEST_F(CatalogueTree, RowsAreShownByLevelSwitchesAndFamilyInSequenceOrder) {
  Rows({{2, 1, "PROVE", 2, "S", "Special", "", 10},
        {1, 1, "PROVE", 1, "A", "Always"},
        {3, 1, "PROVE", 3, "C2", "Compo2", "", 20},
        {4, 1, "PROVE", 4, "C100", "Compo100", "", 100},
        {5, 1, "PROVE", 5, "H", "Hidden", "", 5},
        {6, 1, "PROVE", 6, "U", "User", " utente ", 0},
        {7, 2, "PROVE", 1, "F2", "Other family"},
        {8, 1, "A", 1, "A1", "Child of A"},
        {9, 1, "C2", 1, "C21", "Child of Compo2"}});
  struct TCase {
    int Speciali, Compo, Utente;
    const char* Outline;
  };
  const TCase cases[] = {
      {0, 0, 0, "Always [0]\n  Child of A [0]\n"},
      {1, 1, 0, "Always [0]\n  Child of A [0]\nSpecial [0]\n"},
      {1, 2, 0, "Always [0]\n  Child of A [0]\nSpecial [0]\nCompo2 [0]\n  Child of Compo2 [0]\n"},
      {0, 99, 0, "Always [0]\n  Child of A [0]\nCompo2 [0]\n  Child of Compo2 [0]\n"},
      // The user row names no descriptor that exists: it stays a folder.
      {0, 100, 1, "Always [0]\n  Child of A [0]\nCompo2 [0]\n  Child of Compo2 [0]\nCompo100 [0]\nUser [0]\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Speciali) + " " + std::to_string(c.Compo) + " " + std::to_string(c.Utente));
    AppSettings().CheckSpeciali = c.Speciali;
    AppSettings().CompoSpeciale = c.Compo;
    AppSettings().CheckDatabaseUtente = c.Utente;
    Build();
    EXPECT_EQ(Outline(), c.Outline);
  }
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(CatalogueTree, UnderRootTheDaylightAndUserRowsAreNeverShown) {
  AppSettings().CheckDatabaseUtente = 1;
  Rows({{1, 1, "ROOT", 1, "DAYLIGHT", "Daylight"},
        {2, 1, "ROOT", 2, "UTENTE", "User"},
        {3, 1, "ROOT", 3, "LAMPS", "Lamps"},
        {4, 1, "LAMPS", 1, "DAYLIGHT", "Daylight below"}});
  Build(1, "ROOT");
  EXPECT_EQ(Outline(), "Lamps [0]\n  Daylight below [0]\n");
}

TEST_F(CatalogueTree, AnAggregateRowListsItsAttributesByGroupAndColour) {
  Rows({{1, 1, "PROVE", 1, "LUMS", "Luminaires"}, {2, 1, "LUMS", 1, "LUM", "Lum", "LUM"}});
  Build();
  // The group end gets no node; the colour hangs under the attribute before it.
  EXPECT_EQ(Outline(),
            "Luminaires [0]\n"
            "  Lum [1]\n"
            "    Mounting [6]\n"
            "    Optics [7]\n"
            "      Body [2]\n"
            "        Finish [3]\n"
            "    Lamp [5]\n"
            "    Frame [4]\n"
            "    Length [8]\n"
            "    Note [6]\n"
            "    Cable [6]\n");
  const TMenuNode* lum = Find("Lum");
  EXPECT_EQ(lum->Record.Aggregate, "LUM");
  EXPECT_EQ(lum->Record.ChildKey, "LUM");
  EXPECT_EQ(lum->Record.RowId, 2);
  const TMenuNode* body = Find("Body");
  EXPECT_EQ(body->Record.Attrib, 3);
  EXPECT_EQ(body->Record.Value, "B100");
  EXPECT_EQ(body->Record.Aggregate, "LUM");
  // The build forgets which descriptor it loaded last.
  EXPECT_EQ(engine_.Tables().Header.Name, "");
}

TEST_F(CatalogueTree, RowsWhoseDescriptorIsMissingOrBrokenStayFoldersAndAreLogged) {
  Rows({{1, 1, "PROVE", 1, "B", "Broken", "BROKEN"},
        {2, 1, "PROVE", 2, "M", "Missing", "NOWHERE"},
        {3, 1, "PROVE", 3, "S", "Spot", "SPOT"},
        {4, 1, "B", 1, "B1", "Under broken"}});
  Build();
  EXPECT_EQ(Outline(), "Broken [0]\n  Under broken [0]\nMissing [0]\nSpot [1]\n  Beam [6]\n");
  EXPECT_EQ(Find("Broken")->Record.Aggregate, "");
  const std::string log = LogText();
  EXPECT_NE(log.find("Descrittore del menu non caricato: " + Folder() + "BROKEN"), std::string::npos);
  EXPECT_NE(log.find("Descrittore del menu non caricato: " + Folder() + "NOWHERE"), std::string::npos);
  // A click on the folder clears the value list and the angles.
  views_.Values.Items.push_back({});
  EXPECT_TRUE(Click(Find("Broken")));
  EXPECT_TRUE(views_.Values.Items.empty());
  EXPECT_EQ(angleClears_, 1);
}

TEST_F(CatalogueTree, RowsLeadingBackToAnAncestorStopWithOneMessage) {
  // Two rows under K2 lead back to K1: expanded to the depth limit they
  // would double at every level.
  Rows({{1, 1, "PROVE", 1, "K1", "One"},
        {2, 1, "K1", 1, "K2", "Two"},
        {3, 1, "K2", 1, "K1", "Back"},
        {4, 1, "K2", 2, "K1", "Back again"},
        {5, 1, "K2", 3, "PROVE", "To the root"},
        {6, 1, "K2", 4, "K3", "Onward"}});
  Build();
  EXPECT_EQ(Outline(), "One [0]\n  Two [0]\n    Back [0]\n    Back again [0]\n    To the root [0]\n    Onward [0]\n");
  ASSERT_EQ(ui_.messages.size(), 1U);
  EXPECT_EQ(ui_.captions, std::vector<std::string>{"Errore"});
  EXPECT_EQ(ui_.messages[0], "Ricorsione ciclica nel menu (1 / K1)\rImpossibile continuare.");
}

TEST_F(CatalogueTree, MenuRowsAreExpandedTwentyLevelsDeep) {
  std::vector<TMenuRow> rows;
  for (int i = 0; i < 25; ++i)
    rows.push_back({i + 1, 1, i == 0 ? "PROVE" : "K" + std::to_string(i), 1, "K" + std::to_string(i + 1),
                    "Level " + std::to_string(i)});
  Rows(rows);
  Build();
  EXPECT_EQ(views_.Tree.Count(), 20);
  EXPECT_NE(Find("Level 19"), nullptr);
  EXPECT_EQ(Find("Level 20"), nullptr);
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"Ricorsione ciclica nel menu (1 / K20)\rImpossibile continuare."});
}

TEST_F(CatalogueTree, OpeningRowsAndAttributes) {
  Rows({{1, 1, "PROVE", 1, "LUM", "Lum", "LUM"}, {2, 1, "PROVE", 2, "SPOT", "Spot", "SPOT"}});
  Build();
  ASSERT_EQ(engine_.Tables().Header.Name, "");
  // The row of the descriptor loaded last is loaded again: no value list.
  EXPECT_TRUE(Click(Find("Spot")));
  EXPECT_EQ(engine_.Tables().Header.Name, "SPOT");
  EXPECT_EQ(reevaluations_, 1);
  EXPECT_TRUE(views_.Values.Columns.empty());
  EXPECT_EQ(Find("Beam")->Text, "Beam (NARROW)");
  // An attribute of another descriptor loads it; the captions of the one
  // left lose their values, the new ones show theirs.
  EXPECT_TRUE(Click(Find("Mounting")));
  EXPECT_EQ(engine_.Tables().Header.Name, "LUM");
  EXPECT_EQ(Find("Beam")->Text, "Beam");
  EXPECT_EQ(Find("Mounting")->Text, "Mounting (WALL)");
  EXPECT_EQ(Find("Length")->Text, "Length (600)");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"CEIL", "WALL", "POLE", "T70012"}));
  // Another attribute of the same descriptor: no new load or re-evaluation.
  EXPECT_TRUE(Click(Find("Frame")));
  EXPECT_EQ(reevaluations_, 2);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"F1", "F2"}));
  // The check message of a configuration in error is shown for a while.
  engine_.ConfErrorFlag = true;
  engine_.LastCheckMessage = "Frame F1 not allowed";
  std::string status;
  EXPECT_TRUE(views_.HandleMenuTreeMouse(Find("Frame"), nullptr, Find("Frame"), status));
  EXPECT_EQ(status, "Frame F1 not allowed");
  // A click beside every item does nothing.
  EXPECT_FALSE(views_.HandleMenuTreeMouse(nullptr, nullptr, nullptr, status));
}

TEST_F(CatalogueTree, OverlaysAndCaptionsFollowTheCheckResults) {
  Rows({{1, 1, "PROVE", 1, "LUM", "Lum", "LUM"}});
  Build();
  ASSERT_TRUE(Click(Find("Lum")));
  TLdsTables& t = engine_.Tables();
  struct TCase {
    const char* Value;
    int Check;
    int Overlay;
    const char* Text;
  };
  const TCase cases[] = {{"N_A", 0, kOverlayUnavailable, "Mounting"},
                         {"N_A", 3, kOverlayMadeUnavailable, "Mounting"},
                         {"POLE", 6, kOverlayChanged, "Mounting (POLE)"},
                         {"CEIL", 0, kNoOverlay, "Mounting (CEIL)"},
                         {"NESSUNO", 0, kNoOverlay, "Mounting (T70012)"},
                         {"DUMMY", 0, kNoOverlay, "Mounting"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Value) + " " + std::to_string(c.Check));
    t.Attrib(1).CurrentValue = c.Value;
    t.Attrib(1).CheckResult = c.Check;
    RefreshAttribNodes(engine_, views_.Tree, Find("Lum"));
    EXPECT_EQ(Find("Mounting")->Overlay, c.Overlay);
    EXPECT_EQ(Find("Mounting")->Text, c.Text);
  }
  // Nodes of a descriptor that is not loaded are left alone.
  t.Header.Name = "OTHER";
  t.Attrib(1).CurrentValue = "WALL";
  RefreshAttribNodes(engine_, views_.Tree, Find("Mounting"));
  EXPECT_EQ(Find("Mounting")->Text, "Mounting");
}

TEST_F(CatalogueTree, AMeasureSetThroughItsNodeShowsItsValueAfterTheNextRefresh) {
  Rows({{1, 1, "PROVE", 1, "LUM", "Lum", "LUM"}});
  Build();
  ASSERT_TRUE(Click(Find("Lum")));
  TMenuNode* length = Find("Length");
  UpdateAttribNode(engine_, views_.Tree, 8, "700", Find("Lum"));
  EXPECT_EQ(engine_.Tables().Attrib(8).CurrentValue, "700");
  EXPECT_EQ(length->Record.Value, "700");
  EXPECT_EQ(length->Text, "Length");
  EXPECT_EQ(length->Overlay, kOverlayChanged);
  RefreshAttribNodes(engine_, views_.Tree, length);
  EXPECT_EQ(length->Text, "Length (700)");
  // Only the start node's subtree is searched.
  UpdateAttribNode(engine_, views_.Tree, 8, "800", Find("Mounting"));
  EXPECT_EQ(engine_.Tables().Attrib(8).CurrentValue, "700");
}

// Built straight into the tables, each attribute captioned with its name.
class AttribNodesBuild : public ::testing::Test {
 protected:
  const TMenuNode& Build() {
    for (int a = 1; a < engine_.Tables().Counts.NextAttrib; ++a)
      engine_.Tables().Attrib(a).Description = engine_.Tables().Attrib(a).Name;
    TAttribFamiglie row;
    row.Aggregate = "TEST";
    TMenuNode& menu = tree_.Add(nullptr, "row", row);
    AddAggregateAttribNodes(engine_, 1, tree_, menu);
    return menu;
  }
  const TMenuNode* Find(const std::string& text) const {
    for (TMenuNode* n = tree_.First(); n != nullptr; n = tree_.Next(*n))
      if (n->Text == text) return n;
    return nullptr;
  }

  AllocatedEngine engine_;
  DescriptorBuilder build_{engine_};
  TMenuTree tree_;
};

TEST_F(AttribNodesBuild, GroupsDeeperThanTheLevelStackStayInsideIt) {
  for (int i = 0; i < 22; ++i) build_.Attrib("G" + std::to_string(i), {"DUMMY"}, kAttribGroupStart);
  build_.Attrib("INNER", {"A"});
  build_.Attrib("COLOUR", {"004"}, kAttribColore);
  Build();
  int depth = 0;
  for (TMenuNode* n = tree_.First(); n != nullptr; n = tree_.Next(*n)) depth = std::max(depth, n->Level());
  // Groups nest 20 levels below the row; deeper starts add no level.
  EXPECT_EQ(depth, 21);
  EXPECT_EQ(Find("INNER")->Level(), 21);
  EXPECT_EQ(Find("INNER")->Parent(), Find("G19"));
  // Nothing was stored below the deepest level: the colour becomes top-level.
  ASSERT_NE(Find("COLOUR"), nullptr);
  EXPECT_EQ(Find("COLOUR")->Parent(), nullptr);
}

TEST_F(AttribNodesBuild, StrayGroupEndsAndLeadingColours) {
  build_.Attrib("FIRSTCOLOUR", {"004"}, kAttribColore);
  build_.Attrib("STRAY", {"DUMMY"}, kAttribGroupEnd);
  build_.Attrib("G1", {"DUMMY"}, kAttribGroupStart);
  build_.Attrib("M1", {"A"});
  build_.Attrib("G1END", {"DUMMY"}, kAttribGroupEnd);
  build_.Attrib("G2", {"DUMMY"}, kAttribGroupStart);
  build_.Attrib("G2COLOUR", {"004"}, kAttribColore);
  const TMenuNode& menu = Build();
  // Nothing stored at the level below the row yet: top-level, and the row
  // keeps its place for the attributes that follow.
  EXPECT_EQ(Find("FIRSTCOLOUR")->Parent(), nullptr);
  // A group end at the base level is a node of its own.
  EXPECT_EQ(Find("STRAY")->Parent(), &menu);
  EXPECT_EQ(Find("STRAY")->Image, kPictureGroup);
  EXPECT_EQ(Find("G1END"), nullptr);
  // The first colour of a group hangs under the node stored last at the
  // level of the group's members: a member of the earlier group.
  EXPECT_EQ(Find("G2COLOUR")->Parent(), Find("M1"));
}

}  // namespace
}  // namespace zo::test
