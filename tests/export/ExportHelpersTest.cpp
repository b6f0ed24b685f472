// The export's helpers for the object tree: where an insert's drawing stands
// in the luminaire (against hand-worked transforms), and the emergency
// coefficient of the configured article for a source and its lamp.

#include <gtest/gtest.h>

#include "ExportDemoFixture.h"
#include "export/InsertCompositionFactor.h"
#include "export/InsertPlacementTransform.h"
#include "platform/OdbcStatement.h"
#include "app/geometry/GeometryExpectations.h"

namespace zo {
namespace {

TPoint3D Transformed(const TMatrix4& m, const TPoint3D& p) { return zo::Transformed(p, m); }

void ExpectNear(const TPoint3D& actual, const TPoint3D& expected) { ExpectPointNear(actual, expected, 1e-9); }

TEST(InsertPlacementTransformTest, TheInsertsPlacementMovedToTheCentreAndTheView) {
  TLdsTables tables;
  tables.Counts.NextInsert = 2;
  tables.Header.Center = {10, 0, 0};
  TLdsInsert& insert = tables.Insert(1);
  insert.Scale = {2, 1, 1};
  insert.Rotations[0] = {90, 2, {}};
  insert.RotationCount = 2;
  insert.Position = {100, 0, 0};
  TMatrix4 m;
  ASSERT_TRUE(InsertPlacementTransform(tables, 1, m));
  // (1, 0, 0): scaled to (2, 0, 0), turned to (0, 2, 0), moved to (100, 2, 0),
  // then 10 back so that the centre is the origin.
  ExpectNear(Transformed(m, {1, 0, 0}), {90, 2, 0});
  ExpectNear(Transformed(m, {0, 0, 0}), {90, 0, 0});

  // A view matrix set at run time follows: here a lift of 5 along z.
  tables.Header.ViewMatrix = IdentityMatrix4;
  tables.Header.ViewMatrix[3][2] = 5;
  ASSERT_TRUE(InsertPlacementTransform(tables, 1, m));
  ExpectNear(Transformed(m, {1, 0, 0}), {90, 2, 5});

  EXPECT_FALSE(InsertPlacementTransform(tables, 2, m));
  EXPECT_EQ(m, IdentityMatrix4);
}

using InsertCompositionFactorTest = test::ExportDemoFixture;

// The default ZO is the article ZO50,SOSP,OPAL,LED840,DALI: its emergency
// rows are keyed "ZO50+SOSP". A row for the lamp wins over the "*" row; a
// coefficient below 1e-5 counts as none.
TEST_F(InsertCompositionFactorTest, TheEmergencyCoefficientOfTheArticle) {
  TOdbcStatement insert(headless_.Global()->LvHdbcNet.Connection());
  insert.Execute(
      "INSERT INTO A2_EMER (EME_Codice, EME_Lampada, EME_Sorgente, EME_Coeff) VALUES "
      "('ZO50+SOSP', 'LED840', 1, -0.5), ('ZO50+SOSP', '*', 1, 0.9), ('ZO50+SOSP', '*', 2, 0.000001), "
      "('ZO50+SOSP', '*', 3, 0.7)");
  struct TCase {
    std::int32_t Source;
    std::string Lamp;
    bool Found;
    double Factor;
  };
  for (const TCase& c : {TCase{1, "LED840", true, -0.5}, TCase{1, "LED830", true, 0.9}, TCase{2, "LED840", false, 1},
                         TCase{3, "LED840", true, 0.7}, TCase{4, "LED840", false, 1}, TCase{1, "", false, 1}}) {
    SCOPED_TRACE(std::to_string(c.Source) + " " + c.Lamp);
    double factor = 0;
    EXPECT_EQ(InsertCompositionFactor(context_, c.Source, c.Lamp, factor), c.Found);
    EXPECT_DOUBLE_EQ(factor, c.Factor);
  }
}

}  // namespace
}  // namespace zo
