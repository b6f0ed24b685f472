// Calculation surfaces of a room read through the project store's hook, with
// the labels in the demo texts (English).

#include "DemoDatabase.h"
#include "app/AppSettings.h"
#include "app/modules/Texts.h"
#include "photometry/data/CalculationSurfaces.h"

namespace zo {
namespace {

class TArea : public TSurfaceArea {
 public:
  bool HasUserSurfaces() const override { return hasSurfaces; }
  std::int32_t FirstGroupCount() const override { return firstGroup; }
  std::int32_t UserSurfaceCount() const override { return count; }
  std::optional<TSurfaceWall> Wall(int index) const override {
    if (index < 0 || index >= static_cast<int>(walls.size())) return std::nullopt;
    return walls[index];
  }
  bool hasSurfaces = true;
  std::int32_t firstGroup = 0, count = 0;
  std::vector<TSurfaceWall> walls;
};

class TProject : public TProjectSurfaces {
 public:
  int CurrentRoomIndex() const override { return current; }
  std::optional<std::uint8_t> RoomKind(int room) const override {
    if (room != current || !kind) return std::nullopt;
    return kind;
  }
  const TSurfaceArea* Area(int room) const override { return room == current ? &area : nullptr; }
  int current = 3;
  std::optional<std::uint8_t> kind = 1;
  TArea area;
};

class CalculationSurfacesTest : public test::DemoDatabaseTest {
 protected:
  void SetUp() override {
    test::DemoDatabaseTest::SetUp();
    ASSERT_TRUE(Cmdb_OpenTable(layer, texts, "ZUZEZOV", "A2_TRAD", false, ""));
    savedTexts = TextTables();
    TextTables().Trad = texts.get();
    language = AppSettings().Lingua;
    AppSettings().Lingua = 1;
    // Three user surfaces: two of the first group, one of the second.
    project.area.firstGroup = 2;
    project.area.count = 3;
    project.area.walls = {{"Desk", 0, "", 0}, {"Shelf", 1, "Zone A", 0}, {"Stand", 0, "", 0}};
    InstallProjectSurfaces(&project);
  }
  void TearDown() override {
    InstallProjectSurfaces(nullptr);
    AppSettings().Lingua = language;
    TextTables() = savedTexts;
    texts.reset();
    test::DemoDatabaseTest::TearDown();
  }
  std::string Label(int surface) {
    std::string label = "untouched";
    SurfaceLabel(surface, label);
    return label;
  }
  std::vector<int> Walk(const TSurfaceArea* area) {
    std::vector<int> visited;
    for (int surface = -1; NextSurface(surface, area);) visited.push_back(surface);
    return visited;
  }

  std::unique_ptr<TR8Table> texts;
  TTextTables savedTexts;
  int language = 0;
  TProject project;
};

TEST_F(CalculationSurfacesTest, NamesAndTheWalkOverAnAreaWithAndWithoutUserSurfaces) {
  TArea& area = project.area;
  EXPECT_EQ(SurfaceName(-1, &area), " ");
  EXPECT_EQ(SurfaceName(0, nullptr), "PIANOLAV");
  EXPECT_EQ(SurfaceName(4, nullptr), "OVEST");
  EXPECT_EQ(SurfaceName(6, nullptr), "SOFFITTO");
  EXPECT_EQ(SurfaceName(-2, &area), "");
  EXPECT_EQ(SurfaceName(7, &area), "Desk");
  EXPECT_EQ(SurfaceName(9, &area), "Stand");
  EXPECT_EQ(SurfaceName(10, &area), "");
  EXPECT_EQ(SurfaceName(7, nullptr), "");
  EXPECT_EQ(Walk(&area), (std::vector<int>{0, 5, 6, 7, 8, 9}));
  EXPECT_EQ(AreaSurfaceSplit(&area), 2);
  EXPECT_EQ(AreaSurfaceCount(&area), 3);

  // A count below the wall list ends the walk at the count.
  area.count = 2;
  EXPECT_EQ(SurfaceName(9, &area), "");
  area.hasSurfaces = false;
  EXPECT_EQ(SurfaceName(7, &area), "");
  EXPECT_EQ(Walk(&area), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Walk(nullptr), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(AreaHasSurfaceList(nullptr));
  EXPECT_EQ(AreaSurfaceSplit(nullptr), 0);
  EXPECT_EQ(AreaSurfaceCount(nullptr), 0);
}

TEST_F(CalculationSurfacesTest, LabelsByRoomKind) {
  EXPECT_EQ(Label(0), "Working plane");  // 3301
  EXPECT_EQ(Label(2), "South wall");     // 3303
  EXPECT_EQ(Label(-1), "");
  project.kind = 4;
  EXPECT_EQ(Label(3), "East side");  // 9003
  project.kind = 5;
  EXPECT_EQ(Label(3), "");
  project.kind = std::nullopt;  // no room record: the label stays
  EXPECT_EQ(Label(3), "untouched");
  InstallProjectSurfaces(nullptr);
  EXPECT_EQ(Label(0), "untouched");
}

TEST_F(CalculationSurfacesTest, UserSurfaceLabelsFromTheirWalls) {
  // First group, flag clear, number 0: text 4187 and the name.
  EXPECT_EQ(Label(7), "Surface Desk");
  // Flag set: the prefix and the name.
  EXPECT_EQ(Label(8), "Zone A Shelf");
  // Second group: 2923 for kinds 1 and 2, 6923 for kinds 3 and 4.
  EXPECT_EQ(Label(9), "Furniture Stand");
  project.kind = 3;
  EXPECT_EQ(Label(9), "Building Stand");
  // A positive number: the name alone; a flag without prefix: text 2112.
  project.area.walls[2].Number = 4;
  EXPECT_EQ(Label(9), "Stand");
  project.area.walls[1].Prefix = "";
  EXPECT_EQ(Label(8), "Wall Shelf");
  // The prefix with its blank is cut to 41 characters, the label to 121.
  project.area.walls[1].Prefix = std::string(40, 'p');
  project.area.walls[1].Name = std::string(100, 'n');
  EXPECT_EQ(Label(8), std::string(40, 'p') + " " + std::string(80, 'n'));
  project.area.walls[1].Prefix = std::string(50, 'p');
  EXPECT_EQ(Label(8), std::string(41, 'p') + std::string(80, 'n'));
  // Beyond the walls or without user surfaces: empty.
  EXPECT_EQ(Label(10), "");
  project.area.hasSurfaces = false;
  EXPECT_EQ(Label(7), "");
}

}  // namespace
}  // namespace zo
