/*
 * Exercises the store that holds a project's instances, products, lamp data, rooms and room
 * geometries in numbered slots. Records are allocated at a given index or at the first free one,
 * looked up as pointers that are null for an empty slot, and freed one by one or, for the working
 * instances, together. The last test installs the store as the source of room data for the
 * photometric layer's surface names and labels.
 */
#include "config/ProjectStore.h"

#include <gtest/gtest.h>

#include "app/RecordingUserInterface.h"
#include "photometry/data/CalculationSurfaces.h"

namespace zo {
namespace {

TEST(ProjectStore, StartsWithTheTwoWorkingInstancesOnly) {
  TProjectStore store;
  ASSERT_NE(store.GetInstance(kWorkInstance), nullptr);
  ASSERT_NE(store.GetInstance(kSideWorkInstance), nullptr);
  EXPECT_EQ(store.GetInstance(kWorkInstance)->ProductIndex, -1);
  EXPECT_EQ(store.GetInstance(kSideWorkInstance)->ProductIndex, 0);
  EXPECT_EQ(store.GetInstance(0), nullptr);
  EXPECT_EQ(store.GetProductEntry(0), nullptr);
  EXPECT_EQ(store.GetLampDataEntry(0), nullptr);
  EXPECT_EQ(store.GetRoomGeometry(0), nullptr);
  EXPECT_EQ(store.GetRoom(0), nullptr);
}

TEST(ProjectStore, WorkingInstancesAreReusedNotReallocated) {
  TProjectStore store;
  TInstanceRecord* work = store.GetInstance(kWorkInstance);
  work->SourceCount = 7;
  // False means that nothing new was allocated: the pointer and the 7 in SourceCount survive.
  // AllocProductEntry answers true in the same situation, so the two results must not be read
  // alike.
  EXPECT_FALSE(store.AllocInstance(kWorkInstance));
  EXPECT_EQ(store.GetInstance(kWorkInstance), work);
  EXPECT_EQ(work->SourceCount, 7);

  EXPECT_TRUE(store.FreeInstance(kSideWorkInstance));
  EXPECT_EQ(store.GetInstance(kSideWorkInstance), nullptr);
  // Freeing an instance slot that is already empty returns false, and allocating it again gives a
  // fresh record.
  EXPECT_FALSE(store.FreeInstance(kSideWorkInstance));
  EXPECT_TRUE(store.AllocInstance(kSideWorkInstance));
  EXPECT_EQ(store.GetInstance(kSideWorkInstance)->SourceCount, 0);

  // Releases both working instances, so the pointer in work must not be used from here on.
  store.FreeRunState();
  EXPECT_EQ(store.GetInstance(kWorkInstance), nullptr);
  EXPECT_EQ(store.GetInstance(kSideWorkInstance), nullptr);
}

TEST(ProjectStore, SlotsGrowWithGapsAndAreReused) {
  TProjectStore store;
  // Allocating slot 5 in an empty list leaves 0 to 4 as gaps that read as null.
  ASSERT_TRUE(store.AllocProductEntry(5));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(store.GetProductEntry(k), nullptr) << k;
  ASSERT_NE(store.GetProductEntry(5), nullptr);
  EXPECT_EQ(store.GetProductEntry(6), nullptr);

  store.GetProductEntry(5)->ArticleCode = "ABCD+0001";
  EXPECT_TRUE(store.AllocProductEntry(5));
  EXPECT_EQ(store.GetProductEntry(5)->ArticleCode, "ABCD+0001");

  // New entries take the lowest gap, not the end of the list: 0, then 1, then 0 again once it is
  // freed. Slot 5 stays occupied throughout.
  EXPECT_EQ(store.NewProductEntry(), 0);
  EXPECT_EQ(store.NewProductEntry(), 1);
  EXPECT_TRUE(store.FreeProductEntry(0));
  EXPECT_EQ(store.NewProductEntry(), 0);
  EXPECT_EQ(store.GetProductEntry(0)->ArticleCode, "");  // a new record starts empty

  EXPECT_TRUE(store.FreeProductEntry(99));  // past the end: nothing to do
  EXPECT_FALSE(store.FreeProductEntry(-1));
  EXPECT_FALSE(store.AllocProductEntry(-1));
  EXPECT_EQ(store.GetProductEntry(-1), nullptr);

  EXPECT_EQ(store.NewLampDataEntry(), 0);
  EXPECT_EQ(store.NewLampDataEntry(), 1);
  EXPECT_EQ(store.LampDataCount(), 2);
}

TEST(ProjectStore, RoomsAndWallsAnswerForWhatIsThere) {
  TProjectStore store;
  EXPECT_EQ(TProjectStore::GetRoomWall(nullptr, 0), nullptr);
  // Geometry and room are separate lists that share an index, so both are allocated for room 1.
  // The walls form a slot list of their own inside the room record.
  ASSERT_TRUE(store.RoomGeometries().Alloc(1));
  store.GetRoomGeometry(1)->Kind = 3;
  ASSERT_TRUE(store.Rooms().Alloc(1));
  TRoomRecord* room = store.GetRoom(1);
  ASSERT_TRUE(room->Walls.Alloc(0));
  room->Walls.Get(0)->Name = "NORD";
  EXPECT_EQ(store.GetRoomGeometry(1)->Kind, 3);
  EXPECT_EQ(TProjectStore::GetRoomWall(room, 0)->Name, "NORD");
  EXPECT_EQ(TProjectStore::GetRoomWall(room, 1), nullptr);
  EXPECT_EQ(store.GetRoom(0), nullptr);
}

// The calculation surfaces of the photometric layer name and label the walls
// of the current room through the store.
TEST(ProjectStore, ThePhotometricLayerReadsTheRooms) {
  // The layer is given a pointer to this local store, which is why the test ends by installing
  // null.
  TProjectStore store;
  InstallProjectSurfaces(&store);
  EXPECT_EQ(SurfaceName(7, store.Area(0)), "");  // no room
  std::string label = "kept";
  // Without a current room, the label passed in is left untouched.
  SurfaceLabel(1, label);
  EXPECT_EQ(label, "kept");

  // SurfaceLabel takes no room argument and goes by this index, whereas SurfaceName is handed its
  // area directly.
  store.RoomIndex = 2;
  ASSERT_TRUE(store.RoomGeometries().Alloc(2));
  store.GetRoomGeometry(2)->Kind = 3;
  ASSERT_TRUE(store.Rooms().Alloc(2));
  TRoomRecord& area = *store.GetRoom(2);
  area.UserSurfacesFlag = 1;
  // User surfaces are numbered from 7, so two of them are surfaces 7 and 8, held in walls 0 and 1.
  // Only wall 1 is allocated: 8 has a name, 7 is a gap, and 9 lies beyond the count.
  area.UserSurfaces = 2;
  ASSERT_TRUE(area.Walls.Alloc(1));
  area.Walls.Get(1)->Name = "PARETE B";
  EXPECT_EQ(store.RoomKind(2), std::optional<std::uint8_t>(3));
  EXPECT_EQ(store.RoomKind(1), std::nullopt);
  EXPECT_EQ(SurfaceName(8, store.Area(2)), "PARETE B");
  EXPECT_EQ(SurfaceName(7, store.Area(2)), "");  // an empty slot
  EXPECT_EQ(SurfaceName(9, store.Area(2)), "");  // past the user surfaces
  SurfaceLabel(8, label);
  EXPECT_NE(label, "kept");
  EXPECT_NE(label.find("PARETE B"), std::string::npos) << label;
  InstallProjectSurfaces(nullptr);
}

}  // namespace
}  // namespace zo
