#include "platform/Variant.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zo
