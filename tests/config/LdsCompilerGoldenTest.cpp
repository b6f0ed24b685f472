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
  // Both as bytes: CP1252 lines ended by CR LF.
  std::istringstream want(expected);
  std::vector<std::string> got;
  std::istringstream written(RawLog());
  for (std::string line; std::getline(written, line);) got.push_back(line);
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

// The same source with CR LF or CR alone ending its lines compiles to the
// same file, and its listing differs only in the source's name.
TEST(LineEnds, EveryKindOfLineEndReadsTheSameLines) {
  const std::string source = test::CompilerFixture::ReadText(kData / "good.lds");
  ASSERT_EQ(source.find('\r'), std::string::npos);
  for (const char* end : {"\r\n", "\r"}) {
    SCOPED_TRACE(end == std::string("\r") ? "CR" : "CR LF");
    std::string converted;
    for (char c : source) converted += c == '\n' ? std::string(end) : std::string(1, c);
    test::CompilerFixture fixture;
    ASSERT_TRUE(fixture.Compile(converted)) << fixture.Log();
    EXPECT_TRUE(test::CompilerFixture::ReadText(fixture.Cd()) == test::CompilerFixture::ReadText(kData / "good.cd"));
    std::string expected = test::CompilerFixture::ReadText(kData / "good.ldslog");
    expected.replace(expected.find("@LDS@"), 5, fixture.Lds());
    EXPECT_TRUE(fixture.RawLog() == expected);
  }
}

}  // namespace
}  // namespace zo

namespace zo {
namespace {

class EmptyListing : public ::testing::Test, protected test::CompilerFixture {};

// Written out by hand from the listing's layout: every heading, nothing under it.
TEST_F(EmptyListing, HeadingsWithNothingUnderThem) {
  ASSERT_TRUE(Compile("SYMBOL\n NAME MIN\n DATE 2/1/00\n VISUALIZE 0 0 0 1 1 1\nEND\n")) << Log();
  const std::string zero = "         0";
  const std::string expected =
      "\n\nRisultati della lettura del file " + Lds() +
      ":\n\n"
      "Nome aggregato          : MIN\n"
      "Descrizione aggregato   : \n"
      "Puntatore alla descri   : 0\n"
      "Data aggregato          :  3.65270000000000E+0004\n"
      "Centro di riferimento   :       0.00      0.00      0.00\n"
      "Numero disegni          : " + zero + "\n"
      "Numero attributi        : " + zero + "\n"
      "Numero sorgenti         : " + zero + "\n"
      "Numero ganci            : " + zero + "\n"
      "Numero angoli           : " + zero + "\n"
      "Numero fotometriche     : " + zero + "\n"
      "Tipo composizione       : INTERNI\n"
      "\n\nSorgenti:\n"
      "\n\nFotometriche:\n"
      "\n\nAttributi variabili:\n"
      "\n\nSezione constraints:\n"
      "\n\nInserimenti di simboli elementari:\nNumero inserimenti: 0\nNumero condizioni : 0\n"
      "\n\nDefinizione di angoli globali:\n";
  EXPECT_EQ(Log(), expected);
}

}  // namespace
}  // namespace zo
