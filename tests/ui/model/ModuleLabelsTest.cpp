// The module labels of the side-detail view, placed from a composition scan
// of a small modular descriptor: one configuration per number of sides, the
// positions worked out by hand from the side lengths (2000, 1500, 1000,
// 1200), the corner of 100 and the module lengths.

#include "ui/model/ModuleLabels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CompositionScan.h"
#include "config/DescriptorBuilder.h"

namespace zo {
namespace {

struct TExpectedLabels {
  double X, Y;
  std::string Text;
};

class ModuleLabelsTest : public ::testing::Test {
 protected:
  // Sides 1 to `sides`; modules of 1120, none, no number and 840 on side 1,
  // 560 and the corner on side 2, 1400 on side 3 and 840 on side 4 (when
  // those sides are there).
  void Build(int sides) {
    A("LINEA", {"ZC"});
    A("G02", {}, kAttribGroupStart);
    const char* lengths[] = {"2000", "1500 (mm)", "1000", "1200"};
    for (int k = 1; k <= sides; ++k) {
      const std::string side = "GRAMO" + std::to_string(k);
      A(side, {"SI"});
      A(side + "_D", {"x"});
      A("GLUNG" + std::to_string(k), {lengths[k - 1]});
    }
    A("G02_END", {}, kAttribGroupEnd);
    A("GE00", {}, kAttribGroupStart);
    Element(1, "1120");
    Element(1, "N_A");
    Element(1, "1120 mm");
    Element(1, "840");
    Element(2, "560");
    Corner(2, "100");
    if (sides >= 3) Element(3, "1400");
    if (sides >= 4) Element(4, "840");
    A("GE00_END", {}, kAttribGroupEnd);
    ScanCompositionAttributes(engine_);
  }

  // Group start, side, code, type, module length (four after the start), end.
  void Element(int side, const std::string& module) {
    const std::string k = std::to_string(++elements_);
    A("EL" + k, {}, kAttribGroupStart);
    A("GER_" + k, {std::to_string(side)});
    A("GEC_" + k, {"C"});
    A("GET_" + k, {"MOD"});
    A("GEL_" + k, {module});
    A("EL" + k + "_END", {}, kAttribGroupEnd);
  }
  // The corner element: its size three after its type, no module.
  void Corner(int side, const std::string& size) {
    const std::string k = std::to_string(++elements_);
    A("EL" + k, {}, kAttribGroupStart);
    A("GER_" + k, {std::to_string(side)});
    A("GET_" + k, {"ANGO"});
    A("GEC_" + k, {"C"});
    A("GEL_" + k, {"N_A"});
    A("GSZ_" + k, {size});
    A("EL" + k + "_END", {}, kAttribGroupEnd);
  }

  int A(const std::string& name, std::initializer_list<std::string> values, std::uint8_t kind = kAttribList) {
    return build_.Attrib(name, values, kind);
  }

  void Expect(int side, const std::vector<TExpectedLabels>& expected, const std::string& what) {
    const std::vector<TSideLabel> labels = ModuleLabels(engine_.Tables(), engine_.Composition, side);
    ASSERT_EQ(labels.size(), expected.size()) << what << " side " << side;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_DOUBLE_EQ(labels[i].X, expected[i].X) << what << " side " << side << " label " << i;
      EXPECT_DOUBLE_EQ(labels[i].Y, expected[i].Y) << what << " side " << side << " label " << i;
      EXPECT_EQ(labels[i].Text, expected[i].Text) << what << " side " << side << " label " << i;
    }
  }

  test::AllocatedEngine engine_;
  test::DescriptorBuilder build_{engine_};
  int elements_ = 0;
};

// p = half the module + the modules before it on the side - 50.
TEST_F(ModuleLabelsTest, TwoSides) {
  Build(2);
  ASSERT_EQ(engine_.Composition.AngleLength, 100);
  // Side 1 along x: p = 510 and 1490; the empty and the unnumbered module take no room.
  Expect(1, {{510, 50, "1120"}, {1490, 50, "840"}}, "two sides");
  // Side 2 down from the end of side 1: x = A, y = -p - L + 100.
  Expect(2, {{2000, -230, "560"}}, "two sides");
  Expect(3, {}, "two sides");
  Expect(0, {}, "two sides");
  Expect(-1, {}, "two sides");
}

TEST_F(ModuleLabelsTest, ThreeSides) {
  Build(3);
  Expect(1, {{510, 50, "1120"}, {1490, 50, "840"}}, "three sides");
  // A third side without a fourth moves side 2's labels 250 in.
  Expect(2, {{1750, -230, "560"}}, "three sides");
  // (p + A + L - 100, 150 - B) with p = 650.
  Expect(3, {{2650, -1350, "1400"}}, "three sides");
}

TEST_F(ModuleLabelsTest, FourSides) {
  Build(4);
  Expect(1, {{510, 50, "1120"}, {1490, 50, "840"}}, "four sides");
  // With a fourth side: x = A - L; side 3 runs back: (-p + A - 2L - 100, -B - 150).
  Expect(2, {{1900, -230, "560"}}, "four sides");
  Expect(3, {{1050, -1650, "1400"}}, "four sides");
  // (-L - 150, p - B + L + 100) with p = 370.
  Expect(4, {{-250, -930, "840"}}, "four sides");
}

// A scan without elements, or a group start at the end of the descriptor,
// gives no label and reads nothing beyond the attributes.
TEST_F(ModuleLabelsTest, NothingBeyondTheAttributes) {
  A("G02", {}, kAttribGroupStart);
  A("GRAMO1", {"SI"});
  A("GRAMO1_D", {"x"});
  A("GLUNG1", {"900"});
  A("GE00", {}, kAttribGroupStart);
  A("EL1", {}, kAttribGroupStart);
  A("GER_1", {"1"});
  A("EL1_END", {}, kAttribGroupEnd);
  ScanCompositionAttributes(engine_);
  ASSERT_EQ(engine_.Composition.Branches.size(), 1u);
  EXPECT_TRUE(ModuleLabels(engine_.Tables(), engine_.Composition, 1).empty());
}

}  // namespace
}  // namespace zo
