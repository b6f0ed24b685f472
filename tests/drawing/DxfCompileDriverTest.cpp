/*
 * Checks when a DXF drawing is compiled into its .cxf file, when an existing result is reused, and
 * what remains after a failure. Tests write a drawing, set file times where the age matters, call
 * the driver and then look at the files, their records and the log. The driver compares the times
 * of the two files and gives its output the drawing's time, so a second request finds them equal.
 * One compiler object serves a whole test, which lets state left by one compile show in the next.
 */
#include "drawing/DxfCompileDriver.h"

#include <sys/resource.h>

#include <csignal>
#include <chrono>

#include "DxfCompileFixture.h"
#include "drawing/UpperCasePath.h"

namespace zo {
namespace {

using test::DxfText;
using test::TGroups;
namespace fs = std::filesystem;

// A line from (0,0) to (3,4) on layer 0, without HEADER or TABLES sections.
const TGroups kOneLine = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"},
                          {11, "3"},      {21, "4"},        {0, "ENDSEC"}, {0, "EOF"}};

class DxfCompileDriverTest : public test::DxfCompileTest {
 protected:
  fs::path Dxf() const { return folder.path() / "part.dxf"; }
  fs::path Cxf() const { return folder.path() / "part.cxf"; }
  bool Ensure(const std::string& name = "part") { return DxfEnsureCompiled(compiler, Folder(), Folder(), name); }
  // Counts the log line that a compile writes when it starts reading, which tells a new compile
  // from a reused file.
  std::size_t Compiles() { return log.LinesWith(" In corso lettura ").size(); }
};

TEST_F(DxfCompileDriverTest, OneLineCompilesOnceIntoFourRecordsStampedWithTheDrawingsTime) {
  test::WriteTextFile(Dxf(), DxfText(kOneLine));
  // An hour back, so that equal times below can come only from the stamp and not from both files
  // being written at the same moment.
  fs::last_write_time(Dxf(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_TRUE(Ensure());
  // Four records of 128 bytes.
  EXPECT_EQ(fs::file_size(Cxf()), 512u);
  EXPECT_EQ(fs::last_write_time(Cxf()), fs::last_write_time(Dxf()));
  EXPECT_EQ(Types(Records(Cxf())), (std::vector<std::int32_t>{11, 3, 2, 1}));
  EXPECT_TRUE(Ensure());
  EXPECT_EQ(Compiles(), 1u);
  EXPECT_FALSE(fs::exists(folder.path() / "tmp" / "DUMMY.TMP"));
  EXPECT_EQ(log.Lines()[0], " In corso lettura part ... ");
}

TEST_F(DxfCompileDriverTest, AnOlderCompiledDrawingIsCompiledAgain) {
  test::WriteTextFile(Dxf(), DxfText(kOneLine));
  ASSERT_TRUE(Ensure());
  fs::last_write_time(Cxf(), fs::last_write_time(Dxf()) - std::chrono::seconds(5));
  ASSERT_TRUE(Ensure());
  EXPECT_EQ(Compiles(), 2u);
  EXPECT_EQ(fs::last_write_time(Cxf()), fs::last_write_time(Dxf()));
}

TEST_F(DxfCompileDriverTest, MissingDrawingIsReportedWithTheNameAsGiven) {
  // The message joins the folder and the name exactly as requested, extension included.
  EXPECT_FALSE(Ensure("part.dxf"));
  EXPECT_EQ(log.LinesWith("sorgente"),
            (std::vector<std::string>{"Errore nella apertura del file sorgente " + Folder() + "part.dxf"}));
  EXPECT_FALSE(fs::exists(Cxf()));
}

TEST_F(DxfCompileDriverTest, ACompiledDrawingWithoutItsSourceIsUsedAsItIs) {
  // With no drawing to compare times with, the file is accepted, even though it holds nothing but
  // zero bytes.
  test::WriteTextFile(Cxf(), std::string(128, '\0'));
  EXPECT_TRUE(Ensure());
  EXPECT_EQ(Compiles(), 0u);
}

TEST_F(DxfCompileDriverTest, ANameWithFolderAndExtensionCompilesItsBareName) {
  test::WriteTextFile(Dxf(), DxfText(kOneLine));
  // Folder and extension are dropped, and the drawing is looked for in the folder passed to the
  // driver.
  EXPECT_TRUE(Ensure("some/where/part.DXF"));
  EXPECT_TRUE(fs::exists(Cxf()));
}

TEST_F(DxfCompileDriverTest, ADrawingFoundOnlyIgnoringCaseIsCompiled) {
  test::WriteTextFile(folder.path() / "PART.DXF", DxfText(kOneLine));
  EXPECT_TRUE(Ensure("part"));
  EXPECT_EQ(Records(Cxf()).size(), 4u);
}

TEST_F(DxfCompileDriverTest, TheDateStampGoesToTheCompiledFileInItsOwnFolder) {
  const fs::path other = folder.path() / "cxf";
  fs::create_directories(other);
  test::WriteTextFile(Dxf(), DxfText(kOneLine));
  fs::last_write_time(Dxf(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  test::WriteTextFile(Cxf(), "stale");  // a compiled file beside the drawing must not be made current
  const auto staleTime = fs::last_write_time(Cxf());
  ASSERT_TRUE(DxfEnsureCompiled(compiler, Folder(), other.string() + "/", "part"));
  EXPECT_EQ(fs::last_write_time(other / "part.cxf"), fs::last_write_time(Dxf()));
  EXPECT_EQ(fs::last_write_time(Cxf()), staleTime);
}

TEST_F(DxfCompileDriverTest, AFailedCompileDeletesItsOutput) {
  test::WriteTextFile(Dxf(), DxfText({{0, "SECTION"}, {2, "BLOCKS"}, {0, "ENDSEC"}}));
  test::WriteTextFile(Cxf(), "old");
  // Older than the drawing, so that the driver compiles instead of accepting it. The failure then
  // removes this earlier result as well.
  fs::last_write_time(Cxf(), fs::last_write_time(Dxf()) - std::chrono::seconds(5));
  EXPECT_FALSE(Ensure());
  EXPECT_FALSE(fs::exists(Cxf()));
  EXPECT_EQ(log.LinesWith("Prematuro EOF").size(), 1u);
  // A path left here would make the next request for this drawing look like one already under way,
  // and it would succeed without compiling.
  EXPECT_TRUE(compiler.CompilingDrawing.empty());
}

TEST_F(DxfCompileDriverTest, ADrawingWithoutHeaderNeverInheritsTheInsertionBaseOfTheOneBefore) {
  Compile(test::Drawing({{{0, "SECTION"}, {2, "HEADER"}, {9, "$INSBASE"}, {10, "1"}, {20, "2"}, {30, "3"},
                          {0, "ENDSEC"}}},
                        {{0, "LINE"}, {10, "0"}, {11, "1"}}));
  EXPECT_EQ(CxfStoredExtents(Cxf()).Base, (TPoint3D{1, 2, 3}));
  Compile(test::Drawing({}, {{0, "LINE"}, {10, "0"}, {11, "1"}}));
  EXPECT_EQ(CxfStoredExtents(Cxf()).Base, TPoint3D{});
}

TEST_F(DxfCompileDriverTest, AnIncompleteWriteFailsTheCompileAndLeavesNoFile) {
  TGroups entities;
  // At one 128-byte record or more for each line, 2000 lines need at least 256000 bytes, well
  // above the 65536 allowed below.
  for (int i = 0; i < 2000; ++i) entities.insert(entities.end(), {{0, "LINE"}, {10, std::to_string(i)}, {11, "1"}});
  test::WriteTextFile(Dxf(), DxfText(test::Drawing({}, entities)));
  // Files may grow to 64 KiB; writing beyond fails instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit limit = previous;
  // Lowering just the soft limit lets the process raise it again afterwards.
  limit.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  const bool result = Ensure();
  // Restored before the checks, since the limit holds for the whole process and would affect other
  // files too.
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(result);
  EXPECT_FALSE(fs::exists(Cxf()));
  EXPECT_EQ(log.LinesWith("Errore nella chiusura del file compilato").size(), 1u);
}

TEST_F(DxfCompileDriverTest, WithoutAWorkFileInTheTemporaryFolderNoCompileRuns) {
  TDxfCompiler lost((folder.path() / "missing").string() + "/");
  test::WriteTextFile(Dxf(), DxfText(kOneLine));
  EXPECT_FALSE(DxfEnsureCompiled(lost, Folder(), Folder(), "part"));
  // There is no reading message among the lines, so the driver gives up before it starts on the
  // drawing.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"DefinisciProiezioneProspettica: errore nella definizione di DUMMY",
                                                   "Errore nella creazione della vista temporanea"}));
}

TEST_F(DxfCompileDriverTest, ARequestForTheDrawingBeingCompiledAnswersAtOnce) {
  test::WriteTextFile(Dxf(), DxfText(kOneLine));
  // Puts the compiler in the state it has during a compile of this drawing. The path has to be in
  // upper case to match.
  compiler.CompilingDrawing = UpperCasePath(Dxf());
  EXPECT_TRUE(DxfCompile(compiler, Folder(), Folder(), "part"));
  EXPECT_FALSE(fs::exists(Cxf()));
  EXPECT_TRUE(log.Lines().empty());
  // The entry belongs to the compile under way, so the nested request must leave it in place.
  EXPECT_EQ(compiler.CompilingDrawing, UpperCasePath(Dxf()));
}

TEST_F(DxfCompileDriverTest, ExtentsInViewReadTheStoredBoxAndEndTheWriterState) {
  Compile(test::Drawing({}, {{0, "LINE"}, {10, "-1"}, {20, "2"}, {11, "3"}, {21, "4"}, {31, "5"}}));
  // The mode outlasts the compile; reading the extents is what ends it.
  EXPECT_TRUE(compiler.Writer.CompileMode);
  TCxfBox box;
  ASSERT_TRUE(CxfExtentsInView(compiler, folder.path() / "part", box));
  EXPECT_EQ(box.Min, (TPoint3D{-1, 2, 0}));
  EXPECT_EQ(box.Max, (TPoint3D{3, 4, 5}));
  EXPECT_FALSE(compiler.Writer.CompileMode);

  // Values unlike a real result, to show that a failed read leaves the caller's box alone.
  TCxfBox untouched{{9, 9, 9}, {9, 9, 9}};
  EXPECT_FALSE(CxfExtentsInView(compiler, folder.path() / "missing", untouched));
  EXPECT_EQ(untouched.Min, (TPoint3D{9, 9, 9}));
}

}  // namespace
}  // namespace zo
