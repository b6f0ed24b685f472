// zo-configure's DIALux commands on a demo workspace: the export of the
// loaded configuration leaves its .LDT and .uld files and tells the steps
// that failed; the stand-in answers a send as it is told.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "config/ProgramRun.h"
#include "tools/zo-demo/DemoWorkspace.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

TEST(DialuxCommand, ExportsTheLoadedConfigurationAndItsFiles) {
  test::TempFolder folder;
  const test::ScopedEnv odbc("ODBCINI", (folder.path() / "odbc.ini").c_str());
  const fs::path work = folder.path() / "work";
  CreateDemoWorkspace(work, std::nullopt);
  const test::TRun run = test::RunProgram(
      folder, "zo-configure", "--working '" + work.string() + "' --lang 1",
      "journal\nexport\nload ZO\ndialux-status 3\nset LUNGHEZZA 1960\nexport\njournal\n");
  // The first export fails, and so the session does.
  EXPECT_EQ(run.Exit, 3) << run.Err;
  const std::string& out = run.Out;
  // Nothing exported yet; without a descriptor nothing to export, and
  // nothing is offered to DIALux or saved.
  EXPECT_TRUE(out.starts_with("calls 0\n"
                              "log ExportLuminaireToDialux: the luminaire has no name and no light source\n"
                              "log SendToProject:  invalid configuration: abort sending\n"
                              "export failed -\nloaded ZO\n"))
      << out;
  // Two modules sent, and DIALux's answer 3: the luminaire was there
  // already. The copy in the temporary folder is made all the same, with
  // the line's photograph and drawing.
  EXPECT_NE(out.find("dialux-status 3\n"
                     "log Newer or equal was already there - luminaire not added\n"
                     "file SOURCE_1.LDT\nfile SOURCE_2.LDT\nfile ZO50.uld\nfile zo-disegno.jpg\nfile zo50.jpg\n"
                     "exported ZO50\n"),
            std::string::npos)
      << out;
  const std::string uld = (work / "Temp" / "ZO50.uld").string();
  EXPECT_NE(out.find("creator.SendToProject()\ncreator.SaveULD(\"" + uld + "\")\ncalls "), std::string::npos) << out;
  EXPECT_NE(test::Read(uld).find("<photometry file=\"SOURCE_2.LDT\" luminaire=\"Zo 50 LED840 560\""),
            std::string::npos);
}

}  // namespace
}  // namespace zo
