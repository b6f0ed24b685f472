// The fixture descriptor that uses every section and line form: its listing
// and its compiled file against golden files checked by hand.

#include <gtest/gtest.h>

#include "LdsCompilerFixture.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(ZO_TEST_DATA_DIR) / "config" / "ldsc";

class GoodCompile : public ::testing::Test, protected test::CompilerFixture {
 protected:
  GoodCompile() { ok_ = Compile(ReadText(kData / "good.lds")); }
  bool ok_ = false;
};

TEST_F(GoodCompile, ListingMatchesTheGoldenListing) {
  ASSERT_TRUE(ok_) << Log();
  std::string expected = ReadText(kData / "good.ldslog");
  const std::string marker = "@LDS@";
  expected.replace(expected.find(marker), marker.size(), Lds());
  std::istringstream want(expected);
  const std::vector<std::string> got = LogLines();
  std::size_t n = 0;
  for (std::string line; std::getline(want, line); ++n) {
    ASSERT_LT(n, got.size()) << "listing ends before: " << line;
    EXPECT_EQ(got[n], line) << "line " << n + 1;
  }
  EXPECT_EQ(got.size(), n);
}

TEST_F(GoodCompile, CompiledFileMatchesTheGoldenFile) {
  ASSERT_TRUE(ok_) << Log();
  EXPECT_TRUE(ReadText(Cd()) == ReadText(kData / "good.cd"));
}

}  // namespace
}  // namespace zo
