/*
 * Checks where length labels land beside the active sides of a composition, and which world
 * rectangle a room's wall, floor or user surface gets. The label tests build their sides in memory
 * and compare positions and texts in order. The room tests answer the helper's questions through
 * callbacks that read the fixture's members when called, so a test changes a member and simply
 * asks again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "app/EngineLog.h"
#include "scene/RoomWorldWindow.h"
#include "scene/SideLengthLabels.h"

namespace zo::test {
namespace {

// All four sides are named either way; a listed one also becomes active, and a name outside LATO1
// to LATO4 is dropped silently.
TCompositionSides Sides(std::initializer_list<std::pair<const char*, double>> active, std::int32_t offset = 0) {
  TCompositionSides sides;
  sides.HasBranchList = true;
  sides.Offset = offset;
  const char* names[] = {"LATO1", "LATO2", "LATO3", "LATO4"};
  for (std::size_t i = 0; i < 4; ++i) sides.Sides[i].Name = names[i];
  for (const auto& [name, length] : active) {
    for (TCompositionSide& side : sides.Sides) {
      if (side.Name == name) side.Active = true, side.Length = length;
    }
  }
  return sides;
}

struct Expected {
  double X, Y;
  const char* Text;
};

void ExpectLabels(const std::vector<TSideLabel>& labels, std::initializer_list<Expected> expected) {
  // A size mismatch returns from this helper before the loop can index past the labels; the
  // calling test still goes on.
  ASSERT_EQ(labels.size(), expected.size());
  std::size_t i = 0;
  for (const Expected& e : expected) {
    EXPECT_DOUBLE_EQ(labels[i].X, e.X) << i;
    EXPECT_DOUBLE_EQ(labels[i].Y, e.Y) << i;
    EXPECT_EQ(labels[i].Text, e.Text) << i;
    ++i;
  }
}

TEST(SideLengthLabels, PlacedByTheirSideAndTheFirstTwoLengths) {
  // Two sides: half the first across at 50 up, the second at the end of the first.
  ExpectLabels(SideLengthLabels(Sides({{"LATO1", 1200}, {"LATO2", 800}}), 0),
               {{600, 50, "1200"}, {1200, -400, "800"}});
  // The third side below the second, past the first.
  ExpectLabels(SideLengthLabels(Sides({{"LATO1", 1000}, {"LATO2", 600}, {"LATO3", 400.04}}), 0),
               {{500, 50, "1000"}, {1000, -300, "600"}, {200 + 1000, -600 - 170, "400"}});
  // A fourth side shifts the others back by the offset.
  ExpectLabels(SideLengthLabels(Sides({{"LATO1", 1000}, {"LATO2", 600}, {"LATO3", 400}, {"LATO4", 300}}, 100), 0),
               {{400, 50, "1000"}, {900, -300, "600"}, {100, -800, "400"}, {-500, -300, "300"}});
  EXPECT_TRUE(SideLengthLabels(Sides({}), 0).empty());
  // LATO1 is active with a length here, yet without the branch list no label comes out.
  TCompositionSides noBranches = Sides({{"LATO1", 1000}});
  noBranches.HasBranchList = false;
  EXPECT_TRUE(SideLengthLabels(noBranches, 0).empty());
}

// The text rounds the length in feet, 1.25 to "1.3", while the position uses the converted one:
// half of 381 mm gives -190.5.
TEST(SideLengthLabels, FeetArePlacedInMillimetresButLabelledAsHeld) {
  // 2.5 ft = 762 mm; 1.25 ft = 381 mm.
  ExpectLabels(SideLengthLabels(Sides({{"LATO1", 2.5}, {"LATO2", 1.25}}), 1), {{381, 50, "2.5"}, {762, -190.5, "1.3"}});
  EXPECT_EQ(RoundForDisplay(2.5, 1), 762);
  // Ties go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
  EXPECT_EQ(RoundForDisplay(2.5, 0), 2);
  EXPECT_EQ(RoundForDisplay(3.5, 0), 4);
  EXPECT_EQ(RoundForDisplay(-7.6, 0), -8);
}

class RoomWorldWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramLog().Open(folder_.path(), "rooms");
    room_.Dimensions = [this] { return dimensions_; };
    room_.Area = [this] { return area_; };
    room_.Surface = [this](std::int32_t s) -> std::optional<TRoomSurface> {
      if (s < 0 || s >= static_cast<std::int32_t>(surfaces_.size())) return std::nullopt;
      return surfaces_[static_cast<std::size_t>(s)];
    };
  }
  void TearDown() override { ProgramLog().Open(folder_.path(), "closed"); }

  std::string Log() const {
    // Lines still buffered would be missing from the file read below.
    ProgramLog().Flush();
    std::ifstream in(ProgramLog().Path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempFolder folder_;
  TRoomSource room_;
  std::optional<TRoomDimensions> dimensions_ = TRoomDimensions{5, 4, 3};
  std::optional<TRoomCalcArea> area_;
  std::vector<TRoomSurface> surfaces_;
};

// Corners are compared in order, since X1 greater than X2 marks a rectangle that runs backwards.
void ExpectRect(const std::optional<TWorldRect>& rect, TWorldRect expected) {
  ASSERT_TRUE(rect.has_value());
  EXPECT_DOUBLE_EQ(rect->X1, expected.X1);
  EXPECT_DOUBLE_EQ(rect->Y1, expected.Y1);
  EXPECT_DOUBLE_EQ(rect->X2, expected.X2);
  EXPECT_DOUBLE_EQ(rect->Y2, expected.Y2);
}

// Worlds 1 and 2 span 5 by 3, worlds 3 and 4 span 4 by 3; 2 and 4 run from the far end back to 0.
TEST_F(RoomWorldWindow, WallsAndFloorFromTheRoomDimensions) {
  const struct {
    std::int32_t World;
    TWorldRect Rect;
  } cases[] = {{1, {0, 0, 5, 3}}, {2, {5, 0, 0, 3}}, {3, {0, 0, 4, 3}}, {4, {4, 0, 0, 3}},
               {0, {0, 0, 5, 4}}, {5, {0, 0, 5, 4}}, {6, {0, 0, 5, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.World);
    ExpectRect(VI_RitrovaMondoPareti(c.World, room_), c.Rect);
  }
  // Absent dimensions give no rectangle and, unlike an unknown world, log no error.
  dimensions_.reset();
  EXPECT_FALSE(VI_RitrovaMondoPareti(1, room_).has_value());
  EXPECT_EQ(Log().find("mondo errato"), std::string::npos);
}

// World 7 reads surface 0 and world 8 surface 1, so world 9 asks for index 2, which the fixture
// answers with nullopt.
TEST_F(RoomWorldWindow, UserSurfacesSpanTheirCornerDistances) {
  // |P1P2| = 5 (a 3-4-5 triangle), |P3P1| = 2.
  surfaces_ = {{{1, 1, 0}, {4, 5, 0}, {1, 1, 2}}, {{0, 0, 0}, {0, 6, 0}, {0, 0, 1}}};
  area_ = TRoomCalcArea{true, 1, 2, false};
  ExpectRect(VI_RitrovaMondoPareti(7, room_), {5, 0, 0, 2});  // first group: runs back
  ExpectRect(VI_RitrovaMondoPareti(8, room_), {0, 0, 6, 1});
  area_->SwapFirstGroup = true;
  ExpectRect(VI_RitrovaMondoPareti(7, room_), {0, 0, 5, 2});

  // Only two surfaces: world 9 is logged and answers nothing.
  EXPECT_FALSE(VI_RitrovaMondoPareti(9, room_).has_value());
  EXPECT_NE(Log().find("VI_RitrovaMondoPareti: mondo errato     9"), std::string::npos);
  // Both surfaces are still in the list; clearing the flag alone stops the answer.
  area_->HasSurfaces = false;
  EXPECT_FALSE(VI_RitrovaMondoPareti(7, room_).has_value());
}

}  // namespace
}  // namespace zo::test
