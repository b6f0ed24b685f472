// The run-wide state made at start-up, and what the configurator hands to
// the window it is embedded in: result paths after exports, one message when
// it closes, and nothing at all when no host is configured.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "config/ConfigEngine.h"
#include "drawing/LogCapture.h"
#include "export/RunState.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Exercises the start-up of the run state and the hand-off to an embedding host. A recording host,
// installed for the length of a test, collects posted paths and counts cancels, so a test can
// check both what was sent and that nothing else was. The hand-off tests work on a temporary print
// and furniture folder pair.
class RecordingHost : public IHostHandOff {
 public:
  std::vector<std::string> Results;
  int Cancels = 0;
  void PostResult(const std::string& path) override { Results.push_back(path); }
  void PostCancel() override { ++Cancels; }
};

// The installed host is global to the process, so the destructor clears it even when an ASSERT
// leaves the test early; otherwise later tests would post to a destroyed recorder.
class ScopedHost {
 public:
  explicit ScopedHost(IHostHandOff* host) { InstallHostHandOff(host); }
  ~ScopedHost() { InstallHostHandOff(nullptr); }
};

TEST(RunStateTest, TheStartMakesTheStoreTheWorkingInstancesAndTheHeader) {
  TConfigEngine engine;
  TRunState state;
  // Both fields start away from the expected values, so the checks below prove that the start
  // resets them.
  state.SelectedPhotometryRow = 7;
  state.ViewCommandMode = true;
  const TDateTime today{46367.0};
  // The clock is passed in, so both header dates can be compared exactly with 46367.0.
  ASSERT_TRUE(InitRunState(state, engine, "", [&] { return today; }));
  EXPECT_TRUE(engine.HasTables());
  EXPECT_EQ(state.SelectedPhotometryRow, -1);
  EXPECT_FALSE(state.ViewCommandMode);
  EXPECT_EQ(state.DxfOptions, TDxfExportOptions{});
  ASSERT_TRUE(state.Store);
  ASSERT_NE(state.Store->GetInstance(-1000), nullptr);
  EXPECT_EQ(state.Store->GetInstance(-1000)->ProductIndex, -1);
  EXPECT_NE(state.Store->GetInstance(-1001), nullptr);
  EXPECT_EQ(state.Store->RoomIndex, -1);
  ASSERT_TRUE(state.Header);
  EXPECT_EQ(state.Header->Names, (std::array<std::string, 3>{}));
  EXPECT_EQ(state.Header->Created, today);
  EXPECT_EQ(state.Header->Modified, today);
}

class HostHandOffTest : public ::testing::Test {
 protected:
  HostHandOffTest() {
    fs::create_directories(print_);
    fs::create_directories(furniture_);
    std::ofstream(print_ / "SOURCE_1.LDT") << "ldt";
  }
  void Post(const std::string& name) { PostResultToHost(name, print_.string(), furniture_.string() + "/"); }

  // Must stay declared before the two paths, whose initialisers call it.
  test::TempFolder folder_;
  fs::path print_ = folder_.path() / "print";
  fs::path furniture_ = folder_.path() / "furniture";
  RecordingHost host_;
};

TEST_F(HostHandOffTest, AResultIsPostedOnlyWhenItsFileIsInTheFurnitureFolder) {
  ScopedHost installed(&host_);
  Post("LUM");  // the print folder is copied all the same
  EXPECT_TRUE(fs::exists(furniture_ / "SOURCE_1.LDT"));
  EXPECT_TRUE(host_.Results.empty());

  // With this file in the print folder, the second call copies it across and posts the furniture
  // path, not the print one.
  std::ofstream(print_ / "LUM.xml") << "<x/>";
  Post("LUM");
  EXPECT_EQ(host_.Results, std::vector<std::string>{(furniture_ / "LUM.xml").string()});
  EXPECT_EQ(host_.Cancels, 0);
}

TEST_F(HostHandOffTest, ClosingPostsOneCancel) {
  ScopedHost installed(&host_);
  EndRun(false);
  EXPECT_EQ(host_.Cancels, 1);
  EXPECT_TRUE(host_.Results.empty());
}

TEST_F(HostHandOffTest, WithoutAHostNothingIsPostedAndTheLogSaysSo) {
  // The recorder is never installed here, so the two log counts carry the check.
  test::LogCapture log;
  std::ofstream(print_ / "LUM.xml") << "<x/>";
  Post("LUM");
  EndRun(false);
  EXPECT_TRUE(host_.Results.empty());
  EXPECT_EQ(host_.Cancels, 0);
  EXPECT_EQ(log.LinesWith("PostResultToHost").size(), 1u);
  EXPECT_EQ(log.LinesWith("PostCancelToHost").size(), 1u);
}

}  // namespace
}  // namespace zo
