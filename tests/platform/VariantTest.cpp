#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <limits>

namespace zo {
namespace {

TEST(Variant, ConvertsTextsWithTheDotAsDecimalPoint) {
  EXPECT_EQ(TVariant("42").AsInteger(), 42);
  EXPECT_EQ(TVariant(" -7 ").AsInteger(), -7);
  EXPECT_EQ(TVariant("2.5").AsInteger(), 2);  // half to even
  EXPECT_DOUBLE_EQ(TVariant("2.5").AsFloat(), 2.5);
  EXPECT_EQ(TVariant(2.5).AsString(), "2.5");
  EXPECT_EQ(TVariant(true).AsString(), "True");
  EXPECT_TRUE(TVariant("true").AsBoolean());
  EXPECT_FALSE(TVariant("0").AsBoolean());
  EXPECT_EQ(TVariant("2024-03-05 09:07:02").AsDateTime(), ParseIsoDateTime("2024-03-05 09:07:02"));
}

TEST(Variant, RefusesTextsThatAreNoNumber) {
  for (const char* bad : {"", "abc", "1,5", "12x"}) {
    EXPECT_THROW(TVariant(bad).AsInteger(), EVariantError) << bad;
    EXPECT_THROW(TVariant(bad).AsFloat(), EVariantError) << bad;
  }
  EXPECT_THROW(TVariant().AsInteger(), EVariantError);
  EXPECT_THROW(TVariant("maybe").AsBoolean(), EVariantError);
}

TEST(Variant, ConvertedToKeepsNullAndChangesTheKind) {
  EXPECT_TRUE(TVariant().ConvertedTo(TVarType::Integer).IsNull());
  EXPECT_EQ(TVariant("5").ConvertedTo(TVarType::Integer), TVariant(5));
  EXPECT_EQ(TVariant(5).ConvertedTo(TVarType::String), TVariant("5"));
  EXPECT_EQ(TVariant(5).ConvertedTo(TVarType::Float).Type(), TVarType::Float);
}

// A double held as text keeps the digits it needs to read back as itself;
// the display text keeps fifteen.
TEST(Variant, ADoubleConvertedToTextReadsBackAsItself) {
  const struct {
    double value;
    const char* text;
    const char* display;
  } cases[] = {
      {0.1 + 0.2, "0.30000000000000004", "0.3"},
      {1234567890.1234567, "1234567890.1234567", "1234567890.12346"},
      {0.1, "0.1", "0.1"},
      {2.5, "2.5", "2.5"},
      {-0.0, "-0", "0"},
      {1e20, "1e+20", "1E20"},
      {5e-324, "5e-324", "4.94065645841247E-324"},
  };
  for (const auto& c : cases) {
    const TVariant text = TVariant(c.value).ConvertedTo(TVarType::String);
    EXPECT_EQ(text, TVariant(c.text)) << c.text;
    EXPECT_EQ(text.AsFloat(), c.value) << c.text;
    EXPECT_EQ(TVariant(c.value).AsString(), c.display) << c.text;
  }
}

// NaN equals NaN only and sorts after every number, as the servers that
// hold it compare it.
TEST(Variant, ComparesRealsWithNaNLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    double a, b;
    int order;
  } cases[] = {
      {nan, nan, 0},        {nan, 1, 1},          {1, nan, -1},          {nan, infinity, 1},
      {-infinity, nan, -1}, {-nan, nan, 0},       {0.0, -0.0, 0},        {1, 2, -1},
      {2, 1, 1},            {infinity, 1e308, 1}, {-infinity, -1e308, -1}, {0.1, 0.1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareReals(c.a, c.b), c.order) << c.a << " " << c.b;
  EXPECT_EQ(TVariant(nan), TVariant(nan));
  EXPECT_NE(TVariant(nan), TVariant(1.0));
  EXPECT_EQ(TVariant(0.0), TVariant(-0.0));
  EXPECT_NE(TVariant(1.0), TVariant(1));  // another kind
}

}  // namespace
}  // namespace zo
