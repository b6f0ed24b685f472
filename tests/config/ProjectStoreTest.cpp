#include "config/ProjectStore.h"

#include <gtest/gtest.h>

#include "app/RecordingUserInterface.h"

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
  EXPECT_FALSE(store.AllocInstance(kWorkInstance));
  EXPECT_EQ(store.GetInstance(kWorkInstance), work);
  EXPECT_EQ(work->SourceCount, 7);

  EXPECT_TRUE(store.FreeInstance(kSideWorkInstance));
  EXPECT_EQ(store.GetInstance(kSideWorkInstance), nullptr);
  EXPECT_FALSE(store.FreeInstance(kSideWorkInstance));
  EXPECT_TRUE(store.AllocInstance(kSideWorkInstance));
  EXPECT_EQ(store.GetInstance(kSideWorkInstance)->SourceCount, 0);

  store.FreeRunState();
  EXPECT_EQ(store.GetInstance(kWorkInstance), nullptr);
  EXPECT_EQ(store.GetInstance(kSideWorkInstance), nullptr);
}

TEST(ProjectStore, SlotsGrowWithGapsAndAreReused) {
  TProjectStore store;
  ASSERT_TRUE(store.AllocProductEntry(5));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(store.GetProductEntry(k), nullptr) << k;
  ASSERT_NE(store.GetProductEntry(5), nullptr);
  EXPECT_EQ(store.GetProductEntry(6), nullptr);

  store.GetProductEntry(5)->ArticleCode = "ABCD+0001";
  EXPECT_TRUE(store.AllocProductEntry(5));
  EXPECT_EQ(store.GetProductEntry(5)->ArticleCode, "ABCD+0001");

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

}  // namespace
}  // namespace zo
