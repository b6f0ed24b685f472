// The power of a demo luminaire is one figure wherever it is given: the
// panel's POTENZA value (the demo's rule) and the total wattage the export
// sums from the light sources' lamps and losses, both against the figure
// worked out by hand from the demo's boards (one per 280 mm; 5 W standard,
// 7.5 W high output; 0.5 W of driver losses per module).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ExportDemoFixture.h"
#include "export/DeliverUldLuminaire.h"
#include "export/WriteSourceEulumdatFiles.h"

namespace zo {
namespace {

class LuminairePowerTest : public test::ExportDemoFixture {
 protected:
  std::string Current(const std::string& name) {
    return Engine().Tables().Attrib(FindAttrib(Engine().Tables(), name)).CurrentValue;
  }
};

TEST_F(LuminairePowerTest, ThePanelGivesTheSystemPowerTheExportSums) {
  struct TCase {
    std::vector<std::pair<std::string, std::string>> Values;
    std::string Watts;
  };
  const std::vector<TCase> cases = {
      // 1,120 mm: 4 boards x 5 W + 0.5 W.
      {{}, "20.5"},
      // 840 mm: 3 boards x 5 W + 0.5 W.
      {{{"LINEA", "ZO50"}, {"LUNGHEZZA", "840"}, {"SORGENTE", "LED840"}}, "15.5"},
      // 1,960 mm = 1,400 + 560: 7 boards x 7.5 W + 2 x 0.5 W.
      {{{"LUNGHEZZA", "1960"}, {"SORGENTE", "LED840HO"}}, "53.5"},
      // On the wall, 3,080 mm = 1,120 + 1,400 + 560: 11 boards x 7.5 W + 3 x 0.5 W.
      {{{"LINEA", "ZO70"}, {"MONTAGGIO", "PARETE"}, {"LUNGHEZZA", "3080"}, {"SORGENTE", "LED830HO"}}, "84"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Watts);
    LoadZo();
    for (const auto& [attribute, value] : c.Values) Set(attribute, value);
    for (const auto& [attribute, value] : c.Values) ASSERT_EQ(Current(attribute), value) << attribute;
    EXPECT_EQ(Current("POTENZA"), c.Watts);

    TExportContext context;
    context.Env = context_.Env;
    MarkActiveSources();
    WriteSourceEulumdatFiles(context);
    EXPECT_EQ(context.TotalWattsText, c.Watts);
    EXPECT_EQ(PowerText(context.TotalWattsText), " " + c.Watts + "W");
  }
}

}  // namespace
}  // namespace zo
