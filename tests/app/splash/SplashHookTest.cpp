// The global data module runs the splash once its tables are open, and a
// refused login halts the start-up.

#include "app/SplashHook.h"
#include "app/modules/WorkspaceFixture.h"

namespace zo {
namespace {

class SplashHookTest : public test::WorkspaceFixture {
 protected:
  void TearDown() override {
    InstallSplashRunner(nullptr);
    WorkspaceFixture::TearDown();
  }
};

TEST_F(SplashHookTest, TheSplashRunsAfterTheTextTablesAndItsRefusalHaltsTheStart) {
  MakeWorkspace();
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    chain_.reset();
    int runs = 0;
    bool tablesOpen = false;
    InstallSplashRunner([&] {
      ++runs;
      tablesOpen = TextTables().Trad != nullptr && Chain().Global().LvHdbcNet.Connected();
      return accepted;
    });
    EXPECT_EQ(Start(), accepted ? TStartupResult::Ready : TStartupResult::Halt);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(tablesOpen);
  }
}

TEST_F(SplashHookTest, AFailedDatabaseNeverReachesTheSplash) {
  MakeWorkspace();
  std::filesystem::remove(NetworkFile());
  int runs = 0;
  InstallSplashRunner([&] { return ++runs > 0; });
  EXPECT_EQ(Start(), TStartupResult::Halt);
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace zo
