/*
 * Compiles small drawings put together from DXF groups and checks how sections, layers, blocks and
 * nested inserts are read, and when a compile is refused. A test builds its groups with the
 * helpers, passes them to the fixture's Compile, and then looks at the returned records, the
 * compiled flag, the log and the file part.cxf. Limits are fields of the fixture's compiler and
 * have to be set before Compile is called. Drawing gives a complete file; tests of broken or
 * unusual layouts join the sections themselves. The limit tests share one check, which expects a
 * failed compile, a single stop message and no output file.
 */
#include "drawing/DxfSectionReader.h"

#include "DxfCompileFixture.h"

namespace zo {
namespace {

using test::Block;
using test::Section;
using test::TGroups;
using Type = TCxfRecordType;

// It runs from (0, 0, 0) to (1, 0, 0), so its two ends show any shift, scale or turn an insert
// applies. It lies on layer 0, which lets it take the layer of the insert that draws it.
const TGroups kUnitLine = {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}};

// The extra groups follow the defaults, so a code can occur twice: with {10, "5"} the insert holds
// x 0 and then x 5. The tests count on the later value winning, for the position as well as for
// the layer in group 8.
TGroups Insert(const std::string& block, const TGroups& more = {}) {
  TGroups groups{{0, "INSERT"}, {8, "0"}, {2, block}, {10, "0"}, {20, "0"}, {30, "0"}};
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

class DxfSectionReaderTest : public test::DxfCompileTest {};

// The file gives z values of -7 and 7, and both must come out as 0.
TEST_F(DxfSectionReaderTest, HeaderExtentsTakeXAndYAndPassOverZ) {
  Compile(test::Drawing({{{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "-5"}, {20, "-6"}, {30, "-7"},
                          {9, "$EXTMAX"}, {10, "5"}, {20, "6"}, {30, "7"}, {0, "ENDSEC"}}},
                        {}));
  EXPECT_TRUE(compiled);
  EXPECT_EQ(compiler.Dxf.Header.DxfHeaderExtMin, (TPoint3D{-5, -6, 0}));
  EXPECT_EQ(compiler.Dxf.Header.DxfHeaderExtMax, (TPoint3D{5, 6, 0}));
}

TEST_F(DxfSectionReaderTest, AFileEndingAfterItsBlocksFails) {
  // The sections are joined by hand because Drawing would add the entities and the EOF whose
  // absence is tested.
  Compile(test::Join({Section("BLOCKS", Block("A", kUnitLine))}));
  EXPECT_FALSE(compiled);
  // The whole line is compared, including its trailing blank, which shows that no stage of reading
  // stands in front of the message, as it does when the entities are cut short.
  EXPECT_EQ(log.LinesWith("Prematuro EOF"), (std::vector<std::string>{"Prematuro EOF "}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "part.cxf"));
}

TEST_F(DxfSectionReaderTest, AnEntitySectionWithoutEofFails) {
  Compile(test::Join({Section("ENTITIES", kUnitLine)}));
  EXPECT_FALSE(compiled);
  // Together with the next check this means the only complaint is the one that names the reading
  // of the entities.
  EXPECT_EQ(log.LinesWith("Prematuro EOF").size(), 1u);
  EXPECT_EQ(log.LinesWith("Lettura e disegno entita: Prematuro EOF ").size(), 1u);
}

// The HATCH holds SOLID as its pattern name, which must not be taken for the start of a SOLID
// entity. The circle behind it proves that reading picks up again at the next entity; it is drawn
// as Polyline3 chords.
TEST_F(DxfSectionReaderTest, EntitiesWithoutRoutineArePassedOverSilently) {
  const auto records = Compile(test::Drawing({test::Header(0, 0, 100, 100)},
                                             test::Join({kUnitLine,
                                                         {{0, "HATCH"}, {8, "0"}, {2, "SOLID"}, {10, "5"}, {20, "5"}},
                                                         {{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}}})));
  EXPECT_EQ(OfType(records, Type::Line).size(), 1u);
  EXPECT_FALSE(OfType(records, Type::Polyline3).empty());
  EXPECT_TRUE(log.LinesWith("Errore").empty());
}

// The only line sits in B, one block further in than the skipped inserts of A. It would show up if
// paper space (group 67) or the frozen layer ICE stopped only A's own entities and not the blocks
// nested in it.
TEST_F(DxfSectionReaderTest, PaperSpaceAndFrozenInsertsDrawNothing) {
  const auto records =
      Compile(test::Drawing({test::Layers({{"0", 7}, {"ICE", 5}}, "ICE"),
                             Section("BLOCKS", test::Join({Block("A", Insert("B")), Block("B", kUnitLine)}))},
                            test::Join({Insert("A", {{67, "1"}}), Insert("A", {{8, "ICE"}})})));
  EXPECT_TRUE(compiled);
  EXPECT_TRUE(OfType(records, Type::Line).empty());
}

// A missing block costs only its own insert: the line after it is drawn and the compile succeeds.
TEST_F(DxfSectionReaderTest, AMissingBlockIsSkippedAndTheDrawingGoesOn) {
  const auto records = Compile(test::Drawing({}, test::Join({Insert("NOWHERE"), kUnitLine})));
  EXPECT_TRUE(compiled);
  EXPECT_EQ(OfType(records, Type::Line).size(), 1u);
  // The complete log is compared, so an extra message fails the test too. The third line is taken
  // from the log itself, which means only its presence is checked, not its text.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             " In corso lettura part ... ",
                             "--- Memoria --------Blocco massimo --------Complessiva--------------",
                             log.Lines()[2], std::string(68, '-'), "                  ERRORE !!!",
                             "  Blocco non trovato nella tabella dei blocchi", "  Nome del blocco da inserire: NOWHERE",
                             "Il blocco viene saltato: procedure resumed..."}));
}

TEST_F(DxfSectionReaderTest, NestedBlocksPassThroughTheirOwnTransformAndThenTheOuter) {
  // The line from 0 to 1 on the x axis becomes -1 to 0 once B's base is taken off, -2 to 0 after
  // scaling and 8 to 10 after the move within A. The turn by 90 degrees puts that on the y axis,
  // and the last move gives (100, 8) to (100, 10). Any other order of steps ends elsewhere.
  const TGroups outer = Block("A", {{0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "10"}, {20, "0"}, {30, "0"},
                                    {41, "2"}, {42, "2"}, {43, "2"}});
  const auto records =
      Compile(test::Drawing({Section("BLOCKS", test::Join({outer, Block("B", kUnitLine, "0", "1")}))},
                            Insert("A", {{10, "100"}, {20, "0"}, {50, "90"}})));
  const auto lines = OfType(records, Type::Line);
  ASSERT_EQ(lines.size(), 1u);
  // B's base (1, 0) moves to A's (10, 0), scaled by 2; A is turned by 90 degrees and moved to (100, 0).
  const TPoint3D start = lines[0].GetPoint(cxf::kPoint1);
  const TPoint3D end = lines[0].GetPoint(cxf::kPoint2);
  // The comparison allows a small difference because the cosine of 90 degrees does not come out as
  // exactly 0 in floating point.
  EXPECT_NEAR(start.x, 100, 1e-9);
  EXPECT_NEAR(start.y, 8, 1e-9);
  EXPECT_NEAR(end.x, 100, 1e-9);
  EXPECT_NEAR(end.y, 10, 1e-9);
}

TEST_F(DxfSectionReaderTest, ConstantAttributesAreDrawnAtEveryInsert) {
  // Flag 2 in group 70 makes the first definition constant, so its text belongs to the block and
  // is drawn with it. The second has flag 0 and only describes a value to be asked for, so it must
  // leave no text of its own.
  const TGroups attributes{{0, "ATTDEF"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "fixed"}, {2, "T1"},
                           {70, "2"},     {0, "ATTDEF"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "asked"},
                           {2, "T2"},     {70, "0"}};
  const auto records = Compile(test::Drawing({Section("BLOCKS", Block("A", attributes))},
                                             test::Join({Insert("A"), Insert("A", {{10, "5"}})})));
  const auto chunks = OfType(records, Type::TextChunk);
  // Two inserts with one constant text each give two chunks; drawing the other definition as well
  // would give four.
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[1].GetShortString(cxf::kTextChunk, cxf::kTextChunkLength), "fixed");
  EXPECT_EQ(OfType(records, Type::TextHead)[1].GetPoint(cxf::kPoint1), (TPoint3D{5, 0, 0}));
}

// Both inserts are on WALLS and both lines on layer 0; only the layer of block B differs.
TEST_F(DxfSectionReaderTest, LayersPassFromTheInsertUnlessTheBlockHasItsOwn) {
  const auto records =
      Compile(test::Drawing({test::Layers({{"0", 7}, {"WALLS", 3}, {"DOORS", 4}}),
                             Section("BLOCKS", test::Join({Block("A", kUnitLine), Block("B", kUnitLine, "DOORS")}))},
                            test::Join({Insert("A", {{8, "WALLS"}}), Insert("B", {{8, "WALLS"}})})));
  const auto lines = OfType(records, Type::Line);
  ASSERT_EQ(lines.size(), 2u);
  // Layers are numbered from 0 in the order of the table, so 1 is WALLS, passed on by the insert,
  // and 2 is DOORS, kept by the block.
  EXPECT_EQ(lines[0].Layer(), 1);
  EXPECT_EQ(lines[1].Layer(), 2);
  EXPECT_EQ(OfType(records, Type::Colour)[0].GetInt32(cxf::kValue), 3);  // the insert's layer colour, by block
}

TEST_F(DxfSectionReaderTest, ANestedInsertsColourStaysWithItsOwnBlock) {
  // The nested insert has to come before A's own line. Only in this order does the line reveal
  // whether A's colour is restored once B is finished.
  const TGroups outer = test::Join({{{0, "INSERT"}, {8, "0"}, {2, "B"}, {62, "1"}, {10, "0"}, {20, "0"}}, kUnitLine});
  const TGroups blocks = Section("BLOCKS", test::Join({Block("A", outer), Block("B", kUnitLine)}));
  const auto records = Compile(test::Drawing({blocks}, Insert("A", {{62, "5"}})));
  const auto colours = OfType(records, Type::Colour);
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0].GetInt32(cxf::kValue), 1);  // B's line
  EXPECT_EQ(colours[1].GetInt32(cxf::kValue), 5);  // A's own line, after the nested insert
}

// Covers a block that inserts itself directly and a ring of two blocks. Only the insert that would
// close the ring is left out, and the compile still succeeds.
TEST_F(DxfSectionReaderTest, ABlockInsertingItselfIsSkippedWithALogLine) {
  const TGroups selfish = test::Join({kUnitLine, Insert("SELF")});
  const TGroups ping = test::Join({kUnitLine, Insert("PONG")});
  const TGroups pong = test::Join({kUnitLine, Insert("PING")});
  const auto records = Compile(test::Drawing(
      {Section("BLOCKS", test::Join({Block("SELF", selfish), Block("PING", ping), Block("PONG", pong)}))},
      test::Join({Insert("SELF"), Insert("PING")})));
  EXPECT_TRUE(compiled);
  // SELF gives one line before its inner insert is skipped. PING gives its own line and that of
  // PONG, where the way back to PING is skipped, which makes three.
  EXPECT_EQ(OfType(records, Type::Line).size(), 3u);
  EXPECT_EQ(log.LinesWith("inserisce se stesso"),
            (std::vector<std::string>{"  Il blocco SELF inserisce se stesso: inserimento saltato",
                                      "  Il blocco PING inserisce se stesso: inserimento saltato"}));
}

// Blocks L0 .. L<levels-1>, each inserting the next one `inserts` times, the
// last one holding `innermost`; the drawing, with `tables` first, inserts L0.
TGroups NestedInserts(int levels, int inserts, const TGroups& innermost, const TGroups& tables = {}) {
  TGroups blocks;
  for (int level = 0; level < levels; ++level) {
    // Only the last level holds the innermost groups, and the loop below adds no inserts to it.
    // Level k is therefore inserted `inserts` to the power k times: with 3 levels of 40, L2 is
    // drawn 40 * 40 = 1,600 times.
    TGroups body = level + 1 == levels ? innermost : TGroups{};
    for (int i = 0; level + 1 < levels && i < inserts; ++i)
      body = test::Join({body, Insert("L" + std::to_string(level + 1))});
    blocks = test::Join({blocks, Block("L" + std::to_string(level), body)});
  }
  return test::Drawing({tables, Section("BLOCKS", blocks)}, Insert("L0"));
}

// A compile stopped by one of its limits fails with its log line and leaves no drawing.
class DxfCompileLimitTest : public DxfSectionReaderTest {
 protected:
  void ExpectStopped(const std::string& line) {
    EXPECT_FALSE(compiled);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "part.cxf"));
    // Comparing the whole list also makes sure that the stop is logged once, not again at each
    // level of nesting on the way out.
    EXPECT_EQ(log.LinesWith("Compilazione interrotta"), std::vector<std::string>{line});
  }
};

// A chain of 100 blocks, each with a line and an insert of the next, goes past the limit of 64. B0
// to B63 fill the 64 levels, so B64 is the block named in the message, and the undefined B100 at
// the end of the chain is never reached.
TEST_F(DxfCompileLimitTest, DeepNestingFails) {
  TGroups blocks;
  for (int i = 0; i < 100; ++i) {
    const TGroups body = test::Join({kUnitLine, Insert("B" + std::to_string(i + 1))});
    blocks = test::Join({blocks, Block("B" + std::to_string(i), body)});
  }
  Compile(test::Drawing({Section("BLOCKS", blocks)}, Insert("B0")));
  ExpectStopped("Compilazione interrotta: annidamento dei blocchi eccessivo Max = 64 (B64)");
}

TEST_F(DxfCompileLimitTest, InsertionsThatMultiplyWithoutEndFail) {
  // Each level inserts the next one 110 times: 12,210 insertions of blocks
  // that draw nothing, against a limit of 10,000 (a million in a real compile).
  EXPECT_EQ(compiler.ExpandedInsertLimit, 1000000);
  // Each MIDDLE stands for 111 insertions, itself and its 110 leaves, so the count passes 10,000
  // during the 91st of them.
  compiler.ExpandedInsertLimit = 10000;
  TGroups twice;
  TGroups again;
  for (int i = 0; i < 110; ++i) {
    twice = test::Join({twice, Insert("MIDDLE")});
    again = test::Join({again, Insert("LEAF")});
  }
  Compile(test::Drawing(
      {Section("BLOCKS", test::Join({Block("TOP", twice), Block("MIDDLE", again), Block("LEAF", {})}))},
      test::Join({Insert("TOP"), kUnitLine})));
  ExpectStopped("Compilazione interrotta: numero di inserimenti di blocchi eccessivo Max = 10000");
}

TEST_F(DxfCompileLimitTest, DoublingInsertionsFailInsteadOfPassingIncomplete) {
  // 30 levels each inserting the next twice: 2^29 lines from a few KB.
  compiler.ExpandedInsertLimit = 10000;
  // 30 levels stay below the nesting limit of 64, so it is the number of insertions that has to
  // stop this drawing.
  Compile(NestedInserts(30, 2, kUnitLine));
  ExpectStopped("Compilazione interrotta: numero di inserimenti di blocchi eccessivo Max = 10000");
}

TEST_F(DxfCompileLimitTest, EntitiesThatWriteNothingCountTowardTheWork) {
  // 4 levels of 100 insertions whose last block holds 100 arcs too far away
  // to be written: 10^8 arcs dropped, within the limit of insertions.
  TGroups arcs;
  // 1e300 still fits in a double, so the arcs are read as ordinary numbers and are dropped only
  // when they should be written. The limit on records never sees them.
  for (int i = 0; i < 100; ++i)
    arcs = test::Join(
        {arcs, {{0, "ARC"}, {8, "0"}, {10, "1e300"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "0"}, {51, "90"}}});
  // The work allowed is a multiple of the record limit, so a low record limit also ends this test
  // early.
  compiler.Writer.RecordLimit = 1000;
  Compile(NestedInserts(4, 100, arcs));
  // The expected figure is worked out from the writer's own constant and limit, so the test
  // follows if either one changes.
  const std::int64_t work = TCxfWriter::kWorkPerRecord * compiler.Writer.EffectiveRecordLimit();
  ExpectStopped("Compilazione interrotta: numero di elementi elaborati eccessivo Max = " + std::to_string(work));
}

// Entities whose work lies inside them: vertices, faces and attribute
// definitions that each insertion visits, whether or not they are drawn.
struct TInnerWorkCase {
  const char* name;
  TGroups innermost;
};

// GoogleTest finds this function by the type of its argument and prints the name with a failing
// case. Without it, the parameter would be shown as raw bytes.
void PrintTo(const TInnerWorkCase& c, std::ostream* out) { *out << c.name; }

// A count of 0 gives an empty list, which adds nothing when joined.
TGroups Repeated(int times, const TGroups& groups) {
  TGroups all;
  for (int i = 0; i < times; ++i) all = test::Join({all, groups});
  return all;
}

// A POLYLINE or LWPOLYLINE of `count` vertices on the frozen layer ICE.
TGroups FrozenPolyline(int count) {
  // The vertices are on ICE as well as the polyline. Nothing is drawn only as long as the
  // drawing's layer table freezes ICE, which is why the test passes such a table along.
  TGroups vertex{{0, "VERTEX"}, {8, "ICE"}, {10, "1"}, {20, "2"}, {30, "0"}};
  return test::Join({{{0, "POLYLINE"}, {8, "ICE"}, {66, "1"}, {70, "0"}}, Repeated(count, vertex),
                     {{0, "SEQEND"}, {8, "ICE"}}});
}

// The vertices here are mere pairs of groups inside one entity, so counting entities alone would
// see a single piece of work instead of `count`.
TGroups FrozenLwPolyline(int count) {
  return test::Join(
      {{{0, "LWPOLYLINE"}, {8, "ICE"}, {90, std::to_string(count)}, {70, "0"}}, Repeated(count, {{10, "1"}, {20, "2"}})});
}

// A polyface of three vertices and `count` faces that index none of them.
TGroups NullFacePolyface(int count) {
  // Layer 0 is not frozen here; the faces come to nothing because polyface indices start at 1 and
  // 0 names no vertex. Each face must still be looked at before that is known.
  TGroups vertices = Repeated(3, {{0, "VERTEX"}, {8, "0"}, {70, "192"}, {10, "1"}, {20, "2"}, {30, "0"}});
  TGroups face{{0, "VERTEX"}, {8, "0"}, {70, "128"}, {10, "0"}, {20, "0"}, {30, "0"},
               {71, "0"},     {72, "0"}, {73, "0"},   {74, "0"}};
  return test::Join({{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}, {71, "3"}, {72, std::to_string(count)}},
                     vertices, Repeated(count, face), {{0, "SEQEND"}, {8, "0"}}});
}

// Flag 1 in group 70 makes the attribute invisible, so no text is written, but each insertion
// still has to go through every definition.
TGroups InvisibleAttDefs(int count) {
  return Repeated(count, {{0, "ATTDEF"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "v"}, {2, "T"}, {70, "1"}});
}

// Joins the shared check for stopped compiles with a parameter, so each kind of entity runs and
// fails as a test of its own.
class DxfInnerWorkLimitTest : public DxfCompileLimitTest, public ::testing::WithParamInterface<TInnerWorkCase> {};

TEST_P(DxfInnerWorkLimitTest, InsertionsOfWorkThatDrawsNothingFail) {
  // 1,600 insertions of the block, each visiting 400 items: far beyond the
  // work allowed, though almost nothing is written.
  compiler.Writer.RecordLimit = 1000;
  // Three levels of 40 make only 1 + 40 + 1,600 insertions, far below the limit on them, so the
  // work inside the entities is what has to stop the compile. ICE is frozen in the table given
  // here.
  Compile(NestedInserts(3, 40, GetParam().innermost, test::Layers({{"0", 7}, {"ICE", 5}}, "ICE")));
  const std::int64_t work = TCxfWriter::kWorkPerRecord * compiler.Writer.EffectiveRecordLimit();
  // Guards the premise of the test. If the allowance grew to 640,000 items or more, the compile
  // could finish within it, and this line would point to the reason.
  ASSERT_LT(work, 1600 * 400);
  ExpectStopped("Compilazione interrotta: numero di elementi elaborati eccessivo Max = " + std::to_string(work));
}

// The last argument turns the case name into part of the test name, so the names have to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Entities, DxfInnerWorkLimitTest,
                         ::testing::Values(TInnerWorkCase{"FrozenPolyline", FrozenPolyline(400)},
                                           TInnerWorkCase{"FrozenLwPolyline", FrozenLwPolyline(400)},
                                           TInnerWorkCase{"NullFacePolyface", NullFacePolyface(400)},
                                           TInnerWorkCase{"InvisibleAttDefs", InvisibleAttDefs(400)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Puts names such as ENTITIES, ENDSEC, ENDTAB and EOF where they are plain values: menu names,
// layers, a text style and a text. One section even carries its name in group 1 instead of 2 and
// must not count as the entities.
TEST_F(DxfSectionReaderTest, SectionsAreKnownOnlyByTheirOwnFraming) {
  // Section and header-variable names as values of other groups start nothing.
  const auto records = Compile(test::Join(
      {Section("HEADER", {{9, "$MENU"}, {1, "ENTITIES"}, {9, "$PROJECTNAME"}, {1, "BLOCKS"}, {9, "$EXTMIN"},
                          {10, "1"}, {20, "2"}, {30, "0"}, {999, "$EXTMAX"}, {1, "$FILLMODE"}, {70, "0"}}),
       Section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "SECTION"}, {70, "0"}, {62, "3"},
                          {0, "LAYER"}, {2, "ENDTAB"}, {70, "0"}, {0, "LAYER"}, {2, "BLOCK"}, {70, "0"},
                          {0, "ENDTAB"}, {0, "TABLE"}, {2, "STYLE"}, {0, "STYLE"}, {2, "ENDSEC"}, {0, "ENDTAB"},
                          {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "LAST"}, {70, "0"}, {0, "ENDTAB"}}),
       {{0, "SECTION"}, {1, "ENTITIES"}, {0, "ENDSEC"}},
       Section("BLOCKS", test::Join({Block("A", kUnitLine, "BLOCK"), Block("B", kUnitLine)})),
       Section("ENTITIES", test::Join({Insert("A", {{10, "3"}}), Insert("B", {{20, "5"}}),
                                       {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "EOF"}}})),
       {{0, "EOF"}}}));
  ASSERT_TRUE(compiled);
  const auto lines = OfType(records, Type::Line);
  ASSERT_EQ(lines.size(), 2u);
  // The inserts shift the unit line by 3 along x and by 5 along y. Both being in place shows that
  // the real BLOCKS and ENTITIES sections were read.
  EXPECT_EQ(lines[0].GetPoint(cxf::kPoint1), (TPoint3D{3, 0, 0}));
  EXPECT_EQ(lines[0].GetPoint(cxf::kPoint2), (TPoint3D{4, 0, 0}));
  EXPECT_EQ(lines[1].GetPoint(cxf::kPoint1), (TPoint3D{0, 5, 0}));
  // Every layer is read, the ones after tables and entries with section names included.
  EXPECT_EQ(OfType(records, Type::Layer).size(), 4u);
  // The text whose content is EOF is drawn and does not end the file.
  EXPECT_EQ(OfType(records, Type::TextHead).size(), 1u);
  EXPECT_EQ(compiler.Dxf.Header.DxfHeaderExtMin, (TPoint3D{1, 2, 0}));
  // $EXTMAX stands in a comment group (999), not in group 9, so it sets nothing.
  EXPECT_FALSE(compiler.Dxf.Header.HasExtMax);
  // $FILLMODE is only the value of a group 1 here. Had it counted as a variable, the 0 after it
  // would have turned filling off.
  EXPECT_TRUE(compiler.Dxf.Header.DxfFillMode);
}

TEST_F(DxfSectionReaderTest, EntitiesBeforeTheBlocksTheyInsertAreDrawnWithThem) {
  // Only the insert is drawn: the block's own line is no model-space line.
  const auto records = Compile(test::Join({Section("ENTITIES", Insert("A", {{10, "5"}, {20, "5"}})),
                                           Section("BLOCKS", Block("A", kUnitLine)), {{0, "EOF"}}}));
  ASSERT_TRUE(compiled);
  const auto lines = OfType(records, Type::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].GetPoint(cxf::kPoint1), (TPoint3D{5, 5, 0}));
  EXPECT_EQ(lines[0].GetPoint(cxf::kPoint2), (TPoint3D{6, 5, 0}));
  // A missing block does not fail a compile, so the log has to show that the insert really found
  // A, although A comes later in the file.
  EXPECT_TRUE(log.LinesWith("Blocco non trovato").empty());
  // A file that ends without "EOF" still fails, wherever its sections are.
  Compile(test::Join({Section("ENTITIES", Insert("A")), Section("BLOCKS", Block("A", kUnitLine))}));
  EXPECT_FALSE(compiled);
}

// 1e400 is beyond the largest double, about 1.8e308, while 1e300 fits but is refused as a
// coordinate too. One bad coordinate is enough to drop a whole entity: the first line has a good
// start point and is still not drawn.
TEST_F(DxfSectionReaderTest, GeometryThatIsNoNumberIsSkippedAndTheExtentsKept) {
  const auto records = Compile(test::Drawing(
      {Section("HEADER", {{9, "$INSBASE"}, {10, "1e400"}, {20, "0"}, {30, "0"}})},
      test::Join({{{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1e400"}, {21, "0"}, {31, "0"}},
                  {{0, "POINT"}, {8, "0"}, {10, "1e300"}, {20, "0"}, {30, "0"}},
                  {{0, "3DFACE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
                   {12, "1"}, {22, "-1e400"}, {32, "0"}, {13, "0"}, {23, "1"}, {33, "0"}},
                  {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "2"}, {31, "3"}}})));
  ASSERT_TRUE(compiled);
  EXPECT_EQ(OfType(records, Type::Line).size(), 1u);
  EXPECT_TRUE(OfType(records, Type::Point).empty());
  EXPECT_TRUE(OfType(records, Type::Face).empty());
  ASSERT_FALSE(records.empty());
  // The extents come from the last line alone, so none of the dropped entities has widened them.
  EXPECT_EQ(records[0].GetPoint(cxf::kPoint1), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(records[0].GetPoint(cxf::kPoint2), (TPoint3D{1, 2, 3}));
  // The $INSBASE with its x of 1e400 leaves this point at the origin.
  EXPECT_EQ(records[0].GetPoint(cxf::kPoint3), (TPoint3D{0, 0, 0}));
  // The line, the point and the face make the three. They are reported together in one line, not
  // one by one.
  EXPECT_EQ(log.LinesWith("Coordinate non valide"),
            (std::vector<std::string>{"Coordinate non valide: 3 record non scritti"}));
}

TEST_F(DxfSectionReaderTest, NestedInsertsThatOutgrowTheOutputFailTheCompile) {
  // Four levels of ten insertions of ten lines: 100,000 lines for a small file.
  TGroups lines;
  for (int i = 0; i < 10; ++i) lines = test::Join({lines, kUnitLine});
  TGroups blocks = Block("L0", lines);
  // Here the numbers rise outwards, the reverse of NestedInserts: L0 holds the lines and L4 is the
  // outermost block.
  for (int level = 1; level <= 4; ++level) {
    TGroups inserts;
    for (int i = 0; i < 10; ++i) inserts = test::Join({inserts, Insert("L" + std::to_string(level - 1))});
    blocks = test::Join({blocks, Block("L" + std::to_string(level), inserts)});
  }
  // The full drawing needs about 11,000 insertions, five levels deep, so neither of those limits
  // is reached and the number of records decides.
  compiler.Writer.RecordLimit = 5000;
  Compile(test::Drawing({Section("BLOCKS", blocks)}, Insert("L4")));
  EXPECT_FALSE(compiled);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "part.cxf"));
  EXPECT_EQ(log.LinesWith("numero di record eccessivo"),
            (std::vector<std::string>{"Compilazione interrotta: numero di record eccessivo Max = 5000"}));
  // Stopping early must not look like a file that ended too soon.
  EXPECT_TRUE(log.LinesWith("Prematuro EOF").empty());
  // The same drawing with one level less stays within the limit.
  compiler.Writer.RecordLimit = 2000;
  // L2 stands for 10 * 10 * 10 = 1,000 lines, which leaves room below 2,000 for the other records.
  // The same compiler runs again here, so the stop before it must leave nothing behind that fails
  // the next compile.
  Compile(test::Drawing({Section("BLOCKS", blocks)}, Insert("L2")));
  EXPECT_TRUE(compiled);
}

}  // namespace
}  // namespace zo
