// The DXF export options and light intensities of the settings file.

#include "config/DxfExportOptions.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "config/ProgramRun.h"

namespace zo::test {
namespace {

// Each test gets its own fixture object and so its own folder; no settings file carries over
// between tests.
class DxfExportOptions : public ::testing::Test {
 protected:
  std::string File() const { return (folder_.path() / "Qx_Conf.ini").string(); }
  // Binary mode keeps the \r\n endings exactly as the test wrote them.
  void Write(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }

  TempFolder folder_;
};

TEST_F(DxfExportOptions, LoadReadsEveryKeyButNeverLeavesTheExportOn) {
  Write("[Parametri]\r\nesportadxf=1\r\nESPORTADXF_PLANIMETRIA=1\r\nesportadxf_arredi=0\r\nesportadxf_legenda=7\r\n"
        "esportadxf_isolinee=yes\r\nesportadxf_3D=-1\r\n[OpenGL]\r\nLuceDiffusa=9\r\nLuce2=x\r\n");
  // Fields not set here must come back at their defaults. Enabled stays off despite esportadxf=1,
  // the upper-case key still counts, 7 and -1 both read as true, "yes" reads as false, and the
  // unreadable Luce2=x falls back to its default.
  TDxfExportOptions expected;
  expected.PlanView = true;
  expected.Legend = true;
  expected.ThreeD = true;
  expected.LuceDiffusa = 9;
  EXPECT_EQ(LoadDxfExportOptions(File()), expected);
}

TEST_F(DxfExportOptions, AFileWithoutTheSectionsGivesTheDefaults) {
  // The key is a known one but sits in a foreign section, so it must be ignored.
  Write("[Other]\r\nesportadxf_numeri=1\r\n");
  const TDxfExportOptions loaded = LoadDxfExportOptions(File());
  EXPECT_EQ(loaded, TDxfExportOptions{});
  EXPECT_EQ(loaded.LuceDiffusa, 11);
  EXPECT_EQ(loaded.Luce1, 3);
  EXPECT_EQ(LoadDxfExportOptions((folder_.path() / "missing.ini").string()), TDxfExportOptions{});
}

TEST_F(DxfExportOptions, SaveWritesEveryKeyWhichLoadReadsBack) {
  Write("[Parametri]\r\nOther=kept\r\n");
  TDxfExportOptions options;
  options.Enabled = true;
  options.SimplifiedSymbols = true;
  options.AccessoryWalls = true;
  options.Perimeter = true;
  options.Numbers = true;
  options.Luce1 = 15;
  ASSERT_TRUE(SaveDxfExportOptions(options, File()));
  const std::string text = Read(File());
  // Including \r\n in the search pins the whole value and the line ending. The last entry also
  // fixes the order of the three light keys under their section.
  for (const char* line :
       {"Other=kept\r\n", "esportadxf=1\r\n", "esportadxf_planimetria=0\r\n", "esportadxf_simboli_semplificati=1\r\n",
        "esportadxf_arredi=0\r\n", "esportadxf_legenda=0\r\n", "esportadxf_pareti_accessorie=1\r\n",
        "esportadxf_perimetro=1\r\n", "esportadxf_isolinee=0\r\n", "esportadxf_numeri=1\r\n", "esportadxf_3D=0\r\n",
        "[OpenGL]\r\nLuceDiffusa=11\r\nLuce1=15\r\nLuce2=3\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The file holds esportadxf=1, yet loading gives the export switched off, so the expected copy
  // is changed before comparing.
  options.Enabled = false;
  EXPECT_EQ(LoadDxfExportOptions(File()), options);
  // No file name: nothing to write.
  EXPECT_TRUE(SaveDxfExportOptions(options, ""));
}

}  // namespace
}  // namespace zo::test
