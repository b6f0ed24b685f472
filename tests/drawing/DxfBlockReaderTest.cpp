/*
 * Checks how the BLOCKS section of a DXF file becomes stored blocks, entity records and attribute
 * definitions. The fixture opens a file, reads its tables and then its blocks into one TDxfImport;
 * the tests look blocks up by name and compare fields, counts and log lines. Some tests share the
 * drawing blocks.dxf, others write short group lists to a temporary folder, and the last works on
 * a record list directly. Tables have to be read ahead of blocks, because an entity without a
 * colour of its own takes that of its layer.
 */
#include "drawing/DxfBlockReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "DxfTestFiles.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "drawing/DxfBlockMemory.h"
#include "drawing/DxfTableReader.h"

namespace zo {
namespace {

using Kind = TDxfEntityKind;

class DxfBlockReaderTest : public ::testing::Test {
 protected:
  // Reads the tables and the BLOCKS section of the file.
  bool ReadBlocks(const std::filesystem::path& path) {
    EXPECT_TRUE(dxf.Reader.Open(path));
    dxf.Reader.Reset();
    std::string value;
    // The scan compares the value of every group, whatever its code, and stops with the reader
    // just past "BLOCKS". A file without that value runs to its end here, and leggi_blocchi is
    // still called.
    while (!dxf.Reader.DxfEof() && value != "BLOCKS") {
      dxf.Reader.leggi_gruppo(value);
      if (value == "TABLES") {
        EXPECT_TRUE(leggi_tabelle(dxf.Reader, dxf.Tables));
      }
    }
    return leggi_blocchi(dxf);
  }

  // A name that is not found fails the test without ending it, so the caller gets an empty block
  // to go on with instead of a null pointer.
  const TDxfBlock& Block(const std::string& name) {
    const TDxfBlock* block = dxf.Blocks.DxfFindBlock(name);
    EXPECT_NE(block, nullptr) << name;
    // Static, because the reference returned has to outlive this call.
    static const TDxfBlock none;
    return block ? *block : none;
  }

  static std::vector<Kind> Kinds(const TDxfBlock& block) {
    std::vector<Kind> kinds;
    for (const TDxfEntity& entity : block.Entities) kinds.push_back(entity.Kind);
    return kinds;
  }

  test::TempFolder folder;
  test::LogCapture log;
  TDxfImport dxf;
};

TEST_F(DxfBlockReaderTest, StoresEveryKindInFileOrderAndDropsOthers) {
  ASSERT_TRUE(ReadBlocks(test::FixturePath("blocks.dxf")));
  // The five are EMPTY, PART, ONWALLS, "lower" and the name of thirty letters B, which this and
  // the following tests look up.
  EXPECT_EQ(dxf.Blocks.DxfBlockCount(), 5);
  const TDxfBlock& empty = Block("EMPTY");
  EXPECT_TRUE(empty.Entities.empty());
  EXPECT_TRUE(empty.AttDefs.empty());
  EXPECT_EQ(empty.Base, (TPoint3D{1, 1, 1}));

  const TDxfBlock& part = Block("PART");
  // One polyline becomes several records. An LWPOLYLINE of three vertices gives three vertex
  // records and a separate end record; a POLYLINE of four gives three vertex records and a last
  // one of its own kind. With the other entities that makes records 0 to 16, the positions used in
  // the next test.
  EXPECT_EQ(Kinds(part),
            (std::vector<Kind>{Kind::Line, Kind::Circle, Kind::Line, Kind::Text, Kind::Face3D, Kind::Ellipse,
                               Kind::LwPolylineVertex, Kind::LwPolylineVertex, Kind::LwPolylineVertex,
                               Kind::LwPolylineEnd, Kind::PolylineVertex, Kind::PolylineVertex,
                               Kind::PolylineVertex, Kind::PolylineLastVertex, Kind::Insert, Kind::Text,
                               Kind::Text}));
  ASSERT_EQ(part.AttDefs.size(), 1u);
  for (std::size_t i = 0; i < part.Entities.size(); ++i) {
    EXPECT_EQ(part.Entities[i].Index, static_cast<std::int32_t>(i));
    // The owner has to be the list inside the stored block itself. A block moved elsewhere after
    // its entities were added would still point to the old list and fail here.
    EXPECT_EQ(part.Entities[i].Owner, &part.Entities);
  }
}

TEST_F(DxfBlockReaderTest, StoredRecordsKeepTheirFields) {
  ASSERT_TRUE(ReadBlocks(test::FixturePath("blocks.dxf")));
  const TDxfEntityList& e = Block("PART").Entities;
  EXPECT_EQ(e[0].Colour, 3);
  EXPECT_EQ(e[0].N(4), 1.0);
  EXPECT_EQ(e[1].N(4), 2.0);                // circle radius
  EXPECT_EQ(e[2].Colour, 2);                // the layer's colour without 62
  EXPECT_EQ(e[2].LayerIndex, 4);
  EXPECT_EQ(e[3].Text, std::string(30, 'T'));
  EXPECT_EQ(e[3].LineType, 0);
  EXPECT_EQ(e[4].Text, "5");
  EXPECT_EQ(e[4].Extrusion, TPoint3D{});    // a face keeps no extrusion
  EXPECT_EQ(e[5].N(7), 0.5);

  // LWPOLYLINE: three vertices at the elevation, each bulge in the record after its vertex.
  for (int i = 6; i <= 8; ++i) EXPECT_EQ(e[i].N(3), 2.0) << i;
  EXPECT_EQ(e[6].Text, "1");
  // With that shift, record 7 holds the first vertex's bulge, 0, and record 8 the second vertex's,
  // 1.
  EXPECT_EQ(e[7].N(4), 0.0);
  EXPECT_EQ(e[8].N(4), 1.0);
  EXPECT_EQ(e[9].Extrusion, (TPoint3D{0, 0, 1}));
  EXPECT_EQ(e[6].Colour, 0);

  // POLYLINE: the header's 71, 72 and 40 in the first record, vertex groups in each.
  EXPECT_EQ(e[10].N(6), 7.0);
  EXPECT_EQ(e[10].N(7), 8.0);
  EXPECT_EQ(e[10].Text, "32");
  EXPECT_EQ(e[10].N(5), 0.25);  // the polyline's own width, which every segment takes
  EXPECT_EQ(e[11].N(4), 0.5);
  // The second number is negative and has to keep its sign.
  EXPECT_EQ(e[13].Ints, (std::array<std::int32_t, 4>{1, -2, 3, 4}));
  EXPECT_EQ(e[13].Colour, 3);

  EXPECT_EQ(e[14].Text, "EMPTY");
  EXPECT_EQ(e[14].N(1), 1.0);
  EXPECT_EQ(e[14].N(4), 1.0);  // scales default to 1
  EXPECT_EQ(e[15].Text, "");   // an invisible attribute
  EXPECT_EQ(e[16].Text, "constant");

  const TDxfAttDef& attDef = Block("PART").AttDefs[0];
  EXPECT_EQ(attDef.DefaultValue, "SIXTEEN CHARS!!");
  EXPECT_EQ(attDef.Prompt, std::string(50, 'P'));
  EXPECT_EQ(attDef.Tag, "THE_TAG_IS_LONG");
  EXPECT_EQ(attDef.Flags, 2);
  EXPECT_EQ(attDef.Y, 1.0);
}

TEST_F(DxfBlockReaderTest, NamesAreCutAndFoundExactly) {
  ASSERT_TRUE(ReadBlocks(test::FixturePath("blocks.dxf")));
  // The stored name has thirty characters. The search for thirty-five finds nothing, so
  // DxfFindBlock does not shorten its argument: a caller holding a longer name must cut it first.
  EXPECT_EQ(dxf.Blocks.DxfFindBlock(std::string(35, 'B')), nullptr);
  EXPECT_NE(dxf.Blocks.DxfFindBlock(std::string(30, 'B')), nullptr);
  // Case counts in the comparison, so the same letters in capitals are another name.
  EXPECT_NE(dxf.Blocks.DxfFindBlock("lower"), nullptr);
  EXPECT_EQ(dxf.Blocks.DxfFindBlock("LOWER"), nullptr);
}

TEST_F(DxfBlockReaderTest, BlockHeaderTakesItsLayerAndReportsUnknownGroups) {
  ASSERT_TRUE(ReadBlocks(test::FixturePath("blocks.dxf")));
  const TDxfBlock& onWalls = Block("ONWALLS");
  EXPECT_EQ(onWalls.LayerIndex, 1);
  EXPECT_EQ(onWalls.Colour, 4);
  EXPECT_EQ(onWalls.LineType, 2);
  EXPECT_EQ(onWalls.Entities.size(), 1u);
  // The unexpected group is logged once and does not stop the reading, as the block still has its
  // entity.
  EXPECT_EQ(log.LinesWith("BLOCCO").size(), 1u);
  EXPECT_NE(log.LinesWith("BLOCCO")[0].find("\"BLOCCO\" *** Codice 0::71"), std::string::npos);
}

// The limit is reached by the block that brings the count to 10000. That block is already counted
// when the section fails, so 9999 is the largest number that can be read.
TEST_F(DxfBlockReaderTest, TheTenThousandthBlockFailsTheSection) {
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    text += test::DxfText({{0, "BLOCK"}, {2, "B" + std::to_string(i)}, {0, "ENDBLK"}});
  }
  test::WriteTextFile(folder.path() / "many.dxf",
                      test::DxfText({{0, "SECTION"}, {2, "BLOCKS"}}) + text + test::DxfText({{0, "ENDSEC"}}));
  EXPECT_FALSE(ReadBlocks(folder.path() / "many.dxf"));
  EXPECT_EQ(dxf.Blocks.DxfBlockCount(), 10000);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"                 ERRORE !!!",
                                                   "  Numero di blocchi del file DXF eccessivo Max = 10000",
                                                   "  Ricompilare dopo aver aumentato il valore MAX_BLOCCHI .."}));
}

// One block below the limit succeeds. Numbering starts at 0, so the last name is B9998.
TEST_F(DxfBlockReaderTest, NineThousandNineHundredNinetyNineBlocksAreRead) {
  std::string text;
  for (int i = 0; i < 9999; ++i) text += test::DxfText({{0, "BLOCK"}, {2, "B" + std::to_string(i)}, {0, "ENDBLK"}});
  test::WriteTextFile(folder.path() / "many.dxf",
                      test::DxfText({{0, "SECTION"}, {2, "BLOCKS"}}) + text + test::DxfText({{0, "ENDSEC"}}));
  EXPECT_TRUE(ReadBlocks(folder.path() / "many.dxf"));
  EXPECT_EQ(dxf.Blocks.DxfBlockCount(), 9999);
  EXPECT_NE(dxf.Blocks.DxfFindBlock("B9998"), nullptr);
}

// The end of the file closes whatever is open: the single LWPOLYLINE vertex still gets its end
// record, the only VERTEX becomes the last vertex, and the block counts without ENDBLK.
TEST_F(DxfBlockReaderTest, ATruncatedBlockEndsWithTheFile) {
  test::WriteTextFile(folder.path() / "cut.dxf",
                      test::DxfText({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "A"}, {0, "LWPOLYLINE"},
                                     {10, "1"}, {20, "2"}, {0, "POLYLINE"}, {0, "VERTEX"}, {10, "3"}}));
  EXPECT_TRUE(ReadBlocks(folder.path() / "cut.dxf"));
  ASSERT_EQ(dxf.Blocks.DxfBlockCount(), 1);
  EXPECT_EQ(Kinds(Block("A")), (std::vector<Kind>{Kind::LwPolylineVertex, Kind::LwPolylineEnd,
                                                  Kind::PolylineLastVertex}));
}

// The LINE is met while the next vertex is expected. It both ends the polyline and has to be
// stored as an entity, so the group already read must not be lost.
TEST_F(DxfBlockReaderTest, APolylineWithoutSequenceEndStopsAtTheNextEntity) {
  test::WriteTextFile(folder.path() / "seq.dxf",
                      test::DxfText({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "A"}, {0, "POLYLINE"},
                                     {0, "VERTEX"}, {10, "1"}, {0, "LINE"}, {0, "ENDBLK"}, {0, "ENDSEC"}}));
  EXPECT_TRUE(ReadBlocks(folder.path() / "seq.dxf"));
  EXPECT_EQ(Kinds(Block("A")), (std::vector<Kind>{Kind::PolylineLastVertex, Kind::Line}));
}

// Asking for index 2 of an empty list grows it to three records, and the two before it stay of
// kind None. Index 3 equals the size and gives null, as does a negative index, which also creates
// nothing.
TEST(DxfBlockMemory, RecordsAreFoundOnlyInsideTheirList) {
  TDxfImport dxf;
  TDxfEntityList list;
  TDxfEntity* third = DxfNewEntity(dxf, list, 2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(third->Index, 2);
  EXPECT_EQ(list[0].Kind, Kind::None);
  EXPECT_EQ(DxfEntityAt(2, list), third);
  EXPECT_EQ(DxfEntityAt(3, list), nullptr);
  EXPECT_EQ(DxfEntityAt(-1, list), nullptr);
  EXPECT_EQ(DxfNewEntity(dxf, list, -1), nullptr);
}

}  // namespace
}  // namespace zo
