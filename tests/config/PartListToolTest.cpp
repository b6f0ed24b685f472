// zo-configure's article code and part list commands on a descriptor
// written by the engine.

#include <gtest/gtest.h>

#include <string>

#include "DescriptorBuilder.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "config/LdsCdFile.h"

namespace zo {
namespace {

TEST(PartListTool, PrintsTheCodeAndThePartList) {
  test::TempFolder folder;
  test::AllocatedEngine engine;
  test::DescriptorBuilder build(engine);
  TLdsTables& t = engine.Tables();
  t.Header.Name = "ZO2";
  t.Counts.SymbolSections = 1;
  // The weights quoted below fit (Priority + 1) * 1000 less the attribute number: BODY 2000 - 1,
  // LAMP with no priority set 1000 - 2, OPTION 3000 - 4. The highest weight comes first in the
  // code, so OPTION leads although it is built last.
  t.Attrib(build.Attrib("BODY", {"ZO10"}, kAttribListino)).Priority = 1;
  build.Attrib("LAMP", {"T5"}, kAttribSorgente);
  build.Attrib("TIPOLAMP", {"T5"});
  t.Attrib(build.Attrib("OPTION", {"OP01"}, kAttribListino)).Priority = 2;
  TLdsInsert& body = t.Insert(build.Insert("BODY"));
  body.Code = "ZO10";
  body.Color = "004";
  body.Lamp = "T5";
  body.Holder2 = 1;
  TLdsInsert& end = t.Insert(build.Insert("END"));
  end.Code = "EN01";
  end.Qty = 2;
  end.Holder2 = 2;
  // Both sources hang on insert 1, BODY, so its lamp line counts 1 x 2 = 2. END has neither lamp
  // nor source and gives a part line alone.
  for (int s = 1; s <= 2; ++s) t.Source(t.Counts.NextSource++).InsertIndex = 1;
  ASSERT_TRUE(LdsWriteCd(t, (folder.path() / "ZO2.lds").string()));

  // The bad argument comes last, so the output of the good commands is still there to compare.
  // With holders, the three-digit Holder2 prefix leads the sort and moves END, 002, from first to
  // last.
  const test::TRun run = test::RunProgram(folder, "zo-configure", "--descriptors '" + folder.path().string() + "'",
                                          "load ZO2\ncode\npartlist\npartlist holders\npartlist all\n");
  // The wrong argument fails the session.
  EXPECT_EQ(run.Exit, 3) << run.Err;
  // Weights: OPTION 2996, BODY 1999, LAMP 998. One lamp per product on each of two sources.
  EXPECT_EQ(run.Out,
            "loaded ZO2\n"
            "code OP01,ZO10,T5\n"
            "part RRRR000EN010000000 code=EN01 color= lamp= qty=2 holder1= holder2=2 insert=2\n"
            "part ZO10004T5 code=ZO10 color=004 lamp=T5 qty=1 holder1= holder2=1 insert=1\n"
            "part ZZZZ000T5 code= color=004 lamp=T5 qty=2 holder1= holder2=1 insert=1\n"
            "lines 3\n"
            "part 001ZO10004T5 code=ZO10 color=004 lamp=T5 qty=1 holder1= holder2=1 insert=1\n"
            "part 001ZZZZ000T5 code= color=004 lamp=T5 qty=2 holder1= holder2=1 insert=1\n"
            "part 002RRRR000EN010000000 code=EN01 color= lamp= qty=2 holder1= holder2=2 insert=2\n"
            "lines 3\n"
            "usage: partlist [holders]\n");
}

}  // namespace
}  // namespace zo
