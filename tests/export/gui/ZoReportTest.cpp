// The report driver as a user calls it from a folder of their own: relative
// sheet and picture paths are theirs, and a picture that is not there is an
// error, never a sheet without its picture.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "config/ProgramRun.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

TEST(ZoReport, RelativePathsAreTheCallersAndAMissingPictureIsAnError) {
  test::TempFolder folder;
  setenv("ODBCINI", (folder.path() / "odbc.ini").c_str(), 1);
  const fs::path work = folder.path() / "work";
  CreateDemoWorkspace(work, std::nullopt);
  const std::string working = "--working '" + work.string() + "' ZO ";

  const test::TRun missing =
      test::RunProgram(folder, "zo-report", working + "--picture absent.png system.pdf assembly.pdf");
  EXPECT_EQ(missing.Exit, 1);
  EXPECT_NE(missing.Err.find("zo-report: cannot read the picture " + (folder.path() / "absent.png").string()),
            std::string::npos)
      << missing.Err;
  EXPECT_FALSE(fs::exists(folder.path() / "system.pdf"));

  const test::TRun refused =
      test::RunProgram(folder, "zo-report", working + "TESTATE=NESSUN system.pdf assembly.pdf");
  EXPECT_EQ(refused.Exit, 1);
  EXPECT_NE(refused.Err.find("zo-report: TESTATE refuses the value NESSUN\n"), std::string::npos) << refused.Err;
  EXPECT_FALSE(fs::exists(folder.path() / "system.pdf"));

  const test::TRun written = test::RunProgram(folder, "zo-report", working + "system.pdf assembly.pdf");
  ASSERT_EQ(written.Exit, 0) << written.Err;
  EXPECT_TRUE(fs::exists(folder.path() / "system.pdf"));
  EXPECT_TRUE(fs::exists(folder.path() / "assembly.pdf"));
  EXPECT_FALSE(fs::exists(work / "system.pdf"));
}

}  // namespace
}  // namespace zo
