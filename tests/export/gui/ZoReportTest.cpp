// The report driver as a user calls it from a folder of their own: relative
// sheet and picture paths are theirs, and a picture that is not there is an
// error, never a sheet without its picture.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

  // A value refused, or one the rules replace, prints no sheet of another
  // configuration: no parts listed under the power and flux of ZO50.
  for (const auto& [values, message] : std::vector<std::pair<std::string, std::string>>{
           {"TESTATE=NESSUN", "zo-report: TESTATE NESSUN: is not one of its values\n"},
           {"LINEA=NESSUNO", "zo-report: LINEA NESSUNO: is not one of its values\n"},
           {"LUNGHEZZA=2240abc", "zo-report: LUNGHEZZA 2240abc: is not a whole number\n"}}) {
    const test::TRun refused = test::RunProgram(folder, "zo-report", working + values + " system.pdf assembly.pdf");
    EXPECT_EQ(refused.Exit, 1) << values;
    EXPECT_NE(refused.Err.find(message), std::string::npos) << refused.Err;
    EXPECT_FALSE(fs::exists(folder.path() / "system.pdf"));
  }

  // A sheet's name missing: the last value is a value, not the system sheet's name.
  const test::TRun missingSheet =
      test::RunProgram(folder, "zo-report", working + "MONTAGGIO=PARETE LUNGHEZZA=3080 system.pdf");
  EXPECT_EQ(missingSheet.Exit, 2) << missingSheet.Err;
  EXPECT_FALSE(fs::exists(folder.path() / "LUNGHEZZA=3080"));
  EXPECT_FALSE(fs::exists(folder.path() / "system.pdf"));

  const test::TRun written = test::RunProgram(folder, "zo-report", working + "system.pdf assembly.pdf");
  ASSERT_EQ(written.Exit, 0) << written.Err;
  EXPECT_TRUE(fs::exists(folder.path() / "system.pdf"));
  EXPECT_TRUE(fs::exists(folder.path() / "assembly.pdf"));
  EXPECT_FALSE(fs::exists(work / "system.pdf"));
}

}  // namespace
}  // namespace zo
