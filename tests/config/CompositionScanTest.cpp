// The composition scan over a descriptor laid out as modular luminaires
// are: line and lamp type, the branches group with its sides and lengths,
// the elements group with one group per element.

#include "config/CompositionScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DescriptorBuilder.h"

namespace zo {
namespace {

struct TBranch {
  std::int32_t Attrib, Side;
  std::vector<std::string> Members;
  friend bool operator==(const TBranch&, const TBranch&) = default;
  friend std::ostream& operator<<(std::ostream& out, const TBranch& b) {
    out << b.Attrib << " side " << b.Side << ":";
    for (const std::string& m : b.Members) out << " " << m;
    return out;
  }
};

class CompositionScan : public ::testing::Test {
 protected:
  CompositionScan() {
    A("LINEA", {"LX300"});
    A("TIPOLAMP", {"T5"});
    A("EARLY", {}, kAttribGroupStart);  // before the elements group: not a branch
    A("EARLY_END", {}, kAttribGroupEnd);
    g02_ = A("G02", {}, kAttribGroupStart);
    A("GRAMO1", {"SI"});
    A("GRAMO1_D", {"x"});
    Measure("L1", "1200 (mm)");
    A("GRAMO2", {"SI"});
    A("GRAMO2_D", {"x"});
    Measure("L2", "12,5");
    A("G02_END", {}, kAttribGroupEnd);
    A("GE00", {}, kAttribGroupStart);
    A("EL1", {}, kAttribGroupStart);  // 14
    A("GER_1", {"2"});
    A("GEC_1", {"C"});
    A("get_1", {"ANGO"});  // the prefix is compared in capitals
    A("GEX_1", {"a"});
    A("GEX_2", {"b"});
    corner_ = A("ANGSIZE", {"45"});  // three places after the corner element
    A("EL1_END", {}, kAttribGroupEnd);
    A("GE00_END", {}, kAttribGroupEnd);
    A("EL2", {}, kAttribGroupStart);  // 23: still an element after GE00_END
    A("GER_2", {"7"});                // no side 7: side 1
    A("gem_x", {"q"});
    A("GER", {"3"});  // no "_": no prefix, so a member and not the side
    A("EL2_END", {}, kAttribGroupEnd);
    A("STRAY_END", {}, kAttribGroupEnd);  // closes nothing new
    A("EL3", {}, kAttribGroupStart);      // never closed: dropped
    T().Attrib(A("LINEA", {"HIDDEN"})).Flags = 512;
    A("EL4", {}, kAttribGroupStart);  // 31
    A("MEMBER", {"1"});
    A("EL4_END", {}, kAttribGroupEnd);
    A("GRAMO4", {"SI"});  // its length lies past the last attribute
  }
  TLdsTables& T() { return engine_.Tables(); }
  int A(const std::string& name, std::initializer_list<std::string> values, std::uint8_t kind = kAttribList) {
    return build_.Attrib(name, values, kind);
  }
  void Measure(const std::string& name, const std::string& value) {
    T().Attrib(A(name, {}, kAttribMisura)).CurrentValue = value;
  }
  std::vector<TBranch> Branches() {
    std::vector<TBranch> branches;
    for (const TBranchRecord& r : engine_.Composition.Branches) branches.push_back({r.AttribNumber, r.Side, r.Members});
    return branches;
  }

  test::AllocatedEngine engine_;
  test::DescriptorBuilder build_{engine_};
  int g02_ = 0;
  int corner_ = 0;
};

TEST_F(CompositionScan, SidesCornerAndElementGroups) {
  for (int run = 0; run < 2; ++run) {
    ScanCompositionAttributes(engine_);
    const TCompositionScan& scan = engine_.Composition;
    EXPECT_EQ(scan.Line, "LX300");
    EXPECT_EQ(scan.LampType, "T5");
    EXPECT_EQ(scan.AngleLength, 45);
    const std::uint8_t present[] = {1, 1, 0, 1};
    const char* names[] = {"LATO1", "LATO2", "", "LATO4"};
    const double lengths[] = {1200.0, 12.5, -1.0, 0.0};
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(scan.Sides[k].Present, present[k]) << k;
      EXPECT_EQ(scan.Sides[k].SideName, names[k]) << k;
      EXPECT_EQ(scan.Sides[k].Length, lengths[k]) << k;
    }
    const std::vector<TBranch> expected = {
        {14, 2, {"17", "18", "19", "20"}},
        {23, 1, {"25", "26"}},
        {31, -1, {"32", "34"}},  // a closed group stays current for the attributes after it
    };
    EXPECT_EQ(Branches(), expected);
  }
}

TEST_F(CompositionScan, ACornerSizeThatIsNoIntegerCountsAsNone) {
  for (const char* size : {"4,5", "abc", ""}) {
    T().Attrib(corner_).CurrentValue = size;
    ScanCompositionAttributes(engine_);
    EXPECT_EQ(engine_.Composition.AngleLength, 0) << size;
    EXPECT_EQ(engine_.Composition.Branches.size(), 3U) << size;
    EXPECT_EQ(engine_.Composition.Sides[3].Present, 1) << size;
  }
}

TEST_F(CompositionScan, WithoutTheBranchesGroupOnlyLineAndLampType) {
  T().Attrib(g02_).Flags = 2;  // hidden from the scan
  engine_.Composition.Branches.resize(2);
  ScanCompositionAttributes(engine_);
  const TCompositionScan& scan = engine_.Composition;
  EXPECT_EQ(scan.Line, "LX300");
  EXPECT_EQ(scan.LampType, "T5");
  EXPECT_EQ(scan.AngleLength, 0);
  for (const CAT_Lati& side : scan.Sides) EXPECT_EQ(side.Present, 0);
  EXPECT_TRUE(scan.Branches.empty());
}

TEST_F(CompositionScan, LeadingNumbers) {
  struct TCase {
    const char* Text;
    double Value;
  };
  const TCase cases[] = {
      {"1200 (mm)", 1200.0}, {" 12,5(cm)", 12.5}, {"12.5", 12.5}, {"12 ", 0.0},
      {"abc", 0.0},          {"(12)", 0.0},       {"", 0.0},      {"1e999", 0.0},
  };
  for (const TCase& c : cases) EXPECT_EQ(ParseLeadingNumber(c.Text), c.Value) << c.Text;
}

}  // namespace
}  // namespace zo
