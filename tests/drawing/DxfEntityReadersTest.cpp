/*
 * Runs the DXF entity readers on a fixture drawing and on small files written by the tests, then
 * compares the structures they fill and the errors they log. SetUp loads the tables first, because
 * an entity may take its colour or line type from its layer. SeekEntity consumes the entity's
 * name, a leggi_ call takes the groups up to the next code-0 group and hands that one back, and
 * NextEntity consumes it so that a further reader can start. The log capture covers SetUp too, so
 * a message from the table reading would also count.
 */
#include "drawing/DxfEntityReaders.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "DxfTestFiles.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "drawing/DxfTableReader.h"

namespace zo {
namespace {

// Reads the entities of the fixture entities.dxf, whose tables define the
// layers 0, WALLS (colour 3, DASHED), FROZEN, OFF and F5.
class DxfEntityReadersTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs on unread tables.
  void SetUp() override {
    ASSERT_TRUE(reader.Open(test::FixturePath("entities.dxf")));
    reader.Reset();
    std::string value;
    while (!reader.DxfEof() && value != "TABLES") reader.leggi_gruppo(value);
    ASSERT_TRUE(leggi_tabelle(reader, tables));
  }

  // Moves to the `occurrence`-th entity of that name; its reader comes next.
  void SeekEntity(const std::string& name, int occurrence = 1) {
    std::string value;
    while (!reader.DxfEof()) {
      // The count drops only on a name match, since && stops at the first false operand: with
      // occurrence 2 the first match leaves 1 and the second returns.
      if (reader.leggi_gruppo(value) == 0 && value == name && --occurrence == 0) return;
    }
    // FAIL leaves this helper but not the calling test, whose later expectations still run and may
    // fail as well.
    FAIL() << name << " not found";
  }

  // The code-0 group the reader handed back.
  std::string NextEntity() {
    std::string value;
    EXPECT_EQ(reader.leggi_gruppo(value), 0);
    return value;
  }

  test::LogCapture log;
  TDxfGroupReader reader;
  TDxfTables tables;
};

TEST_F(DxfEntityReadersTest, LineTakesItsOwnColourOverTheLayersAndDefaultsItsHeights) {
  SeekEntity("LINE");
  TDxfLineData line;
  leggi_line(reader, tables, line);
  EXPECT_EQ(line.Start, (TPoint3D{1, 2, 0}));
  EXPECT_EQ(line.End, (TPoint3D{3, 4, 0}));
  EXPECT_EQ(line.Common.Colour, 1);
  EXPECT_EQ(line.Common.LineType, 2);
  EXPECT_EQ(line.Common.LayerIndex, 1);
  EXPECT_EQ(line.Extrusion, kDefaultExtrusion);
  EXPECT_EQ(NextEntity(), "LINE");

  leggi_line(reader, tables, line);
  EXPECT_EQ(line.Start.z, 5.0);
  EXPECT_EQ(line.End.z, 5.0);
  EXPECT_EQ(line.Thickness, 0.5);
  EXPECT_EQ(line.Common.Colour, 3);
  EXPECT_EQ(NextEntity(), "LINE");

  leggi_line(reader, tables, line);
  EXPECT_EQ(line.End, (TPoint3D{1, 1, 1}));
  EXPECT_EQ(line.Common.Colour, 0);  // layer "0": by block
  EXPECT_EQ(line.Common.LineType, 3);
  EXPECT_EQ(NextEntity(), "POINT");
  // Compares the whole log, so group 370 is the single complaint from the tables and all three
  // lines. The counter grows by two per group, so 292 is the 146th group; adding groups before it
  // in entities.dxf changes this number.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"DXF: Errore lettura \"LINEA\" *** Codice 0::370 *** Riga n: 292"}));
}

TEST_F(DxfEntityReadersTest, PointReportsAnApplicationListGroupByGroup) {
  SeekEntity("POINT");
  TDxfPointData point;
  leggi_point(reader, tables, point);
  EXPECT_EQ(point.Point, (TPoint3D{7, 8, 9}));
  // Errors of a point carry the label LINEA too. SeekEntity passes over the earlier lines as raw
  // groups, so their error is not among these three.
  EXPECT_EQ(log.LinesWith("\"LINEA\"").size(), 3u);
  EXPECT_EQ(log.LinesWith("Codice 0::1002").size(), 2u);
  EXPECT_EQ(NextEntity(), "POINT");

  leggi_point(reader, tables, point);
  EXPECT_EQ(point.Thickness, 2.0);
  EXPECT_TRUE(point.Common.Frozen);
  EXPECT_EQ(point.Common.Space, 1);
}

TEST_F(DxfEntityReadersTest, ThreeDLineHasNoExtrusion) {
  SeekEntity("3DLINE");
  TDxf3DLineData line;
  leggi_3dline(reader, tables, line);
  EXPECT_EQ(line.Start, (TPoint3D{1, 2, 3}));
  EXPECT_EQ(line.End, (TPoint3D{4, 5, 6}));
  EXPECT_EQ(line.Common.LineType, 3);
  EXPECT_EQ(log.LinesWith("\"3DLINE\" *** Codice 0::210").size(), 1u);
}

TEST_F(DxfEntityReadersTest, ArcCircleAndEllipse) {
  SeekEntity("ARC");
  TDxfArcData arc;
  leggi_arc(reader, tables, arc);
  EXPECT_EQ(arc.Centre, (TPoint3D{5, 6, 0}));
  EXPECT_EQ(arc.Radius, 2.5);
  // The angles stay in degrees as read: an arc across zero keeps 350 and 10, and its end is not
  // raised to 370.
  EXPECT_EQ(arc.StartAngle, 350.0);
  EXPECT_EQ(arc.EndAngle, 10.0);
  EXPECT_EQ(arc.Thickness, 1.0);
  EXPECT_EQ(NextEntity(), "CIRCLE");

  TDxfCircleData circle;
  leggi_circle(reader, tables, circle);
  EXPECT_EQ(circle.Radius, 5.0);
  EXPECT_EQ(circle.Extrusion, (TPoint3D{0, 0, -1}));
  EXPECT_TRUE(circle.Common.Frozen);
  EXPECT_EQ(log.LinesWith("\"CERCHIO\" *** Codice 0::50").size(), 1u);
  EXPECT_EQ(NextEntity(), "ELLIPSE");

  TDxfEllipseData ellipse;
  leggi_ellipse(reader, tables, ellipse);
  EXPECT_EQ(ellipse.Centre, (TPoint3D{1, 1, 2}));
  EXPECT_EQ(ellipse.MajorAxisEnd, (TPoint3D{4, 0, 0}));
  EXPECT_EQ(ellipse.Ratio, 0.5);
  EXPECT_EQ(ellipse.EndParameter, 3.14159);
}

TEST_F(DxfEntityReadersTest, TextJustificationCopiesTheInsertionUntilAnAlignmentPointFollows) {
  SeekEntity("TEXT");
  TDxfTextData text;
  leggi_text(reader, tables, text);
  EXPECT_EQ(text.Text, "Hello");
  EXPECT_EQ(text.HorizontalJustification, 1);
  EXPECT_EQ(text.Alignment, (TPoint3D{1, 2, 0}));
  EXPECT_EQ(text.Rotation, 30.0);
  EXPECT_EQ(text.Height, 2.0);
  EXPECT_EQ(text.WidthFactor, 1.0);
  EXPECT_EQ(text.Common.Colour, 3);
  EXPECT_EQ(NextEntity(), "TEXT");

  leggi_text(reader, tables, text);
  EXPECT_EQ(text.HorizontalJustification, 2);
  EXPECT_EQ(text.Alignment, (TPoint3D{10, 0, 0}));
  EXPECT_EQ(text.WidthFactor, 0.8);
  EXPECT_EQ(text.Common.Colour, 4);
  EXPECT_EQ(text.Common.LineType, 1);  // a text takes no line type, group 6 is passed over
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DxfEntityReadersTest, AttributeDefinition) {
  SeekEntity("ATTDEF");
  TDxfAttDefData attDef;
  leggi_attdef(reader, tables, attDef);
  EXPECT_EQ(attDef.DefaultValue, "DEFAULT");
  EXPECT_EQ(attDef.Prompt, "Prompt text");
  EXPECT_EQ(attDef.Tag, "TAG");
  EXPECT_EQ(attDef.Flags, 2);
  EXPECT_EQ(attDef.Rotation, 90.0);
  EXPECT_EQ(attDef.Height, 3.0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DxfEntityReadersTest, TraceSolidAndFace) {
  SeekEntity("TRACE");
  TDxfTraceData trace;
  leggi_trace(reader, tables, trace);
  EXPECT_EQ(trace.Corners[3], (TPoint3D{1, 1, 4}));  // the elevation sets every corner's z
  EXPECT_EQ(trace.Thickness, 2.0);
  EXPECT_EQ(NextEntity(), "SOLID");
  // leggi_trace serves SOLID as well. The thickness falls from 2.0 to 0.0 in the reused structure,
  // so nothing of the trace is left in it.
  leggi_trace(reader, tables, trace);
  EXPECT_EQ(trace.Common.Colour, 6);
  EXPECT_EQ(trace.Thickness, 0.0);
  EXPECT_EQ(NextEntity(), "3DFACE");

  TDxf3DFaceData face;
  leggi_3dface(reader, tables, face);
  // 5 is 1 + 4, the bits of the first and third edges.
  EXPECT_EQ(face.EdgeFlags, 5);
  EXPECT_EQ(face.Corners[2], (TPoint3D{1, 1, 1}));
  EXPECT_TRUE(log.Lines().empty());  // 39 is passed over by the face
}

TEST_F(DxfEntityReadersTest, FaceCornersTakeTheirTwelveCodesAndNoOther) {
  // Codes beside the corner codes and at the ends of the range are reported,
  // and leave the corners as they are.
  const int others[] = {9, 14, 19, 24, 29, 34, 40, 1010, -10, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max()};
  test::TGroups groups;
  for (const int other : others) groups.emplace_back(other, "99");
  // Each value equals its code, so a swapped axis or corner shows up: corner 2 takes codes 12, 22
  // and 32 and must become (12, 22, 32).
  for (int corner = 0; corner < 4; ++corner) {
    for (int axis = 1; axis <= 3; ++axis) groups.emplace_back(axis * 10 + corner, std::to_string(axis * 10 + corner));
  }
  // The stray groups come again after the corners because a 99 stored earlier would be overwritten
  // by the right value; one stored now would stay visible.
  for (const int other : others) groups.emplace_back(other, "99");
  groups.emplace_back(0, "EOF");
  test::TempFolder folder;
  // Opening another file on the same reader also restarts its line counter and drops a group
  // handed back, so no Reset is needed.
  ASSERT_TRUE(reader.Open(test::WriteTextFile(folder.path() / "face.dxf", test::DxfText(groups))));
  TDxf3DFaceData face;
  leggi_3dface(reader, tables, face);
  for (int corner = 0; corner < 4; ++corner) {
    EXPECT_EQ(face.Corners[static_cast<std::size_t>(corner)], (TPoint3D{10.0 + corner, 20.0 + corner, 30.0 + corner}));
  }
  const std::vector<std::string> reported = log.Lines();
  // Eleven stray codes, sent twice, give 22 messages in file order; entry 11 is about code 9
  // again, which the modulo below relies on.
  ASSERT_EQ(reported.size(), 2 * std::size(others));
  for (std::size_t i = 0; i < reported.size(); ++i) {
    // The blank after the code makes it match whole: without it a message about 140 would pass for
    // 14.
    EXPECT_NE(reported[i].find("FACCIA 3D\" *** Codice 0::" + std::to_string(others[i % std::size(others)]) + " "),
              std::string::npos)
        << reported[i];
  }
}

TEST_F(DxfEntityReadersTest, InsertOnLayerZeroWithoutColourInheritsAndReportsArrayGroups) {
  SeekEntity("INSERT");
  TDxfInsertData insert;
  leggi_insert(reader, tables, insert);
  EXPECT_EQ(insert.BlockName, "PART");
  EXPECT_EQ(insert.Insertion, (TPoint3D{5, 5, 0}));
  EXPECT_EQ(insert.ScaleZ, 2.0);
  EXPECT_EQ(insert.Rotation, 45.0);
  EXPECT_EQ(insert.Common.Colour, 0);
  // The log must hold this message alone, and its first number is -1 where the line, point and
  // face messages have 0. The line number depends on the fixture's layout, as for the LINE
  // entities.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"DXF: Errore lettura \"INSERT\" *** Codice -1::44 *** Riga n: 584"}));
  EXPECT_EQ(NextEntity(), "MTEXT");
}

TEST(DxfEntityReaders, ReadersStopAtTheEndOfATruncatedFile) {
  test::TempFolder folder;
  TDxfGroupReader reader;
  TDxfTables tables;
  ASSERT_TRUE(reader.Open(test::WriteTextFile(folder.path() / "t.dxf", " 10\n1.5\n 20\n")));
  TDxfLineData line;
  leggi_line(reader, tables, line);
  EXPECT_EQ(line.Start, (TPoint3D{1.5, 0, 0}));
  // Without a layer group the index stays at -1, which is no valid position in a table.
  EXPECT_EQ(line.Common.LayerIndex, -1);
  EXPECT_TRUE(reader.DxfEof());
}

TEST(DxfEntityReaders, InvisibleAttributeTextIsEmptiedAndFinalReturnsDropped) {
  test::TempFolder folder;
  TDxfGroupReader reader;
  TDxfTables tables;
  // The group reader strips one carriage return before the feed and leggi_text drops the one left.
  // In the second entity flag 70 comes after the text, so the text is emptied after it was read.
  ASSERT_TRUE(reader.Open(test::WriteTextFile(
      folder.path() / "t.dxf", "  1\nvisible\r\r\n 70\n9\n  0\nATTRIB\n  1\nhidden\n 70\n1\n  0\nEOF\n")));
  TDxfTextData text;
  leggi_text(reader, tables, text);
  EXPECT_EQ(text.Text, "visible");
  std::string value;
  // Consumes the ATTRIB group handed back by the first call, so that the second starts at the text
  // "hidden".
  reader.leggi_gruppo(value);
  leggi_text(reader, tables, text);
  EXPECT_EQ(text.Text, "");
}

}  // namespace
}  // namespace zo
