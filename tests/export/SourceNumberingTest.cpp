// How the export numbers and describes the light sources of hand-built
// descriptors: dense numbers when a lamp is missing, one source alone, more
// sources than the old fixed tables held, and the product codes and
// coefficients a photometry's attributes add.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EulumdatFixtures.h"
#include "TempFolder.h"
#include "config/DescriptorBuilder.h"
#include "config/InstanceFixture.h"
#include "config/RecordingHooks.h"
#include "export/ExportContext.h"
#include "export/ExportPhotometry.h"
#include "export/WriteSourceEulumdatFiles.h"

namespace zo {
namespace {

namespace fs = std::filesystem;

// Each source's rule picks tuple 1, whose file is the fixtures' curve.
class TupleRule : public test::RecordingHooks {
 public:
  bool RunFotomTupleHook(TConfigEngine& engine, int, int source, std::int32_t& tupleNumber,
                         TLdsTuple& tuple) override {
    tupleNumber = 1;
    tuple.FileName = "CURVE";
    tuple.Factor3 = 0;
    engine.Tables().Source(source).TupleNumber = tupleNumber;
    return true;
  }
};

// Knows the lamps named in `Lamps` (1,000 lm, 28 W each) and the coefficients
// in `Coefficients`; keeps the product codes each file was searched with.
class StubPhotometry : public IExportPhotometry {
 public:
  std::set<std::string> Lamps;
  std::map<std::pair<std::string, std::string>, double> Coefficients;
  std::vector<std::vector<std::string>> Searched;

  bool ReadLamp(const std::string& code, TLampRecord& lamp) override {
    if (!Lamps.count(code)) return false;
    lamp = TLampRecord{};
    lamp.Code = code;
    return true;
  }
  std::optional<double> Coefficient(const std::string& accessory, const std::string& colour) override {
    const auto found = Coefficients.find({accessory, colour});
    return found == Coefficients.end() ? std::nullopt : std::optional<double>(found->second);
  }
  TEulumdatSources EulumdatSources(std::vector<std::string>& codes, const std::string&, const std::string&,
                                   TProductPhotometryHeader& header) override {
    header = TProductPhotometryHeader{};
    Searched.push_back(codes);
    return test::PlainSources();
  }
};

class SourceNumberingTest : public ::testing::Test {
 protected:
  SourceNumberingTest() {
    engine_.InstallHooks(&rule_);
    context_.Env.Engine = &engine_;
    context_.Env.Photometry = &photometry_;
    context_.Env.Folders.Temp = folder_.path().string() + "/";
    photometry_.Lamps = {"LA", "LC"};
  }
  TLdsTables& T() { return engine_.Tables(); }

  // One insert per lamp code, each with one source of a photometry chosen by tuple rule.
  void LampsOnInserts(const std::vector<std::string>& lamps) {
    const int fotom = test::AddFotom(T(), "BOARD", "CURVE");
    test::AddTuple(T(), fotom, {}, "CURVE");
    T().Fotom(fotom).HookBound = 1;
    for (const std::string& lamp : lamps) {
      const int insert = build_.Insert("LED" + lamp);
      T().Insert(insert).Lamp = lamp;
      T().Source(test::AddSource(T(), insert, {}, {0, 0, -1}, fotom)).Active = 1;
    }
  }
  bool Written(int n) const { return fs::exists(folder_.path() / ("SOURCE_" + std::to_string(n) + ".LDT")); }

  test::AllocatedEngine engine_;
  TupleRule rule_;
  test::DescriptorBuilder build_{engine_};
  StubPhotometry photometry_;
  test::TempFolder folder_;
  TExportContext context_;
};

TEST_F(SourceNumberingTest, ASourceWithoutItsLampGivesItsNumberBack) {
  LampsOnInserts({"LA", "MISSING", "LC"});
  WriteSourceEulumdatFiles(context_);
  EXPECT_EQ(context_.SourceCount, 2);
  EXPECT_TRUE(Written(1));
  EXPECT_TRUE(Written(2));
  EXPECT_FALSE(Written(3));
  EXPECT_EQ(context_.Lamp(1).Code, "LA");
  EXPECT_EQ(context_.Lamp(2).Code, "LC");
  EXPECT_EQ(context_.Source(2).FileName, "SOURCE_2.LDT");
  EXPECT_TRUE(context_.Source(2).ProductCodes.empty());  // no code on the part, no main window
  EXPECT_EQ(context_.TotalFluxText, "2000");
  EXPECT_EQ(context_.TotalWattsText, "56");

  // The third descriptor source alone keeps the number the export of all gave
  // it, and the count and totals of that export stay.
  fs::remove(folder_.path() / "SOURCE_2.LDT");
  context_.TotalWattsText = "kept";
  WriteSourceEulumdatFiles(context_, 3);
  EXPECT_TRUE(Written(2));
  EXPECT_FALSE(Written(3));
  EXPECT_EQ(context_.SourceCount, 2);
  EXPECT_EQ(context_.Source(2).DescriptorSource, 3);
  EXPECT_EQ(context_.Lamp(2).Code, "LC");
  EXPECT_EQ(context_.TotalWattsText, "kept");
}

TEST_F(SourceNumberingTest, MoreSourcesThanAHundredAreAllExported) {
  LampsOnInserts(std::vector<std::string>(120, "LA"));
  WriteSourceEulumdatFiles(context_);
  EXPECT_EQ(context_.SourceCount, 120);
  EXPECT_TRUE(Written(120));
  EXPECT_EQ(context_.Source(120).FileName, "SOURCE_120.LDT");
  EXPECT_EQ(context_.TotalFluxText, "120000");
  EXPECT_THROW(context_.Source(121), std::out_of_range);
}

TEST_F(SourceNumberingTest, AnInactiveSourceOrPhotometryIsNotNumbered) {
  LampsOnInserts({"LA", "LC"});
  T().Source(1).Active = 0;
  WriteSourceEulumdatFiles(context_);
  EXPECT_EQ(context_.SourceCount, 1);
  EXPECT_EQ(context_.Lamp(1).Code, "LC");
  EXPECT_EQ(context_.TotalFluxText, "1000");
}

// A photometry chosen by its attributes: the part's condition, the name's
// suffix, the device attribute and the colour each add a code; the colour and
// the structure give the two coefficients, the matching tuple the turn of
// the distribution. Two lamp attributes write the one
// file twice, and the totals count the source once.
TEST_F(SourceNumberingTest, APhotometrysAttributesAddCodesAndCoefficients) {
  const int family = build_.Attrib("FAM", {"FAMX"}, kAttribListino);
  const int line = build_.Attrib("LINE", {"ABC"}, kAttribListino);
  const int device = build_.Attrib("APPARECCHIO", {"AB12"}, kAttribListino);
  const int colour = build_.Attrib("COLOUR", {"X05"}, kAttribColore);
  T().Attrib(colour).OnlyIfAttrib = line;
  const int body = build_.Attrib("BODY", {"LONG"}, kAttribStruttura);
  const int lampA = build_.Attrib("LAMP_A", {"LA"}, kAttribSorgente);
  const int lampC = build_.Attrib("LAMP_C", {"LC"}, kAttribSorgente);
  photometry_.Coefficients = {{{"ABC", "X05"}, 0.8}, {{"LONG", "000"}, 1.25}};
  const int insert = build_.Insert("SPOT");
  build_.InsertConditions(insert, true, {{family, "FAMX"}});
  for (const char* name : {"SPOT_DW", "SPOT_DOWN", "SPOT_UP"}) {
    SCOPED_TRACE(name);
    T().Counts.NextFotom = 1;
    T().Counts.NextSource = 1;
    const int fotom = test::AddFotom(T(), name, "CURVE", {device, colour, body, lampA, lampC});
    test::AddTuple(T(), fotom, {0, 0, 0, 0, 0}, "CURVE", 1.0, 0.0, 30.0);  // any values: turned by 30
    T().Source(test::AddSource(T(), insert, {}, {0, 0, -1}, fotom)).Active = 1;
    photometry_.Searched.clear();
    WriteSourceEulumdatFiles(context_);
    ASSERT_EQ(context_.SourceCount, 1);
    const std::vector<std::string> suffix =
        std::string(name) == "SPOT_UP" ? std::vector<std::string>{"UP"} : std::vector<std::string>{"DOWN", "DW"};
    std::vector<std::string> codes = {"FAMX"};
    codes.insert(codes.end(), suffix.begin(), suffix.end());
    codes.insert(codes.end(), {"AB12", "ABC.05"});
    ASSERT_EQ(photometry_.Searched.size(), 2u);
    EXPECT_EQ(photometry_.Searched[0], codes);
    EXPECT_EQ(context_.Source(1).ProductCodes, codes);
    EXPECT_DOUBLE_EQ(context_.Source(1).Coefficient, 0.8);
    EXPECT_DOUBLE_EQ(context_.BodyCoefficient, 1.25);
    EXPECT_DOUBLE_EQ(context_.Source(1).RotationB, 30);
    EXPECT_EQ(context_.Lamp(1).Code, "LC");  // the last lamp written stays
    // One lamp of 1,000 lm and 28 W, times the body coefficient.
    EXPECT_DOUBLE_EQ(context_.Source(1).Flux, 1250);
    EXPECT_EQ(context_.TotalFluxText, "1250");
    EXPECT_EQ(context_.TotalWattsText, "35");
  }
}

}  // namespace
}  // namespace zo
