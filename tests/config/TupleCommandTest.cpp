// zo-configure's tuples command on a descriptor written by the engine.

#include <gtest/gtest.h>

#include "DescriptorBuilder.h"
#include "InstanceFixture.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "config/LdsCdFile.h"

namespace zo {
namespace {

// Checks which tuple the tool reports as in force when a photometry chooses by attribute values,
// when it has no attributes, when only an inactive insert uses it, and when it does not exist.
TEST(TupleCommand, PrintsThePhotometryInForce) {
  test::TempFolder folder;
  test::AllocatedEngine engine;
  test::DescriptorBuilder build{engine};
  TLdsTables& t = engine.Tables();
  t.Header.Name = "ZO1";
  t.Counts.SymbolSections = 1;
  const int optic = build.Attrib("OPTIC", {"NAR", "WID"});
  const int mount = build.Attrib("MOUNT", {"CEIL", "WALL"});
  t.Attrib(optic).CurrentValue = "WID";
  const int body = build.Insert("BODY");
  const int main = test::AddFotom(t, "MAIN", "DEFLT", {optic, mount});
  test::AddTuple(t, main, {1, 0}, "NARROW");
  // Tuple entries are value numbers from 1: {2, 1} means WID and CEIL. With OPTIC set to WID this
  // second tuple wins over NARROW, so the output shows its number 2 and its figures 1.25 0.5 0
  // instead of DEFLT.
  test::AddTuple(t, main, {2, 1}, "WIDECEIL", 1.25, 0.5, 0);
  test::AddFotom(t, "PLAIN", "PLAIN.LDT");
  const int unused = test::AddFotom(t, "SPARE", "SPARE.LDT");
  test::AddSource(t, body, {}, {0, 0, -1}, main);
  // 2 is the index of PLAIN, the second photometry added. It has no tuples, so its own file is
  // reported with tuple number 0 and the figures 1 0 0.
  test::AddSource(t, body, {}, {0, 0, -1}, 2);
  const int off = build.Insert("OFF");
  // OFF needs MOUNT at WALL, which is not set here, so its source does not count. SPARE therefore
  // lists nothing and stays unresolved, though its file is still named as current.
  build.InsertConditions(off, true, {{mount, "WALL"}});
  test::AddSource(t, off, {}, {0, 0, -1}, unused);
  ASSERT_TRUE(LdsWriteCd(t, (folder.path() / "ZO1.lds").string()));

  const test::TRun run = test::RunProgram(folder, "zo-configure", "--descriptors '" + folder.path().string() + "'",
                                          "load ZO1\ntuples MAIN\ntuples PLAIN\ntuples SPARE\ntuples NONE\n");
  // The unknown photometry fails the session.
  EXPECT_EQ(run.Exit, 3) << run.Err;
  EXPECT_EQ(run.Out,
            "loaded ZO1\n"
            "tuples MAIN count 1 current WIDECEIL resolved 1\n"
            "0 WIDECEIL 2 1.25 0.5 0\n"
            "tuples PLAIN count 1 current PLAIN.LDT resolved 1\n"
            "0 PLAIN.LDT 0 1 0 0\n"
            "tuples SPARE count 0 current SPARE.LDT resolved 0\n"
            "unknown photometry NONE\n");
}

}  // namespace
}  // namespace zo
