/*
 * Checks when the debug log is asked for and how it writes, with a fresh temporary folder as the
 * log's or the program's folder in each test.
 */
#include "app/DebugLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"

namespace zo {
namespace {

TEST(DebugLog, IsSwitchedOnByTheCommandLineOrTheMarkerFile) {
  test::TempFolder folder;
  const std::filesystem::path program = folder.path() / "zo-configurator";
  EXPECT_FALSE(IsDebugLogRequested({program, {"a.qxc"}}));
  EXPECT_TRUE(IsDebugLogRequested({program, {"a.qxc", "/debug"}}));
  EXPECT_TRUE(IsDebugLogRequested({program, {"-DEBUG"}}));
  EXPECT_FALSE(IsDebugLogRequested({program, {"--debug"}}));
  // The temporary stream creates an empty file and closes it at once; its presence beside the
  // program is enough, without arguments.
  std::ofstream(folder.path() / "debug.debug");
  EXPECT_TRUE(IsDebugLogRequested({program, {}}));
  EXPECT_FALSE(IsDebugLogRequested({{}, {}}));
}

TEST(DebugLog, WritesThroughAndStaysSilentWhileClosed) {
  test::TempFolder folder;
  TDebugLog log;
  log.WriteLine("nowhere");
  ASSERT_TRUE(log.Open(folder.path()));
  log.WriteLine("first");
  log.WriteLine("second");
  // Read while the log is still open, so lines held back in a buffer would be missing here.
  std::ifstream in(folder.path() / "HHDebug.txt");
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "first\nsecond\n");
  EXPECT_FALSE(log.Open(folder.path() / "missing"));
}

}  // namespace
}  // namespace zo
